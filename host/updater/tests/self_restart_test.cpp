#include <cstdio>
#include <memory>
#include <regex>
#include <string>

#include <gtest/gtest.h>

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

}  // namespace
