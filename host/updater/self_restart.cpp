/*
 * Prepares the running process for replacement and then replaces it through execve.
 * endChildProcesses stops and collects the children, and executeInPlace builds the argument and
 * environment arrays, marks the descriptors and executes. The order matters because the process id
 * stays the same: children left over would belong to a program that knows nothing of them. Nothing
 * after a successful execve runs, so all preparation comes before it.
 */
#include "self_restart.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <thread>

extern char** environ;

namespace kivora::updater {

namespace fs = std::filesystem;

void closeDescriptorsOnExec() {
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0) return;
    // Kernels before 5.11: one descriptor at a time.
    std::error_code error;
    // Collected first and changed afterwards, so the directory is not altered while it is being
    // read. The list includes the iterator's own descriptor, closed by the time of the second
    // loop; F_GETFD then fails and it is skipped.
    std::vector<int> open;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd", error)) {
        const std::string name = entry.path().filename().string();
        const int fd = std::atoi(name.c_str());
        if (fd >= 3) open.push_back(fd);
    }
    for (int fd : open)
        if (const int flags = ::fcntl(fd, F_GETFD); flags >= 0) ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
}

namespace {

// The children of every thread of this process, from /proc.
std::vector<pid_t> childProcesses() {
    // The kernel lists children under the thread that started them, so every task has to be read.
    // If /proc cannot be read, the list is empty.
    std::vector<pid_t> children;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error)) {
        std::ifstream list(task.path() / "children");
        for (pid_t pid = 0; list >> pid;) children.push_back(pid);
    }
    return children;
}

}  // namespace

void endChildProcesses(std::chrono::milliseconds grace) {
    std::vector<pid_t> running = childProcesses();
    for (const pid_t pid : running) ::kill(pid, SIGTERM);
    // A steady clock keeps changes of the system time from stretching or cutting the grace period.
    const auto deadline = std::chrono::steady_clock::now() + grace;
    while (!running.empty()) {
        // waitpid gives 0 while a child still runs, its id once collected, and -1 when it is no
        // longer ours to wait for. Both of the latter drop it from the list.
        std::erase_if(running, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        if (running.empty()) return;
        if (std::chrono::steady_clock::now() >= deadline) {
            // SIGKILL cannot be ignored, so the blocking wait that follows collects the child.
            for (const pid_t pid : running) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, nullptr, 0);
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

std::string executeInPlace(const fs::path& executable, const std::string& argv0,
                           const std::vector<std::string>& arguments,
                           const std::map<std::string, std::string>& extraEnvironment) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string_view text(*entry);
        // Variables about to be replaced are left out, since a name listed twice would make the
        // result depend on which one the reader finds first. With FOO=1 inherited and FOO=2 given,
        // only FOO=2 is passed on.
        if (!extraEnvironment.contains(std::string(text.substr(0, text.find('='))))) environment.emplace_back(text);
    }
    for (const auto& [name, value] : extraEnvironment) environment.push_back(name + "=" + value);

    std::vector<char*> argv{const_cast<char*>(argv0.c_str())};
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // Pointers are taken only once `environment` is complete; a later push_back could move the
    // strings and leave them dangling.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);

    closeDescriptorsOnExec();
    // The new program starts with no signal blocked, as a fresh launch does.
    sigset_t none;
    // The signal mask survives execve, so one inherited from this thread could leave the new
    // program deaf to SIGTERM.
    sigemptyset(&none);
    ::pthread_sigmask(SIG_SETMASK, &none, nullptr);
    ::execve(executable.c_str(), argv.data(), envp.data());
    return std::string("cannot execute ") + executable.string() + ": " + std::strerror(errno);
}

}  // namespace kivora::updater
