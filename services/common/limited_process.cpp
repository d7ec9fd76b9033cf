/*
 * Runs a program in a child process with resource limits and a wall-clock deadline, feeding it
 * input and collecting its output. runLimited prepares descriptors and arguments, forks, and the
 * child applies the limits in becomeHelper before exec. A separate pipe tells the parent whether
 * exec worked; after that one poll loop serves stdin, stdout and stderr together. A Child object
 * owns the process, so each return after the fork leaves it reaped. The result is either an error
 * string or a ProcessOutcome that says how the run ended.
 */
#include "common/limited_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "unique_fd.hpp"

namespace kivora::services {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kDiagnosticsBytes = 4096;
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr rlim_t kOpenFiles = 64;

// Owns a started child: unless it has been reaped, it is killed and reaped on destruction.
class Child {
public:
    explicit Child(pid_t pid) : pid_(pid) {}
    ~Child() {
        if (pid_ <= 0) return;
        kill();
        wait();
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    void kill() const {
        // The guard matters: after reaping, pid_ is -1, and kill(-1) would signal every process
        // this one may signal.
        if (pid_ > 0) ::kill(pid_, SIGKILL);
    }
    // Call only while the child is unreaped, since waitpid(-1) would wait for any child of this
    // process. A signal that interrupts the wait just restarts it.
    int wait() {
        int status = 0;
        while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {}
        pid_ = -1;
        return status;
    }
    std::optional<int> tryWait() {
        int status = 0;
        // WNOHANG returns 0 while the child still runs, which becomes nullopt.
        if (::waitpid(pid_, &status, WNOHANG) != pid_) return std::nullopt;
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_;
};

// Holds only plain numbers and pointers, so the child can use it after fork without allocating.
struct ChildSetup {
    int input;
    int output;
    int diagnostics;
    int execError;
    char* const* argv;
    char* const* envp;
    ProcessLimits limits;
};

void setLimit(int resource, rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    ::setrlimit(resource, &limit);
}

// Runs in the forked child of a possibly multi-threaded process: async-signal-safe calls only.
[[noreturn]] void becomeHelper(const ChildSetup& setup) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive the services

    // Signal masks and ignored signals survive exec; the helper starts with the defaults.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    // The calls for SIGKILL and SIGSTOP fail, which does no harm as their action cannot be
    // changed.
    for (int signal = 1; signal < NSIG; ++signal) sigaction(signal, &byDefault, nullptr);

    ::dup2(setup.input, STDIN_FILENO);
    ::dup2(setup.output, STDOUT_FILENO);
    ::dup2(setup.diagnostics, STDERR_FILENO);
    // Every other descriptor of the services (sockets, the database) closes on exec.
    if (::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
        // Fallback for when close_range fails, as on kernels without it. It must run before
        // RLIMIT_NOFILE is lowered below, because it reads that limit to know how far to go; the
        // cap bounds the loop when the limit is huge.
        rlimit open{};
        ::getrlimit(RLIMIT_NOFILE, &open);
        for (rlim_t fd = 3; fd < open.rlim_cur && fd < 65536; ++fd) ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
    }

    const auto cpu = static_cast<rlim_t>(setup.limits.cpuTime.count());
    // At the soft limit the kernel sends SIGXCPU, and at the hard limit SIGKILL. A count of 10
    // gives 10 and 12 seconds, so a helper that handles the first signal is still ended by the
    // second.
    setLimit(RLIMIT_CPU, cpu, cpu + 2);
    setLimit(RLIMIT_AS, setup.limits.addressSpaceBytes, setup.limits.addressSpaceBytes);
    setLimit(RLIMIT_CORE, 0, 0);
    // The helper cannot add data to regular files; its pipes are not affected.
    setLimit(RLIMIT_FSIZE, 0, 0);
    setLimit(RLIMIT_NOFILE, kOpenFiles, kOpenFiles);

    ::execve(setup.argv[0], setup.argv, setup.envp);
    // Saved at once, before another call can change errno.
    const int error = errno;
    [[maybe_unused]] const auto ignored = ::write(setup.execError, &error, sizeof error);
    ::_exit(127);
}

std::string systemError(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Moves a descriptor above 0-2, so that the child's dup2 onto stdin, stdout and stderr cannot
// overwrite one of its own sources (the services may run with the standard streams closed).
UniqueFd aboveStandardStreams(int fd) {
    if (fd > STDERR_FILENO) return UniqueFd(fd);
    UniqueFd original(fd);
    // Duplicates to the lowest free descriptor from 3 up. `original` closes the low one on return,
    // after the copy exists.
    return UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1));
}

// Reads the flags first so that the other status flags are kept.
void makeNonBlocking(const UniqueFd& fd) { ::fcntl(fd.get(), F_SETFL, ::fcntl(fd.get(), F_GETFL) | O_NONBLOCK); }

// A helper ended by a signal, for example at its CPU limit, is reported as signalled with the
// signal number; one that exits with 3 is reported as exited with code 3.
ProcessOutcome finished(ProcessOutcome outcome, int status) {
    if (WIFSIGNALED(status)) {
        outcome.end = ProcessOutcome::End::signalled;
        outcome.code = WTERMSIG(status);
    } else {
        outcome.end = ProcessOutcome::End::exited;
        outcome.code = WEXITSTATUS(status);
    }
    return outcome;
}

// Reaps right after the kill, so no zombie remains. Output gathered so far stays in the outcome.
ProcessOutcome stopped(ProcessOutcome outcome, Child& child, ProcessOutcome::End end) {
    child.kill();
    child.wait();
    outcome.end = end;
    return outcome;
}

int millisecondsUntil(Clock::time_point deadline) {
    // Rounds up, so 0.4 ms left becomes 1 and not 0, which would report a timeout early. Times
    // already past become 0, because a negative timeout makes poll wait without end.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

}  // namespace

std::expected<ProcessOutcome, std::string> runLimited(const std::vector<std::string>& argv, std::string_view input,
                                                      const ProcessLimits& limits) {
    if (argv.empty()) return std::unexpected("no program to run");

    // stdin is a socket, not a pipe: writing to a helper that stopped reading then fails with
    // EPIPE (MSG_NOSIGNAL) instead of raising SIGPIPE in this process.
    int inputPair[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, inputPair) != 0)
        return std::unexpected(systemError("socketpair", errno));
    UniqueFd toChild = aboveStandardStreams(inputPair[0]);
    UniqueFd childInput = aboveStandardStreams(inputPair[1]);

