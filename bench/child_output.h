#pragma once

// A new process of this benchmark: what it printed, so that each measurement starts with no
// memory or cache of an earlier one.

#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// Runs this program again with args (args[0] its name) and collects its standard output; true
// when it ran and exited with 0.
inline bool runSelf(const std::vector<std::string>& args, std::string& out)
{
    out.clear();
    int pipe[2];
    if (::pipe(pipe) != 0) return false;
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        ::dup2(pipe[1], STDOUT_FILENO);
        ::execv("/proc/self/exe", argv.data());
        ::_exit(127);
    }
    ::close(pipe[1]);
    char buffer[4096];
    for (ssize_t n; child > 0 && (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 1;
    if (child > 0) ::waitpid(child, &status, 0);
    return child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace bench
