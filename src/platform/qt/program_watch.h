#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

class QSocketNotifier;

namespace tess::platform::desktop {

// A program started with no shell in between, in a session of its own so that it outlives this
// program as a detached one does, and watched until it ends. A small watcher process (a fork of
// this one) starts it, waits for it and writes its exit status down a pipe; the event loop reads
// it and reports whether the program failed: an exit status other than 0, or a signal. A watcher
// that goes away without a word (killed) reports no failure.
class ProgramWatch : public QObject {
  public:
    // Starts `program` (a path, or a name looked for in PATH) with `args`; nothing when it could
    // not be started, with nothing left running. `ended` is called once, from the loop, after the
    // watch has been handed to deleteLater.
    static ProgramWatch* start(const std::string& program, const std::vector<std::string>& args,
                               QObject* parent, std::function<void(bool failed)> ended);
    ~ProgramWatch() override;
    ProgramWatch(const ProgramWatch&) = delete;
    ProgramWatch& operator=(const ProgramWatch&) = delete;

  private:
    ProgramWatch(pid_t watcher, int statusPipe, QObject* parent,
                 std::function<void(bool failed)> ended);
    void readStatus();

    pid_t watcher_;
    int statusPipe_;
    QSocketNotifier* notifier_;
    std::function<void(bool failed)> ended_;
};

} // namespace tess::platform::desktop
