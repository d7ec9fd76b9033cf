// Running a helper under limits: its input and output, a clean start, and every way it can
// misbehave, each ending the helper and never the caller.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>

#include "common/limited_process.hpp"
#include "unique_fd.hpp"

using namespace kivora::services;
using kivora::UniqueFd;
using namespace std::chrono_literals;
using End = ProcessOutcome::End;

namespace kivora::services {

void PrintTo(End end, std::ostream* out) {
    constexpr const char* names[] = {"exited", "signalled", "timedOut", "outputTooLarge"};
    *out << names[static_cast<int>(end)];
}

}  // namespace kivora::services

namespace {

const std::string kHelper = KIVORA_MISBEHAVING_HELPER;

ProcessLimits tightLimits() {
    return ProcessLimits{
        .cpuTime = 1s, .addressSpaceBytes = std::size_t{256} << 20, .wallTime = 10s, .maxOutputBytes = 64 * 1024};
}

std::string bytesOfSize(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131) % 251);
    return bytes;
}

}  // namespace

TEST(LimitedProcess, PassesLargeInputAndOutputThroughWithoutDeadlock) {
    // Far more than a pipe holds, so writing and reading must interleave.
    const std::string input = bytesOfSize(3 << 20);
    auto limits = tightLimits();
    limits.maxOutputBytes = input.size();
    const auto outcome = runLimited({kHelper, "echo"}, input, limits);
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(outcome->end, End::exited);
    EXPECT_EQ(outcome->code, 0);
    EXPECT_TRUE(outcome->output == input);
}

TEST(LimitedProcess, HelperStartsWithOnlyTheStandardStreamsAndNoEnvironment) {
    const UniqueFd leaked(::open("/dev/null", O_RDONLY));  // deliberately without O_CLOEXEC
    ASSERT_TRUE(leaked);
    const auto outcome = runLimited({kHelper, "inherited"}, "", tightLimits());
    ASSERT_TRUE(outcome) << outcome.error();
    EXPECT_EQ(outcome->end, End::exited);
    EXPECT_EQ(outcome->output, "3 0\n");
}

TEST(LimitedProcess, EachMisbehaviourEndsTheHelperOnly) {
    struct Case {
        const char* mode;
        End end;
        int code;
        std::chrono::milliseconds wallTime = 10s;  // ample, except where the wall clock is the limit
    };
    const Case cases[] = {
        {"abort", End::signalled, SIGABRT}, {"spin", End::signalled, SIGXCPU},  // one second of CPU time
        {"hog", End::signalled, SIGABRT},  // the allocation fails under the address-space limit
        {"sleep", End::timedOut, 0, 1s},    {"detach", End::timedOut, 0, 1s},  // closed its output, still running
        {"flood", End::outputTooLarge, 0},                                     // output cap
        {"exit", End::exited, 0},  // left without reading 8 MiB of input: no SIGPIPE here
    };
    const std::string input = bytesOfSize(8 << 20);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        auto limits = tightLimits();
        limits.wallTime = c.wallTime;
        const auto outcome = runLimited({kHelper, c.mode}, input, limits);
        ASSERT_TRUE(outcome) << outcome.error();
        EXPECT_EQ(outcome->end, c.end);
        if (c.end == End::signalled || c.end == End::exited) {
            EXPECT_EQ(outcome->code, c.code);
        }
    }
}

TEST(LimitedProcess, AProgramThatCannotStartIsAnError) {
    const auto outcome = runLimited({"/nonexistent/kivora-helper"}, "input", tightLimits());
    ASSERT_FALSE(outcome);
    EXPECT_NE(outcome.error().find("cannot start /nonexistent/kivora-helper"), std::string::npos);
}