    // Both ends close on exec, so the helper keeps only the copies that dup2 puts on its standard
    // streams.
    const auto makePipe = [](UniqueFd& readEnd, UniqueFd& writeEnd) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) return false;
        readEnd = aboveStandardStreams(ends[0]);
        writeEnd = aboveStandardStreams(ends[1]);
        return readEnd && writeEnd;
    };
    UniqueFd fromChild, childOutput, diagnostics, childDiagnostics, execError, childExecError;
    if (!toChild || !childInput || !makePipe(fromChild, childOutput) || !makePipe(diagnostics, childDiagnostics) ||
        !makePipe(execError, childExecError))
        return std::unexpected(systemError("pipe", errno));

    // Prepared before fork: the child may not allocate.
    std::vector<char*> arguments;
    // These point into argv's own strings, which outlive the fork.
    for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    // The helper gets no environment variables. execve does not search PATH either, so argv[0]
    // must be a path.
    char* emptyEnvironment[] = {nullptr};
    const ChildSetup setup{childInput.get(),
                           childOutput.get(),
                           childDiagnostics.get(),
                           childExecError.get(),
                           arguments.data(),
                           emptyEnvironment,
                           limits};

    const pid_t pid = ::fork();
    if (pid < 0) return std::unexpected(systemError("fork", errno));
    if (pid == 0) becomeHelper(setup);
    Child child(pid);
    // The parent must drop its copies of the child's ends. While it held a write end, the matching
    // read would never see end of file, and the exec check below would block forever.
    childInput.reset();
    childOutput.reset();
    childDiagnostics.reset();
    childExecError.reset();

    // The error pipe closes on a successful exec, or carries exec's errno.
    int execErrno = 0;
    ssize_t got = 0;
    do {
        got = ::read(execError.get(), &execErrno, sizeof execErrno);
    } while (got < 0 && errno == EINTR);
    // A full integer means exec failed and the child is exiting, so wait returns soon. Zero bytes
    // mean that exec closed the pipe.
    if (got == sizeof execErrno) {
        child.wait();
        return std::unexpected(systemError("cannot start " + argv[0], execErrno));
    }

    // A blocking send could stall on a helper that is itself stuck writing output nobody reads,
    // and the deadline would no longer be checked.
    makeNonBlocking(toChild);
    makeNonBlocking(fromChild);
    makeNonBlocking(diagnostics);
    // Closing at once gives the helper end of file on stdin.
    if (input.empty()) toChild.reset();

    const auto deadline = Clock::now() + limits.wallTime;
    ProcessOutcome outcome;
    std::size_t written = 0;
    char buffer[kChunkBytes];
    // Runs until stdout and stderr have both ended; unsent input alone does not keep it going.
    while (fromChild || diagnostics) {
        pollfd watched[3];
        nfds_t count = 0;
        // Closed descriptors are left out and yield null, so the returned pointers, not fixed
        // positions, say which entry belongs to which stream. They hold for one round only.
        const auto watch = [&](const UniqueFd& fd, short events) -> pollfd* {
            if (!fd) return nullptr;
            watched[count] = pollfd{fd.get(), events, 0};
            return &watched[count++];
        };
        const pollfd* inputReady = watch(toChild, POLLOUT);
        const pollfd* outputReady = watch(fromChild, POLLIN);
        const pollfd* diagnosticsReady = watch(diagnostics, POLLIN);

        const int ready = ::poll(watched, count, millisecondsUntil(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // Child's destructor kills and reaps the helper on this path.
        if (ready < 0) return std::unexpected(systemError("poll", errno));
        if (ready == 0) return stopped(std::move(outcome), child, ProcessOutcome::End::timedOut);

        // Tests for any event, not just the requested one, so that a hang-up or error also reaches
        // the call that reports it.
        if (inputReady && inputReady->revents) {
            // Sends at most 64 KiB a round, and a short send is resumed from `written`: 100 KiB
            // needs at least two rounds.
            const std::size_t size = std::min(input.size() - written, kChunkBytes);
            const ssize_t sent = ::send(toChild.get(), input.data() + written, size, MSG_NOSIGNAL);
            if (sent > 0) written += static_cast<std::size_t>(sent);
            // A helper that stops reading early (it has seen enough) is not an error here.
            if ((sent < 0 && errno != EAGAIN && errno != EINTR) || written == input.size()) toChild.reset();
        }
        if (outputReady && outputReady->revents) {
            const ssize_t n = ::read(fromChild.get(), buffer, sizeof buffer);
            // The size is checked after appending, so output of exactly maxOutputBytes passes,
            // while a refused one may hold up to one chunk more than the limit.
            if (n > 0) outcome.output.append(buffer, static_cast<std::size_t>(n));
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) fromChild.reset();
            if (outcome.output.size() > limits.maxOutputBytes)
                return stopped(std::move(outcome), child, ProcessOutcome::End::outputTooLarge);
        }
        if (diagnosticsReady && diagnosticsReady->revents) {
            const ssize_t n = ::read(diagnostics.get(), buffer, sizeof buffer);
            if (n > 0) {
                // Keeps the first 4096 bytes and drops the rest: with 4000 held and 200 read, room
                // is 96. Reading goes on regardless, as a full stderr pipe would block the helper.
                const std::size_t room = kDiagnosticsBytes - std::min(kDiagnosticsBytes, outcome.diagnostics.size());
                outcome.diagnostics.append(buffer, std::min(room, static_cast<std::size_t>(n)));
            }
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) diagnostics.reset();
        }
    }

    // Both streams are closed; a well-behaved helper has exited or is about to.
    while (true) {
        // Asked before the deadline is tested, so a helper that has already exited is reported as
        // finished even if time has just run out.
        if (const auto status = child.tryWait()) return finished(std::move(outcome), *status);
        if (Clock::now() >= deadline) return stopped(std::move(outcome), child, ProcessOutcome::End::timedOut);
        ::poll(nullptr, 0, 5);
    }
}

}  // namespace kivora::services
