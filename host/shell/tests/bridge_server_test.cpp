/*
 * Drives a BridgeServer over real loopback connections and checks both its replies and what
 * reaches the data file. The fixture starts a server on a free port, with the core commands
 * working in a temporary folder. Most requests go through the httplib client; those that need a
 * wrong or absent length, or must see when the connection closes, are written byte by byte to a
 * socket through exchange. Tests of refused requests look at the data file itself afterwards, so a
 * command that ran in spite of the refusal would show.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>

#include "../../commands/tests/temp_folder.hpp"
#include "bridge_server.hpp"
#include "core_commands.hpp"
#include "event_hub.hpp"
#include "shell_commands.hpp"
#include "unique_fd.hpp"

using namespace kivora;

namespace {

// The data file commands, and a command that takes bytes and says what it got.
std::vector<NamedCommand> commandsUnderTest() {
    std::vector<NamedCommand> commands = coreCommands();
    // Naming "bytes" as the text argument makes the server store the raw body under that key, and
    // binaryBody lets the body skip the UTF-8 check.
    commands.push_back({.name = "echo_bytes",
                        .handler = [](const Json& args, const CommandContext&) -> HandlerResult {
                            // Answers in hex because the bytes need not be UTF-8, which a JSON
                            // string has to be.
                            std::string hex;
                            for (unsigned char c : args.at("bytes").get_ref<const std::string&>()) {
                                static constexpr char digits[] = "0123456789abcdef";
                                // High half first: 0xE9 gives "e9". The loop variable is unsigned
                                // so that the shift cannot yield a negative index.
                                hex += digits[c >> 4];
                                hex += digits[c & 15];
                            }
                            // A missing name is reported as null, which lets a test tell that no
                            // other arguments arrived.
                            return Json{{"hex", hex}, {"name", args.value("name", Json(nullptr))}};
                        },
                        .textArgument = "bytes",
                        .binaryBody = true});
    return commands;
}

// The order of the members matters: config reads temp's path, and the server keeps references to
// assets and commands. Destruction runs in reverse, so the server stops before anything it uses
// goes away.
class BridgeServerTest : public ::testing::Test {
protected:
    TempFolder temp;
    RuntimeConfig config = [this] {
        RuntimeConfig c;
        c.version = "1.2.3";
        c.platform = "linux";
        c.accountServiceUrl = "http://127.0.0.1:54321";
        // The path is there on purpose: the policy test expects only the origin to remain.
        c.backendUrl = "https://api.example.com/base";
        c.dataDir = temp.path().string();
        c.bridgeToken = randomToken();
        return c;
    }();
    AppAssets assets{config};
    CommandDispatcher commands{commandsUnderTest(), CommandContext{temp.path(), {}}};
    BridgeServer server{*config.bridgeToken, assets, commands};
    int port = 0;

    // Port 0 takes any free port, so test runs do not collide; value() throws if the server could
    // not bind, which fails the test.
    void SetUp() override { port = server.start(0).value(); }

    // The server compares Host and Origin with its port included, so this is known only after
    // SetUp.
    std::string self() const { return "127.0.0.1:" + std::to_string(port); }

    // Uses a new connection for each call, so a refusal that closes one cannot disturb the next.
    // The command is pasted into the path and may therefore bring its own query string.
    httplib::Result post(const std::string& command, const std::string& body, httplib::Headers headers,
                         const char* type = "application/json") {
        httplib::Client client("127.0.0.1", port);
        return client.Post(("/ipc/" + command).c_str(), headers, body, type);
    }

    // The headers of a request from the served page: the right token and an Origin naming this
    // server.
    httplib::Headers ownPage() const {
        return {{"X-Kivora-Token", *config.bridgeToken}, {"Origin", "http://" + self()}};
    }

    // A failed connect returns these defaults, an empty reply that was not closed, so checks on
    // either value fail.
    struct Exchange {
        std::string reply;
        bool closed = false;  // by the server, rather than left open until the client gave up
    };

    // Sends `head` and `body` as they are over a fresh connection, optionally
    // closes the sending side, and collects what the server answers until it
    // closes the connection or stays silent for `quiet` seconds.
    Exchange exchange(const std::string& head, const std::string& body, bool closeSending, long quiet = 5) const {
        UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        if (::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return {};
        // Bounds each recv: a silent server makes it fail instead of blocking the test for good.
        const timeval silence{quiet, 0};
        ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &silence, sizeof silence);
        // MSG_NOSIGNAL on the send below turns an early close by the server into an error rather
        // than a SIGPIPE that would end the test process.
        const std::string request = head + body;
        ::send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL);
        // Ends only the sending direction: the server sees the end of the body and can still
        // reply.
        if (closeSending) ::shutdown(socket.get(), SHUT_WR);
        Exchange result;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::recv(socket.get(), buffer, sizeof buffer, 0);
            if (n > 0) result.reply.append(buffer, static_cast<size_t>(n));
            // A reset counts as closed too, since closing a socket with unread input can send one
            // in place of an orderly end. A timeout sets another errno and leaves this false.
            result.closed = n == 0 || (n < 0 && errno == ECONNRESET);
            if (n <= 0) return result;
        }
    }

    // The length is a parameter of its own, so a test can announce more than it sends. No Origin
    // is included; the server checks that header only when it is present.
    std::string requestHead(const std::string& command, const std::string& type, size_t length,
                            const std::string& token) const {
        return "POST /ipc/" + command + " HTTP/1.1\r\nHost: " + self() + "\r\nX-Kivora-Token: " + token +
               "\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(length) + "\r\n\r\n";
    }
    std::string requestHead(const std::string& command, const std::string& type, size_t length) const {
        return requestHead(command, type, length, *config.bridgeToken);
    }

    std::filesystem::path dataFile() const { return temp.path() / "kivora-data.json"; }
    // Reads the file without going through the server. A missing file gives an empty string, just
    // as an empty file does.
    std::string dataFileText() const {
        std::ifstream in(dataFile(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(BridgeServerTest, CommandsRoundTripWithTheToken) {
    const httplib::Headers headers{{"X-Kivora-Token", *config.bridgeToken}, {"Origin", "http://" + self()}};
    auto written = post("write_data", R"({"data":"{\"decks\":[]}"})", headers);
    // A result is empty when no reply arrived, so it has to be checked before it is dereferenced.
    ASSERT_TRUE(written);
    EXPECT_EQ(written->status, 200);
    EXPECT_EQ(written->body, "true");
    auto read = post("read_data", "{}", headers);
    ASSERT_TRUE(read);
    // The inner quotes, escaped in the JSON request, come back plain because a text result is sent
    // as the body itself.
    EXPECT_EQ(read->body, "{\"decks\":[]}");

    // This request passes the server's own checks; the error is the command's, and the server
    // wraps it in {"error"}.
    auto missingArgument = post("write_data", "{}", headers);
    ASSERT_TRUE(missingArgument);
    EXPECT_GE(missingArgument->status, 400);
    EXPECT_TRUE(nlohmann::json::parse(missingArgument->body).contains("error"));
    // Refused when the name is looked up, before anything is dispatched.
    auto unknown = post("no_such_command", "{}", headers);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);
}

TEST_F(BridgeServerTest, TheDocumentTravelsAsTheRawBodyByteForByte) {
    auto none = post("read_data", "", ownPage());
    // An empty body leaves the arguments an empty object, which is enough for a command that needs
    // none.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->get_header_value("Content-Type"), "application/json");  // no file yet: JSON null
    EXPECT_EQ(none->body, "null");

    using namespace std::string_literals;
    // The empty document must come back as text, unlike the missing file above. The s suffix keeps
    // what follows the \0, where a plain literal would end. The last entry is 3 MiB and a two-byte
    // character, 3,145,730 bytes.
    const std::vector<std::string> documents{
        "",
        R"({"decks":[{"name":"Ünïcødé \"quoted\" ✓ 😀","note":"line\nbreak \\ back"}]})",
        // Not JSON, and full of what JSON would escape: taken as it is.
        "raw \" quote \\ backslash \n newline \t tab \x01 control \0 nul ✓"s,
        std::string(3 << 20, 'x') + "é",
    };
    for (const std::string& document : documents) {
        // The server drops the parameter and ignores case, so this counts as text/plain.
        auto written = post("write_data", document, ownPage(), "text/plain;charset=UTF-8");
        ASSERT_TRUE(written);
        EXPECT_EQ(written->status, 200);
        EXPECT_EQ(written->body, "true");
        // Looking at the file as well keeps a change made on writing and undone on reading from
        // going unnoticed.
        EXPECT_EQ(dataFileText(), document);
        auto read = post("read_data", "", ownPage());
        ASSERT_TRUE(read);
        EXPECT_EQ(read->status, 200);
        EXPECT_EQ(read->get_header_value("Content-Type"), "text/plain; charset=utf-8");
        // Compared inside EXPECT_TRUE so that a failure prints two sizes, not megabytes of text.
        EXPECT_TRUE(read->body == document)
            << "read back " << read->body.size() << " of " << document.size() << " bytes";
    }
    // A second command with a text argument, to show that the raw body is not tied to write_data.
    auto backup = post("backup_pre_migration_data", "old ✓", ownPage(), "text/plain");
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->body, "true");
}

TEST_F(BridgeServerTest, RefusesTextItCannotTakeAndTouchesNothing) {
    // Gives the file known content, so that any write by the refused requests below would change
    // it.
    ASSERT_EQ(post("write_data", "kept", ownPage(), "text/plain")->body, "true");
    struct Case {
        std::string name;
        std::string command;
        std::string body;
        int status;
    };
    // 0xE9 opens a three-byte sequence in UTF-8 and nothing follows it. The unknown command gets
    // 404 rather than 415 because the name is looked up before the media type is considered.
    const std::vector<Case> cases{
        {"not UTF-8", "write_data", "caf\xE9", 400},
        {"a command without a text argument", "open_external", "https://example.com", 415},
        {"an unknown command", "no_such_command", "x", 404},
    };
    for (const auto& c : cases) {
        auto result = post(c.command, c.body, ownPage(), "text/plain");
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name;
        EXPECT_TRUE(nlohmann::json::parse(result->body).contains("error")) << c.name;
    }
    EXPECT_EQ(dataFileText(), "kept");
}

TEST_F(BridgeServerTest, BytesTravelAsTheRawBodyWithTheOtherArgumentsInTheQuery) {
    using namespace std::string_literals;
    // Seven bytes picked to break text handling: a NUL, two bytes that are not UTF-8 and a line
    // end. The suffix keeps the NUL inside the string.
    const std::string bytes = "PK\0\xFF\xE9\r\n"s;
    // Encoded because the JSON holds quotes, spaces and a character outside ASCII; the server
    // decodes it before parsing.
    const std::string query = "?args=" + httplib::detail::encode_query_param(R"({"name":"Spanish Verbs ✓.apkg"})");
    auto echoed = post("echo_bytes" + query, bytes, ownPage(), "application/octet-stream");
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->status, 200);
    EXPECT_EQ(nlohmann::json::parse(echoed->body),
              (nlohmann::json{{"hex", "504b00ffe90d0a"}, {"name", "Spanish Verbs ✓.apkg"}}));
    // Even an empty body is stored under "bytes", so the handler finds its argument; without a
    // query the name stays null.
    auto bare = post("echo_bytes", "", ownPage(), "application/octet-stream");
    ASSERT_TRUE(bare);
    EXPECT_EQ(nlohmann::json::parse(bare->body), (nlohmann::json{{"hex", ""}, {"name", nullptr}}));

    ASSERT_EQ(post("write_data", "kept", ownPage(), "text/plain")->body, "true");
    struct Case {
        std::string name;
        std::string command;
        int status;
    };
    // The first two fail on what the command accepts, before the query is looked at. The last two
    // name a command that takes bytes, so only their args can be at fault: [1] is valid JSON but
    // no object.
    const std::vector<Case> refused{
        {"bytes for a text argument", "write_data", 415},
        {"bytes for a command without a raw argument", "open_external", 415},
        {"arguments that are not an object", "echo_bytes?args=" + httplib::detail::encode_query_param("[1]"), 400},
        {"arguments that are not JSON", "echo_bytes?args=nope", 400},
    };
    for (const auto& c : refused) {
        auto result = post(c.command, bytes, ownPage(), "application/octet-stream");
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(result->status, c.status) << c.name;
        EXPECT_TRUE(nlohmann::json::parse(result->body).contains("error")) << c.name;
    }
    EXPECT_EQ(dataFileText(), "kept");
}

// A body that ends before its Content-Length is an upload cut short: whatever
// arrived, even a whole document, must not reach the command.
TEST_F(BridgeServerTest, ABodyShorterThanItsLengthRunsNothing) {
    ASSERT_EQ(post("write_data", "kept", ownPage(), "text/plain")->body, "true");
    struct Case {
        std::string type;
        std::string sent;
    };
    // Each body is complete and valid for its type, so only the length check can keep it from
    // replacing the file.
    const std::vector<Case> cases{
        {"text/plain", R"({"decks":[]})"},
        {"application/json", R"({"data":"replaced"})"},
    };
    for (const auto& c : cases) {
        // Announces 100 bytes too many, 112 for the 12 of {"decks":[]}, then ends the sending side
        // so the server sees the body stop. exchange returns after the answer, so the file can be
        // checked at once.
        exchange(requestHead("write_data", c.type, c.sent.size() + 100), c.sent, true);
        EXPECT_EQ(dataFileText(), "kept") << c.type;
    }
    // The same request whole does run.
    std::string head = requestHead("write_data", "text/plain", 4);
    // The head ends in two line breaks; inserting before the last one puts the header ahead of the
    // blank line. It spares exchange the wait for the idle connection to time out.
    head.insert(head.size() - 2, "Connection: close\r\n");
    const Exchange whole = exchange(head, "next", false);
    EXPECT_TRUE(whole.reply.starts_with("HTTP/1.1 200")) << whole.reply;
    EXPECT_EQ(dataFileText(), "next");
}

TEST_F(BridgeServerTest, ARequestWithNeitherLengthNorChunksHasNoBody) {
    ASSERT_EQ(post("write_data", "kept", ownPage(), "text/plain")->body, "true");
    // Written out here because requestHead always adds a Content-Length. There is no Content-Type
    // either, so the empty body is handled as JSON without arguments.
    const std::string head = "POST /ipc/read_data HTTP/1.1\r\nHost: " + self() +
                             "\r\nX-Kivora-Token: " + *config.bridgeToken + "\r\nConnection: close\r\n\r\n";
    // Answered without waiting for a body to end (the server would give up after five seconds).
    const Exchange read = exchange(head, "", false, 3);
    EXPECT_TRUE(read.reply.starts_with("HTTP/1.1 200")) << read.reply;
    // The blank line right before the text shows that the body is exactly the stored document.
    EXPECT_TRUE(read.reply.ends_with("\r\n\r\nkept")) << read.reply;
}

// Refused before its body is read, a request ends its connection at once: the
// body is neither waited for nor read as further requests.
TEST_F(BridgeServerTest, RefusalsBeforeTheBodyEndTheConnection) {
    ASSERT_EQ(post("write_data", "kept", ownPage(), "text/plain")->body, "true");
    struct Case {
        std::string name;
        std::string head;
        std::string status;
    };
    // One byte over the limit is refused by the command route, the wrong token by the check before
    // routing. The second length is within the limit and its token has the usual 64 characters, so
    // only the token's value is wrong.
    const std::vector<Case> cases{
        {"over the limit", requestHead("write_data", "text/plain", kMaxBodyBytes + 1), "413"},
        {"wrong token", requestHead("write_data", "text/plain", 1 << 20, std::string(64, 'a')), "403"},
    };
    const std::string start(64 << 10, 'x');  // the first part of a body that would go on, with no line break
    for (const auto& c : cases) {
        // Waiting less than the server's own five seconds for a silent client.
        const Exchange refused = exchange(c.head, start, false, 3);
        EXPECT_TRUE(refused.reply.starts_with("HTTP/1.1 " + c.status)) << c.name << ": " << refused.reply;
        // Set only if the server ended the connection within the three seconds; a mere timeout
        // would leave it false.
        EXPECT_TRUE(refused.closed) << c.name;
    }
    // Sent without any body, so no unread bytes can turn the close into a reset that cuts the
    // message short.
    const Exchange tooLarge = exchange(cases[0].head, "", false);
    EXPECT_NE(tooLarge.reply.find("larger than 512 MiB"), std::string::npos) << tooLarge.reply;
    EXPECT_EQ(dataFileText(), "kept");
}

TEST_F(BridgeServerTest, NothingIsCompressed) {
    // A long run of one letter, which any of the offered encodings would shrink greatly.
    const std::string document = R"({"decks":[)" + std::string(1 << 20, 'a') + "]}";
    ASSERT_EQ(post("write_data", document, ownPage(), "text/plain")->body, "true");
    httplib::Client client("127.0.0.1", port);
    // Otherwise the client would undo a compression before the body could be compared.
    client.set_decompress(false);
    httplib::Headers headers = ownPage();
    headers.emplace("Accept-Encoding", "gzip, deflate, br");
    // The order counts: read_data has to run before write_data replaces the document with "x", as
    // its reply is compared at the end. The list is filled by emplace_back because a Result can be
    // moved but not copied.
    const std::vector<std::pair<std::string, httplib::Result>> replies = [&] {
        std::vector<std::pair<std::string, httplib::Result>> all;
        all.emplace_back("text result", client.Post("/ipc/read_data", headers, "", "application/json"));
        all.emplace_back("JSON result", client.Post("/ipc/write_data", headers, R"({"data":"x"})", "application/json"));
        all.emplace_back("refusal", client.Post("/ipc/no_such_command", headers, "{}", "application/json"));
        all.emplace_back("entry document", client.Get("/", headers));
        all.emplace_back("image", client.Get("/logo.svg", headers));
        return all;
    }();
    for (const auto& [name, result] : replies) {
        ASSERT_TRUE(result) << name;
        EXPECT_FALSE(result->has_header("Content-Encoding"))
            << name << ": " << result->get_header_value("Content-Encoding");
    }
    EXPECT_EQ(replies[0].second->body, document);
}

TEST_F(BridgeServerTest, RefusesForeignOrUnauthenticatedRequestsAndTouchesNothing) {
    struct Case {
        std::string name;
        httplib::Headers headers;
    };
    const std::string token = *config.bridgeToken;
    // Each case breaks one rule and keeps the others, so no other check can account for the 403.
    // The other-port case shows that a loopback address alone is not enough, and "null" is what
    // browsers send for an opaque origin.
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
    // This test makes no accepted write, so the file must not even exist.
    EXPECT_FALSE(std::filesystem::exists(temp.path() / "kivora-data.json"));

    httplib::Client client("127.0.0.1", port);
    // The event stream takes its token from the query, since a browser's EventSource cannot set
    // headers.
    auto events = client.Get("/events?token=wrong");
    ASSERT_TRUE(events);
    EXPECT_EQ(events->status, 403);
    // The page needs no token, yet the Host rule covers it too.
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
    // The account service brings its WebSocket origin along, the backend loses "/base", and the
    // update address, left empty in the fixture, adds nothing.
    EXPECT_NE(csp.find("connect-src 'self' http://127.0.0.1:54321 ws://127.0.0.1:54321 https://api.example.com"),
              std::string::npos)
        << csp;
    EXPECT_NE(csp.find("'wasm-unsafe-eval'"), std::string::npos);
    const std::string& html = page->body;
    const auto injected = html.find("window.__KIVORA__=");
    ASSERT_NE(injected, std::string::npos);
    // The page needs the token in its configuration to call commands.
    EXPECT_NE(html.find(*config.bridgeToken), std::string::npos);
    // The configuration comes before the theme script, which reads nothing of it but must run first of the page's own.
    EXPECT_LT(injected, html.find("kivora-theme"));
    // The catch-all route answers unknown paths itself instead of falling back to the entry
    // document.
    EXPECT_EQ(client.Get("/no/such/file.js")->status, 404);
}

TEST_F(BridgeServerTest, EventsWaitForAPageAndReachItOnce) {
    // An argument in another encoding than UTF-8 still makes an event, its odd bytes replaced.
    server.emit("deep-link", "kivora://caf\xE9");
    // No page is connected yet, so both events go to the backlog, which the first stream takes
    // over whole and in order.
    server.emit("deep-link", "kivora://auth/callback?code=x");
    httplib::Client client("127.0.0.1", port);
    std::string received;
    // Returning false ends a stream that would otherwise stay open. The opening ": connected"
    // frame holds no data and does not end it; the server joins all queued frames into one write,
    // so both events are expected together.
    auto result = client.Get(("/events?token=" + *config.bridgeToken).c_str(), [&](const char* data, size_t length) {
        received.append(data, length);
        return received.find("data:") == std::string::npos ||
               !received.ends_with("\n\n");  // stop after the first event
    });
    // Skips the opening comment frame and compares everything after it, so a repeated event would
    // fail the test.
    EXPECT_EQ(received.substr(received.find("data:")),
              "data: {\"event\":\"deep-link\",\"payload\":\"kivora://caf\uFFFD\"}\n\n"
              "data: {\"event\":\"deep-link\",\"payload\":\"kivora://auth/callback?code=x\"}\n\n");
}

// A command that ends the session (a restart) stops the server while its own
// reply is still to be written: the reply goes out whole all the same.
TEST(BridgeServerStop, LetsTheRepliesOfCommandsThatRanGoOut) {
    TempFolder temp;
    RuntimeConfig config;
    config.bridgeToken = randomToken();
    AppAssets assets{config};
    // Set from inside the handler, so stop() is called only once the command is running and its
    // reply is being counted.
    std::promise<void> ran;
    // 4 MiB, so that writing the reply takes time and a stop in the middle would cut it.
    const std::string large(4 << 20, 'r');
    std::vector<NamedCommand> table;
    table.push_back({"finish", [&](const Json&, const CommandContext&) -> HandlerResult {
                         ran.set_value();
                         // Gives stop() time to begin waiting while no reply exists yet, and stays
                         // well below its two-second grace period.
                         std::this_thread::sleep_for(std::chrono::milliseconds(100));
                         return Json(large);
                     }});
    // Declared after the promise and the text its handler refers to, so it is destroyed before
    // them.
    CommandDispatcher commands{std::move(table), CommandContext{temp.path(), {}}};
    BridgeServer server{*config.bridgeToken, assets, commands};
    const int port = server.start(0).value();

    // Needs its own thread because the request below blocks this one until the reply is in.
    std::thread stopper([&] {
        ran.get_future().wait();
        server.stop();
    });
    httplib::Client client("127.0.0.1", port);
    const auto result = client.Post("/ipc/finish", {{"X-Kivora-Token", *config.bridgeToken}}, "{}", "application/json");
    // Joined before the first assertion: leaving the test with the thread still joinable would
    // terminate the process.
    stopper.join();
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 200);
    // The whole reply is 4,194,306 bytes: the text and the two quotes of a JSON string.
    EXPECT_EQ(result->body, Json(large).dump());
}

}  // namespace
