#include "platform/qt/program_watch.h"

#include <QSocketNotifier>
#include <QStandardPaths>
#include <QString>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tess::platform::desktop {

namespace {

// Writes a number down a pipe; when that fails there is no one left to tell.
void tell(int fd, int value)
{
    if (::write(fd, &value, sizeof value) < 0) {
        return;
    }
}

// Reads exactly `size` bytes unless the other end closes first; how many came.
ssize_t readAll(int fd, void* buffer, std::size_t size)
{
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, static_cast<char*>(buffer) + got, size - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

void reap(pid_t pid, int options)
{
    while (::waitpid(pid, nullptr, options) < 0 && errno == EINTR) {
    }
}

// The watcher's part, in the forked copy of this program: only calls that are safe after a fork
// of a program with threads (no allocation, no locks).
[[noreturn]] void watch(char* const* argv, int execPipe, int statusPipe)
{
    ::setsid();
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(SIGCHLD, &plain, nullptr);
    ::sigaction(SIGPIPE, &plain, nullptr);
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(statusPipe);
        ::execv(argv[0], argv);
        tell(execPipe, errno);
        ::_exit(127);
    }
    if (child < 0) {
        tell(execPipe, errno);
        ::_exit(127);
    }
    // The pipe now closes when the program has started (its copy goes at exec) or failed to.
    ::close(execPipe);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            ::_exit(1);
        }
    }
    tell(statusPipe, status);
    ::_exit(0);
}

} // namespace

ProgramWatch* ProgramWatch::start(const std::string& program, const std::vector<std::string>& args,
                                  QObject* parent, std::function<void(bool failed)> ended)
{
    if (program.empty()) {
        return nullptr;
    }
    // A name without a slash is looked for in PATH here: after the fork nothing may allocate.
    std::string path = program;
    if (program.find('/') == std::string::npos) {
        const QString found = QStandardPaths::findExecutable(QString::fromStdString(program));
        if (found.isEmpty()) {
            return nullptr;
        }
        path = found.toStdString();
    }
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);

    int execPipe[2];
    int statusPipe[2];
    if (::pipe2(execPipe, O_CLOEXEC) != 0) {
        return nullptr;
    }
    if (::pipe2(statusPipe, O_CLOEXEC) != 0) {
        ::close(execPipe[0]);
        ::close(execPipe[1]);
        return nullptr;
    }
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(execPipe[0]);
        ::close(statusPipe[0]);
        watch(argv.data(), execPipe[1], statusPipe[1]);
    }
    ::close(execPipe[1]);
    ::close(statusPipe[1]);
    if (watcher < 0) {
        ::close(execPipe[0]);
        ::close(statusPipe[0]);
        return nullptr;
    }
    // Nothing comes down the pipe when the program started; the error number when it did not.
    int error = 0;
    const bool failed = readAll(execPipe[0], &error, sizeof error) == sizeof error;
    ::close(execPipe[0]);
    if (failed) {
        ::close(statusPipe[0]);
        reap(watcher, 0); // it ends right after the program's start failed
        return nullptr;
    }
    return new ProgramWatch(watcher, statusPipe[0], parent, std::move(ended));
}

ProgramWatch::ProgramWatch(pid_t watcher, int statusPipe, QObject* parent,
                           std::function<void(bool failed)> ended)
    : QObject(parent), watcher_(watcher), statusPipe_(statusPipe),
      notifier_(new QSocketNotifier(statusPipe, QSocketNotifier::Read, this)),
      ended_(std::move(ended))
{
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readStatus(); });
}

ProgramWatch::~ProgramWatch()
{
    if (statusPipe_ >= 0) {
        // Still running as this program goes: the program runs on, and its watcher ends when
        // it finds no one to tell.
        notifier_->setEnabled(false);
        ::close(statusPipe_);
        reap(watcher_, WNOHANG);
    }
}

void ProgramWatch::readStatus()
{
    notifier_->setEnabled(false);
    int status = 0;
    const bool told = readAll(statusPipe_, &status, sizeof status) == sizeof status;
    ::close(statusPipe_);
    statusPipe_ = -1;
    reap(watcher_, 0); // it ends right after writing
    const bool failed =
        told && ((WIFEXITED(status) && WEXITSTATUS(status) != 0) || WIFSIGNALED(status));
    deleteLater();
    if (ended_) {
        // The call may show a box and run a loop of its own; this watch is done with by then.
        auto ended = std::move(ended_);
        ended(failed);
    }
}

} // namespace tess::platform::desktop
