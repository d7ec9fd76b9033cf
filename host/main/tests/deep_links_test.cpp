/*
 * Runs firstDeepLink() over a table of argument lists and compares each result exactly, covering
 * no match, several matches and near misses.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "deep_links.hpp"

using kivora::firstDeepLink;

TEST(DeepLinks, TheFirstSchemeArgumentIsChosenUnchanged) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> expected;
    };
    // A missing slash, upper case and a leading space must each prevent a match, while the bare
    // prefix counts as an address. Percent codes and fragments must come back undecoded.
    const std::vector<Case> cases{
        {{}, std::nullopt},
        {{"--serve"}, std::nullopt},
        {{"kivora://auth/callback?code=x"}, "kivora://auth/callback?code=x"},
        {{"--flag", "kivora://first", "kivora://second"}, "kivora://first"},
        {{"kivora://"}, "kivora://"},
        {{"kivora:/", "KIVORA://upper", " kivora://space", "kivora:"}, std::nullopt},
        {{"https://example.com", "kivora://auth/callback#a=1&b=%20"}, "kivora://auth/callback#a=1&b=%20"},
    };
    for (const auto& c : cases) EXPECT_EQ(firstDeepLink(c.args), c.expected) << ::testing::PrintToString(c.args);
}
