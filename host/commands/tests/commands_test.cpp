/*
 * Drives commands by name through a CommandDispatcher and checks what comes back: a value, or an
 * error that rejects the call. Each test builds its own dispatcher and temporary folder, so no
 * state passes between tests. The address tests put a lambda in place of the system's opener,
 * which shows what reaches it without starting a browser. A refused address is still a successful
 * call, with the value false; arguments of the wrong shape give no value at all.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_commands.hpp"
#include "dispatcher.hpp"
#include "open_external.hpp"
#include "temp_folder.hpp"

using namespace kivora;

namespace {

TEST(OpenExternal, AcceptsOnlyWebAddresses) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases{
        {"https://example.com/", true},
        {"http://example.com", true},
        {"HTTPS://EXAMPLE.COM/Path?q=1", true},
        {"hTtP://x", true},
        {"https://", true},
        {"", false},
        {"/home/user/file.txt", false},
        {"file:///etc/passwd", false},
        {"mailto:someone@example.com", false},
        {"kivora://auth/callback", false},
        {"javascript:alert(1)", false},
        {" https://example.com", false},
        {"https:/example.com", false},
        {"httpsx://example.com", false},
    };
    TempFolder temp;
    std::vector<std::string> opened;
    ShellServices shell;
    shell.openUri = [&](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    CommandDispatcher dispatcher{coreCommands(), CommandContext{temp.path(), shell}};
    for (const auto& c : cases) {
        // The cases share one record, so an address accepted earlier would otherwise show up in
        // the next case.
        opened.clear();
        auto result = dispatcher.call("open_external", {{"url", c.url}});
        ASSERT_TRUE(result.has_value()) << c.url;
        EXPECT_EQ(*result, Json(c.accepted)) << c.url;
        // The opener must get the address exactly as given, so the upper-case one is not
        // normalized on the way.
        EXPECT_EQ(opened, c.accepted ? std::vector<std::string>{c.url} : std::vector<std::string>{}) << c.url;
    }
}

TEST(OpenExternal, ReportsTheSystemRefusal) {
    TempFolder temp;
    ShellServices shell;
    shell.openUri = [](const std::string&) { return false; };
    CommandDispatcher dispatcher{coreCommands(), CommandContext{temp.path(), shell}};
    EXPECT_EQ(dispatcher.call("open_external", {{"url", "https://example.com"}}).value(), Json(false));
}

TEST(Commands, ArgumentErrorsRejectTheCall) {
    TempFolder temp;
    CommandDispatcher dispatcher{coreCommands(), CommandContext{temp.path(), {}}};
    const std::vector<std::pair<std::string, Json>> bad{
        {"write_data", Json::object()},
        {"write_data", {{"data", 42}}},
        {"write_data", {{"data", nullptr}}},
        {"backup_pre_migration_data", {{"text", "x"}}},
        {"open_external", {{"url", Json::array()}}},
        {"write_data", Json::array({"x"})},
    };
    for (const auto& [name, args] : bad) {
        auto result = dispatcher.call(name, args);
        EXPECT_FALSE(result.has_value()) << name << " " << args.dump();
    }
    // Four of the rejected calls were writes, so a missing file shows that arguments are checked
    // before the disk is touched.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "kivora-data.json"));
    auto unknown = dispatcher.call("no_such_command", Json::object());
    ASSERT_FALSE(unknown.has_value());
    EXPECT_NE(unknown.error().find("no_such_command"), std::string::npos);
}

TEST(Commands, ExtraArgumentsAreIgnored) {
    TempFolder temp;
    CommandDispatcher dispatcher{coreCommands(), CommandContext{temp.path(), {}}};
    EXPECT_EQ(dispatcher.call("write_data", {{"data", "x"}, {"other", 1}}).value(), Json(true));
    EXPECT_EQ(dispatcher.call("read_data", {{"unused", true}}).value(), Json("x"));
}

}  // namespace
