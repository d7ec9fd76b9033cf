#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "self_restart.hpp"

namespace {

std::string run(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::string output;
    char buffer[256];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) output += buffer;
    return output;
}

// The process becomes the new program: same id, same streams, given arguments
// and environment, and none of the old process's other descriptors.
TEST(SelfRestart, ReplacesTheProcessInPlace) {
    const std::string output = run(std::string(KIVORA_RESTART_PROBE) + " first 'two words'");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(output, match,
                                  std::regex(R"(first pid=(\d+)\nsecond pid=(\d+) inherited=(\w+) word=(.*) env=(\w*)\n)")))
        << output;
    EXPECT_EQ(match[1], match[2]);
    EXPECT_EQ(match[3], "no");
    EXPECT_EQ(match[4], "two words");
    EXPECT_EQ(match[5], "restarted");
}

// Every child is ended and collected: one that leaves on SIGTERM at once, and
// one that ignores it and is killed once the grace is over.
TEST(SelfRestart, EndsAndCollectsTheChildProcesses) {
    const auto child = [](bool ignoreTerm) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (ignoreTerm) ::signal(SIGTERM, SIG_IGN);
            ::pause();
            ::_exit(0);
        }
        return pid;
    };
    const pid_t polite = child(false), stubborn = child(true);
    ASSERT_GT(polite, 0);
    ASSERT_GT(stubborn, 0);
    ::usleep(50'000);  // both children are running their code

    kivora::updater::endChildProcesses(std::chrono::milliseconds(300));

    for (const pid_t pid : {polite, stubborn}) {
        errno = 0;
        EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), -1) << "child " << pid << " was not collected";
        EXPECT_EQ(errno, ECHILD);
    }
}

}  // namespace
