#pragma once

namespace tess::platform::desktop {

// Keeps a QApplication for as long as some platform uses it. The first lease creates it when the
// process has none (Qt's own options are taken out of argc and argv, as QApplication does); the
// last lease deletes the one it created, so a program or a test may make one platform after
// another.
class ApplicationLease {
  public:
    ApplicationLease(int& argc, char** argv);
    ~ApplicationLease();
    ApplicationLease(const ApplicationLease&) = delete;
    ApplicationLease& operator=(const ApplicationLease&) = delete;
};

} // namespace tess::platform::desktop
