#include "platform/qt/qt_application.h"

#include "platform/qt/controls.h"

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace tess::platform::desktop {

namespace {

// Qt allows one application object per process; this is its keeper. QApplication holds on to
// argc and argv, so they are copies that live as long as it does.
struct SharedApplication {
    int users = 0;
    int argc = 0;
    std::vector<std::string> arguments;
    std::vector<char*> argv;
    QApplication* app = nullptr; // only the one made here
};

SharedApplication& shared()
{
    static SharedApplication keeper;
    return keeper;
}

} // namespace

ApplicationLease::ApplicationLease(int& argc, char** argv)
{
    SharedApplication& s = shared();
    ++s.users;
    if (QCoreApplication::instance() == nullptr) {
        const std::vector<char*> original(argv, argv + (argv != nullptr ? argc : 0));
        s.arguments.clear();
        for (char* a : original) {
            s.arguments.emplace_back(a != nullptr ? a : "");
        }
        if (s.arguments.empty()) {
            s.arguments.emplace_back("tessarine");
        }
        s.argv.clear();
        for (auto& a : s.arguments) {
            s.argv.push_back(a.data());
        }
        s.argv.push_back(nullptr);
        s.argc = static_cast<int>(s.arguments.size());
        s.app = new QApplication(s.argc, s.argv.data());

        // Hand Qt's removal of its own options back to the caller.
        if (s.argc < static_cast<int>(original.size())) {
            int kept = 0;
            for (int i = 0; i < s.argc; ++i) {
                for (std::size_t j = 0; j < s.arguments.size(); ++j) {
                    if (s.argv[static_cast<std::size_t>(i)] == s.arguments[j].data()) {
                        argv[kept++] = original[j];
                        break;
                    }
                }
            }
            argv[kept] = nullptr;
            argc = kept;
        }
    }
    // The program ends its loop itself; closing its last window must not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    useDesktopStyle();
}

ApplicationLease::~ApplicationLease()
{
    SharedApplication& s = shared();
    if (--s.users == 0 && s.app != nullptr) {
        delete s.app;
        s.app = nullptr;
    }
}

} // namespace tess::platform::desktop
