// Runs a helper program under resource limits: the input goes to its stdin, its stdout is
// collected, and it is killed when it runs too long or writes too much. Nothing the helper does
// (crashing, hanging, flooding) can reach the calling process.
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace kivora::services {

struct ProcessLimits {
    std::chrono::seconds cpuTime{10};                        // then SIGXCPU (and SIGKILL two seconds later)
    std::size_t addressSpaceBytes = std::size_t{512} << 20;  // allocations beyond it fail
    std::chrono::milliseconds wallTime{20'000};              // then SIGKILL
    std::size_t maxOutputBytes = std::size_t{8} << 20;       // more stdout than this: SIGKILL
};

struct ProcessOutcome {
    enum class End { exited, signalled, timedOut, outputTooLarge };
    End end = End::exited;
    int code = 0;             // the exit status when exited, the signal number when signalled
    std::string output;       // stdout (complete only when the helper exited)
    std::string diagnostics;  // the start of stderr
};

// `argv[0]` is the program's path; it is executed directly, with an empty environment and only
// descriptors 0-2 open. Fails only when the program cannot be started.
std::expected<ProcessOutcome, std::string> runLimited(const std::vector<std::string>& argv, std::string_view input,
                                                      const ProcessLimits& limits);

}  // namespace kivora::services
