// The optional model endpoint against a small chat-completions server on loopback: its settings, a good answer
// through the real route, and each way it can fail.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "backend/model/model_generator.hpp"
#include "backend/model/model_settings.hpp"
#include "http_sign_up.hpp"
#include "services.hpp"
#include "temp_folder.hpp"

using namespace kivora::services;
using nlohmann::json;

namespace {

// The refused_key case below repeats this same text in the server's error body, so its
// exact-message check also shows that the key is not passed on.
constexpr const char* kKey = "sk-test-0123456789-secret";

// Answers POST /v1/chat/completions as the test tells it to, and keeps the last request it saw.
class FakeChatServer {
public:
    // The port is bound before the thread starts, so base() is valid as soon as the constructor
    // returns. The wait for is_running() keeps a test from sending its request, or the destructor
    // from calling stop(), before the server is listening.
    FakeChatServer() {
        server_.Post("/v1/chat/completions", [this](const httplib::Request& req, httplib::Response& res) {
            std::string reply;
            int status = 200;
            std::chrono::milliseconds delay{0};
            {
                // The handler runs off the test's thread, so it records the request and copies the
                // planned answer under the lock.
                std::scoped_lock lock(mutex_);
                lastBody_ = req.body;
                lastAuthorization_ = req.get_header_value("Authorization");
                reply = reply_;
                status = status_;
                delay = delay_;
            }
            // Sleeps on the copied delay after the lock is released, so answer() and lastRequest()
            // are not held up while a slow reply is pending.
            std::this_thread::sleep_for(delay);
            res.status = status;
            res.set_content(reply, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return, which lets join() finish. Without the join,
    // destroying a thread that is still joinable would terminate the test program.
    ~FakeChatServer() {
        server_.stop();
        thread_.join();
    }

    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

    // Wraps the content in the chat-completions envelope, as the message of the first choice. The
    // content travels as a JSON string, so cards inside it are JSON encoded twice and the
    // generator has to parse twice.
    void answerWithContent(const std::string& content) {
        answer(200,
               json{{"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}}}}}.dump());
    }
    // Sets the reply for every request from now on, until the next call; it is not a queue. Call
    // it before the request it is meant for, because the handler copies these fields when a
    // request arrives.
    void answer(int status, std::string body, std::chrono::milliseconds delay = {}) {
        std::scoped_lock lock(mutex_);
        status_ = status;
        reply_ = std::move(body);
        delay_ = delay;
    }
    // Parses without exceptions: if no request has arrived, or its body was not JSON, the result
    // is a discarded value and not a throw.
    json lastRequest() const {
        std::scoped_lock lock(mutex_);
        return json::parse(lastBody_, nullptr, false);
    }
    std::string lastAuthorization() const {
        std::scoped_lock lock(mutex_);
        return lastAuthorization_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string reply_;
    std::chrono::milliseconds delay_{0};
    std::string lastBody_;
    std::string lastAuthorization_;
};

// A reader that always fails with 501, for generators built without the server. The requests here
// carry notes and no PDF.
PdfReader noPdf() {
    return [](std::string_view) -> std::expected<std::string, PdfTextError> {
        return std::unexpected(PdfTextError{501, "PDF import is not available"});
    };
}

const json kRequest = {{"notes", "Osmosis: the movement of water across a membrane."},
                       {"style", "mixed"},
                       {"count", 5},
                       {"deckName", "Biology"}};

TEST(ModelSettings, ComeFromTheServicesFileWithTheEnvironmentOnTop) {
    // The url at the top level is a decoy: settings must come from the nested model object. The
    // file's address has no path, so the expected URL gains /v1/chat/completions.
    const json file = {
        {"url", "http://ignored"},
        {"model",
         {{"url", "http://127.0.0.1:8080"}, {"name", "file-model"}, {"key", "file-key"}, {"timeoutSeconds", 30}}}};
    // Lookups go through a function, so the test can imitate an empty environment without touching
    // the process's real one.
    const auto none = [](const std::string&) -> std::optional<std::string> { return std::nullopt; };
    const ModelSettings fromFile = modelSettings(file, none);
    EXPECT_EQ(fromFile.url, "http://127.0.0.1:8080/v1/chat/completions");
    EXPECT_EQ(fromFile.model, "file-model");
    EXPECT_EQ(fromFile.key, "file-key");
    EXPECT_EQ(fromFile.timeout, std::chrono::seconds(30));

    // Sets three of the four values and leaves out the model name, so the result must mix both
    // sources: file-model from the file, the rest from here. The address ends in /v1/, which must
    // not be doubled in the result, and the timeout arrives as text and becomes 5 seconds.
    const auto environment = [](const std::string& name) -> std::optional<std::string> {
        if (std::string_view(name) == "KIVORA_MODEL_URL") return "http://localhost:11434/v1/";
        if (std::string_view(name) == "KIVORA_MODEL_KEY") return "env-key";
        if (std::string_view(name) == "KIVORA_MODEL_TIMEOUT") return "5";
        return std::nullopt;
    };
    const ModelSettings mixed = modelSettings(file, environment);
    EXPECT_EQ(mixed.url, "http://localhost:11434/v1/chat/completions");
    EXPECT_EQ(mixed.model, "file-model");
    EXPECT_EQ(mixed.key, "env-key");
    EXPECT_EQ(mixed.timeout, std::chrono::seconds(5));

    EXPECT_FALSE(modelSettings(json::object(), none).enabled()) << "no model unless one is configured";
    // An address that already names the full route is left as it is.
    EXPECT_EQ(chatCompletionsUrl("https://api.example/v1/chat/completions"), "https://api.example/v1/chat/completions");
}

TEST(ModelEndpoint, CardsFromTheModelPassTheNormaliserOnTheRealRoute) {
    FakeChatServer model;
    // Five cards go in and three come out. The mc card lists Osmosis twice and the cloze card has
    // no blank, so both are dropped. The tf answer changes from the string "true" to a boolean,
    // and the language python becomes Python.
    const json cards = json::array({
        {{"type", "basic"}, {"front", "What is osmosis?"}, {"back", "The movement of water across a membrane"}},
        {{"type", "mc"},
         {"question", "Which moves water?"},
         {"options", {"Osmosis", "Diffusion", "Osmosis", "Mitosis"}},
         {"answer", 0}},
        {{"type", "tf"}, {"statement", "Osmosis moves water."}, {"answer", "true"}},
        {{"type", "cloze"}, {"text", "No blank here."}},
        {{"type", "code"}, {"question", "x = 1"}, {"answer", "Sets x"}, {"language", "python"}},
    });
    // The JSON is wrapped in a Markdown code fence, which has to be stripped before the cards can
    // be parsed.
    model.answerWithContent("```json\n" + json{{"cards", cards}}.dump() + "\n```");

    // The settings file has to be written before Server::start, which gets the folder through
    // dataDir. The inner block closes the stream, so the contents are flushed by then.
    test_support::TempFolder folder("kivora-model");
    {
        std::ofstream file(folder.path() / "services.json");
        file << json{{"model", {{"url", model.base()}, {"name", "tiny-model"}, {"key", kKey}}}}.dump();
    }
    Options options;
    options.dataDir = folder.path();
    OutboxMessage mail;
    // Stores the mail by reference, so mail is declared before the server and outlives it. The
    // sign-up helper reads the code from it after its first request.
    options.onMail = [&](const OutboxMessage& m) { mail = m; };
    auto server = Server::start(std::move(options));
    ASSERT_TRUE(server.has_value()) << server.error();
    httplib::Client http("127.0.0.1", (*server)->port());
    const std::string token =
        test_support::signUpOverHttp(http, (*server)->publishableKey(), "m@example.com", mail)["access_token"];

    const auto res =
        http.Post("/api/generate-cards", {{"Authorization", "Bearer " + token}}, kRequest.dump(), "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const json answer = json::parse(res->body);
    EXPECT_EQ(answer["cards"], json::parse(R"([
        {"type":"basic","front":"What is osmosis?","back":"The movement of water across a membrane"},
        {"type":"tf","statement":"Osmosis moves water.","answer":true},
        {"type":"code","question":"x = 1","answer":"Sets x","language":"Python"}])"));
    // The key belongs between the services and the model server; the reply to the signed-in user
    // must not contain it.
    EXPECT_EQ(res->body.find(kKey), std::string::npos);

    const json asked = model.lastRequest();
    EXPECT_EQ(model.lastAuthorization(), std::string("Bearer ") + kKey);
    EXPECT_EQ(asked["model"], "tiny-model");
    EXPECT_EQ(asked["response_format"]["type"], "json_object");
    // The second message of the prompt carries the user's notes word for word.
    EXPECT_NE(asked["messages"][1]["content"].get<std::string>().find(kRequest["notes"].get<std::string>()),
              std::string::npos);

    // The key stays in the services' file, which only its owner can read, and survives the restart's rewrite.
    struct stat info {};
    ASSERT_EQ(::stat((folder.path() / "services.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::ifstream in(folder.path() / "services.json");
    EXPECT_EQ(json::parse(in)["model"]["key"], kKey);
}

// One answer from the model server and the error it must lead to. The name becomes part of the
// test's name, so it may hold just letters, digits and underscores.
struct FailureCase {
    const char* name;
    int status;
    const char* body;
    int expectedStatus;
    const char* expectedMessage;
};

class ModelFailures : public ::testing::TestWithParam<FailureCase> {};

// Calls the generator directly, without server or sign-up. Comparing the whole message shows that
// nothing from the model server's body slips into it.
TEST_P(ModelFailures, AreReportedAndNeverReplacedByOfflineCards) {
    const FailureCase c = GetParam();
    FakeChatServer model;
    model.answer(c.status, c.body);
    ModelGenerator generator(ModelSettings{chatCompletionsUrl(model.base()), "tiny", kKey, std::chrono::seconds(5)},
                             noPdf());
    const auto result = generator.generate(kRequest);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().status, c.expectedStatus);
    EXPECT_EQ(result.error().message, c.expectedMessage);
}

// The first four cases answer 200 with an unusable body: broken card JSON, no JSON, no choice, or
// JSON without cards. They share one message. The model server's own 401 and 500 are both reported
// as 502, since the failure lies behind this service, and the message keeps the original status.
INSTANTIATE_TEST_SUITE_P(
    Answers, ModelFailures,
    ::testing::Values(
        FailureCase{"malformed_json", 200, R"({"choices":[{"message":{"content":"{\"cards\": [oops"}}]})", 502,
                    "The model's answer was not a list of cards."},
        FailureCase{"body_not_json", 200, "<html>busy</html>", 502, "The model's answer was not a list of cards."},
        FailureCase{"no_choices", 200, R"({"choices":[]})", 502, "The model's answer was not a list of cards."},
        FailureCase{"content_not_cards", 200, R"({"choices":[{"message":{"content":"{\"answer\": 42}"}}]})", 502,
                    "The model's answer was not a list of cards."},
        FailureCase{"refused_key", 401,
                    R"({"error":{"message":"Incorrect API key provided: sk-test-0123456789-secret"}})", 502,
                    "The language model server refused the request (status 401). Check the model key."},
        FailureCase{"server_error", 500, R"({"error":"overloaded"})", 502,
                    "The language model server answered with status 500."}),
    [](const auto& info) { return std::string(info.param.name); });

// The reply is delayed by 2.5 seconds against a limit of 1 second, so the timeout comes well
// before it. That gives 504, while a server that cannot be reached gives 502.
TEST(ModelEndpoint, AnswersTooSlowOrNotAtAllAreFailures) {
    FakeChatServer model;
    model.answer(200, "{}", std::chrono::milliseconds(2500));
    ModelGenerator slow(ModelSettings{chatCompletionsUrl(model.base()), "tiny", kKey, std::chrono::seconds(1)},
                        noPdf());
    const auto timedOut = slow.generate(kRequest);
    ASSERT_FALSE(timedOut.has_value());
    EXPECT_EQ(timedOut.error().status, 504);
    EXPECT_EQ(timedOut.error().message, "The language model did not answer within 1 second.");

    // A port nothing listens on: bind one without listening, note it, close it.
    int freePort = 0;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero initialisation leaves the port at 0, which asks the kernel to pick a free one;
        // getsockname then tells which it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        freePort = ntohs(address.sin_port);
        ::close(fd);
    }
    ModelGenerator absent(ModelSettings{"http://127.0.0.1:" + std::to_string(freePort) + "/v1/chat/completions", "", "",
                                        std::chrono::seconds(2)},
                          noPdf());
    const auto unreachable = absent.generate(kRequest);
    ASSERT_FALSE(unreachable.has_value());
    EXPECT_EQ(unreachable.error().status, 502);
    // Matches just the start of the wording, so the rest of the message can change without
    // breaking this test.
    EXPECT_NE(unreachable.error().message.find("Could not reach"), std::string::npos);
}

}  // namespace
