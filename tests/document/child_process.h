#pragma once

#include <cerrno>
#include <functional>

#ifndef _WIN32 // a child process with a limit of its own is POSIX's fork
#include <sys/wait.h>
#include <unistd.h>

namespace tess::test {

// Runs `body` in a forked child and returns its exit code (-1 when the child did not exit
// normally). For tests that lower a process limit: the limit dies with the child. The body must
// not use test assertions; it reports through the code it returns.
inline int runInChild(const std::function<int()>& body)
{
    const pid_t pid = ::fork();
    if (pid < 0) {
        return -1;
    }
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace tess::test
#endif
