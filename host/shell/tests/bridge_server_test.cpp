#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "bridge_server.hpp"
#include "core_commands.hpp"
#include "event_hub.hpp"
#include "shell_commands.hpp"
#include "../../commands/tests/temp_folder.hpp"

using namespace kivora;

namespace {

class BridgeServerTest : public ::testing::Test {
protected:
    TempFolder temp;
    RuntimeConfig config = [this] {
        RuntimeConfig c;
        c.version = "1.2.3";
        c.platform = "linux";
        c.accountServiceUrl = "http://127.0.0.1:54321";
        c.backendUrl = "https://api.example.com/base";
        c.dataDir = temp.path().string();
        c.bridgeToken = randomToken();
        return c;
    }();
    AppAssets assets{config};
    CommandDispatcher commands{coreCommands(), CommandContext{temp.path(), {}}};
    BridgeServer server{*config.bridgeToken, assets, commands};
    int port = 0;

    void SetUp() override { port = server.start(0).value(); }

    std::string self() const { return "127.0.0.1:" + std::to_string(port); }

    httplib::Result post(const std::string& command, const std::string& body, httplib::Headers headers) {
        httplib::Client client("127.0.0.1", port);
        return client.Post(("/ipc/" + command).c_str(), headers, body, "application/json");
    }
};

TEST_F(BridgeServerTest, CommandsRoundTripWithTheToken) {
    const httplib::Headers headers{{"X-Kivora-Token", *config.bridgeToken}, {"Origin", "http://" + self()}};
    auto written = post("write_data", R"({"data":"{\"decks\":[]}"})", headers);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, 200);
    EXPECT_EQ(written->body, "true");
    auto read = post("read_data", "{}", headers);
    ASSERT_TRUE(read);
    EXPECT_EQ(nlohmann::json::parse(read->body), "{\"decks\":[]}");

    auto missingArgument = post("write_data", "{}", headers);
    ASSERT_TRUE(missingArgument);
    EXPECT_GE(missingArgument->status, 400);
    EXPECT_TRUE(nlohmann::json::parse(missingArgument->body).contains("error"));
    auto unknown = post("no_such_command", "{}", headers);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(BridgeServerTest, RefusesForeignOrUnauthenticatedRequestsAndTouchesNothing) {
    struct Case {
        std::string name;
        httplib::Headers headers;
    };
    const std::string token = *config.bridgeToken;
    const std::vector<Case> cases{
        {"no token", {}},
        {"wrong token", {{"X-Kivora-Token", std::string(token.size(), 'a')}}},
        {"foreign origin", {{"X-Kivora-Token", token}, {"Origin", "http://evil.example"}}},
        {"other port origin", {{"X-Kivora-Token", token}, {"Origin", "http://127.0.0.1:1"}}},
        {"null origin", {{"X-Kivora-Token", token}, {"Origin", "null"}}},
        {"foreign host", {{"X-Kivora-Token", token}, {"Host", "evil.example:" + std::to_string(port)}}},
    };
    for (const auto& c : cases) {
        auto result = post("write_data", R"({"data":"overwritten"})", c.headers);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, 403) << c.name;
    }
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "kivora-data.json"));

    httplib::Client client("127.0.0.1", port);
    auto events = client.Get("/events?token=wrong");
    ASSERT_TRUE(events);
    EXPECT_EQ(events->status, 403);
    auto page = client.Get("/", {{"Host", "attacker.example"}});
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 403);
}

TEST_F(BridgeServerTest, ServesTheEntryDocumentWithConfigurationAndPolicy) {
    httplib::Client client("127.0.0.1", port);
    auto page = client.Get("/");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    const std::string csp = page->get_header_value("Content-Security-Policy");
    EXPECT_NE(csp.find("connect-src 'self' http://127.0.0.1:54321 ws://127.0.0.1:54321 https://api.example.com"),
              std::string::npos)
        << csp;
    EXPECT_NE(csp.find("'wasm-unsafe-eval'"), std::string::npos);
    const std::string& html = page->body;
    const auto injected = html.find("window.__KIVORA__=");
    ASSERT_NE(injected, std::string::npos);
    EXPECT_NE(html.find(*config.bridgeToken), std::string::npos);
    // The configuration comes before the theme script, which reads nothing of it but must run first of the page's own.
    EXPECT_LT(injected, html.find("kivora-theme"));
    EXPECT_EQ(client.Get("/no/such/file.js")->status, 404);
}

TEST_F(BridgeServerTest, EventsWaitForAPageAndReachItOnce) {
    server.emit("deep-link", "kivora://auth/callback?code=x");
    httplib::Client client("127.0.0.1", port);
    std::string received;
    auto result = client.Get(("/events?token=" + *config.bridgeToken).c_str(),
                             [&](const char* data, size_t length) {
                                 received.append(data, length);
                                 return received.find("data:") == std::string::npos ||
                                        !received.ends_with("\n\n");  // stop after the first event
                             });
    EXPECT_EQ(received.substr(received.find("data:")),
              "data: {\"event\":\"deep-link\",\"payload\":\"kivora://auth/callback?code=x\"}\n\n");
}

}  // namespace
