// The in-process server: body limits, malformed input, the data folder, and a configured provider.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include "common/crypto.hpp"
#include "http_sign_up.hpp"
#include "services.hpp"

using namespace kivora::services;
using nlohmann::json;

namespace {

// Initialises the crypto library before drawing the random suffix. The suffix gives each call its
// own folder, so servers started by different tests do not share files. The caller must remove the
// folder.
std::filesystem::path tempDir() {
    crypto::initialise();
    auto dir = std::filesystem::temp_directory_path() / ("kivora-server-" + crypto::randomToken(6));
    std::filesystem::create_directories(dir);
    return dir;
}

// Sends the request bytes exactly as given, which lets a test announce a body and never send it.
// The answer comes from a single read of at most 512 bytes, so it may be only the start of the
// response: compare its beginning, not the whole. If connecting, sending or receiving fails, the
// result is an empty string.
std::string rawExchange(std::uint16_t port, const std::string& request) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string answer;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
        char buffer[512];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) answer.assign(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return answer;
}

// Plays the identity provider without any network. It puts the state into the consent address,
// where a test can read it back, and ignores the other arguments. Only the code "good" yields an
// identity.
class FakeGoogle : public OAuthProvider {
public:
    std::string name() const override { return "google"; }
    std::string authorizationUrl(const std::string& state, const std::string&, const std::string&) const override {
        return "https://accounts.example/consent?state=" + state;
    }
    std::expected<Identity, std::string> exchange(const std::string& code, const std::string&,
                                                  const std::string&) override {
        if (code != "good") return std::unexpected("bad code");
        // The address has capitals on purpose: the sign-in test expects the session to carry it in
        // lower case.
        return Identity{"g-123", "Grace@Example.com", true, {{"full_name", "Grace Hopper"}}};
    }
};

// Returns one card whatever count is asked for, with a front that shows what reached the
// generator: the notes themselves, or the length of the PDF string when there are no notes.
class FixedGenerator : public CardGenerator {
public:
    std::expected<json, Failure> generate(const json& request) override {
        // The fallback text is built even when notes are present; a request without a PDF then
        // simply counts 0. The cut below is at 40 bytes, which for text of two-byte characters is
        // 20 whole ones, so the card stays valid UTF-8.
        const std::string source =
            request.value("notes", "a PDF of " + std::to_string(request.value("pdf", "").size()));
        return json::array({{{"type", "basic"}, {"front", source.substr(0, 40)}, {"back", "b"}}});
    }
};

// Starts a fresh server in its own folder for each test, with the fake provider and generator
// plugged in, and talks to it through a real HTTP client. The latest mail lands in mail_, where
// the sign-up helper finds it.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = tempDir();
        Options options;
        options.dataDir = dir_;
        options.allowedOrigins = {"kivora-app://app"};
        options.oauthProviders = {std::make_shared<FakeGoogle>()};
        options.cardGenerator = std::make_shared<FixedGenerator>();
        options.onMail = [this](const OutboxMessage& m) { mail_ = m; };
        auto server = Server::start(std::move(options));
        // A failed assertion here skips the test body, but TearDown still runs and copes with an
        // empty server_.
        ASSERT_TRUE(server.has_value()) << server.error();
        server_ = std::move(*server);
        http_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    }
    // The server goes first because its database and secret live in the folder. It also has to go
    // before the members are destroyed: mail_ is destroyed ahead of server_, and the mail callback
    // writes to it.
    void TearDown() override {
        server_.reset();
        std::filesystem::remove_all(dir_);
    }
    httplib::Headers keyed() const { return {{"apikey", server_->publishableKey()}}; }

    json signedInUser() {
        return test_support::signUpOverHttp(*http_, server_->publishableKey(), "u@example.com", mail_);
    }

    std::filesystem::path dir_;
    std::unique_ptr<Server> server_;
    std::unique_ptr<httplib::Client> http_;
    OutboxMessage mail_;
};

TEST_F(ServerTest, KeepsItsFilesPrivateAndItsKeyAcrossRestarts) {
    struct stat info {};
    ASSERT_EQ(::stat((dir_ / "services-secret").c_str(), &info), 0);
    // The secret must be readable and writable by its owner and nobody else. For the database
    // below, the mask 0077 checks only that group and others have no rights.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((dir_ / "services.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0077, 0u);

    const std::string key = server_->publishableKey();
    // 46 characters are the 15 of the prefix plus 31 more.
    EXPECT_EQ(key.size(), 46u);
    EXPECT_TRUE(key.starts_with("sb_publishable_"));
    // Stops the first server before a second one opens the same folder. The folder is all that the
    // second is given from the first, so an equal key shows that the key survives a restart. The
    // second server ends with the test body, before TearDown deletes the folder.
    server_.reset();
    Options again;
    again.dataDir = dir_;
    auto restarted = Server::start(std::move(again));
    ASSERT_TRUE(restarted.has_value());
    EXPECT_EQ((*restarted)->publishableKey(), key);
}

TEST_F(ServerTest, RefusesOversizedAndMalformedBodies) {
    const auto big = http_->Post("/auth/v1/signup", keyed(), std::string(70 * 1024, ' '), "application/json");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    // Announcing a large body is enough: the answer comes before any of it is sent.
    const std::string head = "POST /auth/v1/signup HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(server_->port()) +
                             "\r\napikey: " + server_->publishableKey() +
                             "\r\nContent-Type: application/json\r\nContent-Length: 1048576\r\n\r\n";
    // The header promises 1,048,576 bytes and none follow. A server that waited for them would
    // leave the read hanging, since the socket has no timeout.
    EXPECT_TRUE(rawExchange(server_->port(), head).starts_with("HTTP/1.1 413")) << head;

    // Nesting past the bound is refused before any tree is built.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    // In turn: no body, cut-off JSON, an array and a string where an object is needed, fields of
    // the wrong type, bytes that are not UTF-8, and 100 nested arrays inside an otherwise
    // plausible object.
    for (const std::string& body :
         {std::string(""), std::string("{"), std::string("[]"), std::string("\"text\""),
          std::string(R"({"email": 5, "password": []})"), std::string("\xff\xfe"), R"({"email": )" + deep + "}"}) {
        const auto res = http_->Post("/auth/v1/token?grant_type=password", keyed(), body, "application/json");
        ASSERT_TRUE(res) << body;
        EXPECT_EQ(res->status, 400) << body;
        // Parsing without exceptions gives a discarded value for bad JSON, which is not an object,
        // so a malformed error body fails the check instead of throwing.
        EXPECT_TRUE(json::parse(res->body, nullptr, false).is_object()) << res->body;
    }
    EXPECT_EQ(http_->Get("/auth/v1/health", keyed())->status, 200);
}

TEST_F(ServerTest, GenerationTakesTheLargestValidRequestAndExplainsWhatIsTooLarge) {
    const json session = signedInUser();
    const httplib::Headers bearer = {{"Authorization", "Bearer " + session["access_token"].get<std::string>()}};
    const auto post = [&](const std::string& body) {
        return http_->Post("/api/generate-cards", bearer, body, "application/json");
    };

    // A 10 MB PDF in base64 reaches the generator.
    std::string pdf = "%PDF-1.4\n";
    // Growing the string keeps the PDF header at the front and fills the rest up to 10,485,760
    // bytes.
    pdf.resize(10 * 1024 * 1024, 'x');
    const auto largest =
        post(json{{"pdf", crypto::base64Encode(pdf)}, {"style", "mixed"}, {"count", 10}, {"deckName", "Deck"}}.dump());
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->status, 200) << largest->body.substr(0, 200);
    // The generator sees the PDF still in base64: 10,485,760 bytes make 3,495,254 groups of three,
    // the last one padded, and four characters for each group give 13,981,016.
    EXPECT_EQ(json::parse(largest->body)["cards"][0]["front"], "a PDF of 13981016");

    // Beyond the limit: 413 with a sentence the interface shows; the body is drained, so the connection goes on.
    for (const std::string& body :
         {std::string(15 * 1024 * 1024, ' '),
          json{{"notes", std::string(200'001, 'a')}, {"style", "mixed"}, {"count", 10}, {"deckName", "Deck"}}.dump()}) {
        const auto res = post(body);
        ASSERT_TRUE(res);
        const json answer = json::parse(res->body);
        EXPECT_TRUE(answer["error"].is_string()) << res->body;
        // The 15 MiB body is over the 14 MiB mark and gets 413. The notes body is only about 200
        // KB, so it passes the size check and is refused with 400 for its content.
        EXPECT_EQ(res->status, body.size() > 14 * 1024 * 1024 ? 413 : 400) << res->body;
    }
    EXPECT_EQ(
        json::parse(
            post(json{{"notes", std::string(200'001, 'a')}, {"style", "mixed"}, {"count", 10}, {"deckName", "Deck"}}
                     .dump())
                ->body)["error"],
        "Notes are too long. The limit is 200,000 characters.");
    // 200,000 characters of two bytes each are within the limit.
    std::string accented;
    // Builds 400,000 bytes from 200,000 characters. A limit that counted bytes would refuse this,
    // so the 200 below shows that characters are counted.
    for (int i = 0; i < 200'000; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(post(json{{"notes", accented}, {"style", "mixed"}, {"count", 1}, {"deckName", "Deck"}}.dump())->status,
              200);

    // Megabytes of brackets cost a scan, not a tree of millions of arrays.
    const auto nested = post(std::string(13 * 1024 * 1024, '['));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->status, 400);
    EXPECT_TRUE(json::parse(nested->body)["error"].is_string());
    EXPECT_EQ(http_->Get("/auth/v1/health", keyed())->status, 200);
}

TEST_F(ServerTest, SignUpRefusesAddressesWithControlCharacters) {
    // The explicit length of 15 keeps the zero byte inside the first address; without it the
    // string would end after "a". Serialising escapes the control characters below 0x20, so the
    // body is valid JSON and the address itself is what gets refused.
    for (const std::string& email : {std::string("a\0b@example.com", 15), std::string("a\x01@example.com"),
                                     std::string("esc\x1b@example.com"), std::string("del\x7f@example.com")}) {
        const auto res = http_->Post("/auth/v1/signup", keyed(),
                                     json{{"email", email}, {"password", "long enough"}}.dump(), "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << res->body;
        EXPECT_EQ(json::parse(res->body)["msg"], "Unable to validate email address: invalid format") << res->body;
    }
}

TEST_F(ServerTest, RecordsEachSuccessfulGeneration) {
    const json session = signedInUser();
    const std::string token = session["access_token"];
    const httplib::Headers bearer = {{"Authorization", "Bearer " + token}};
    // Asks for five cards while the generator makes one. The row read back must say 1, so
    // card_count records what was made, and generation_mode holds the requested style.
    const json request = {{"notes", "ATP"}, {"style", "simple"}, {"count", 5}, {"deckName", "Bio"}, {"deckId", "d1"}};
    const auto res = http_->Post("/api/generate-cards", bearer, request.dump(), "application/json");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(json::parse(res->body)["cards"].size(), 1u);

    httplib::Headers rest = keyed();
    rest.emplace("Authorization", "Bearer " + token);
    const auto rows = http_->Get("/rest/v1/ai_generations?select=deck_name,deck_id,card_count,generation_mode", rest);
    ASSERT_TRUE(rows);
    EXPECT_EQ(json::parse(rows->body),
              json::parse(R"([{"deck_name":"Bio","deck_id":"d1","card_count":1,"generation_mode":"simple"}])"));
}

TEST_F(ServerTest, ConfiguredProviderCompletesAPkceSignIn) {
    const std::string verifier(64, 'v');
    // The challenge is the base64url form of the verifier's SHA-256. The verifier itself is sent
    // only in the last step, where it proves that the same client began the sign-in.
    const std::string challenge = crypto::base64UrlEncode(crypto::sha256(verifier));
    const auto start = http_->Get(
        "/auth/v1/authorize?provider=google&redirect_to=kivora%3A%2F%2Fauth%2Fcallback"
        "&scopes=openid&code_challenge=" +
        challenge + "&code_challenge_method=s256");
    ASSERT_TRUE(start);
    ASSERT_EQ(start->status, 302);
    const std::string consent = start->get_header_value("Location");
    // The state is the last thing in the fake consent address, so everything after the six
    // characters of "state=" belongs to it.
    const std::string state = consent.substr(consent.find("state=") + 6);

    const auto back = http_->Get("/auth/v1/callback?state=" + state + "&code=good");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->status, 302);
    const std::string location = back->get_header_value("Location");
    ASSERT_TRUE(location.starts_with("kivora://auth/callback?code=")) << location;
    const std::string code = location.substr(location.find("code=") + 5);

    // The state is single-use: a second callback sends the browser back with an error.
    const auto again = http_->Get("/auth/v1/callback?state=" + state + "&code=good");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 302);
    EXPECT_TRUE(again->get_header_value("Location").starts_with("kivora://auth/callback?error=invalid_request"))
        << again->get_header_value("Location");

    // Runs after the refused second callback, so it also shows that the repeat does not spoil the
    // code issued by the first.
    const auto exchanged =
        http_->Post("/auth/v1/token?grant_type=pkce", keyed(),
                    json{{"auth_code", code}, {"code_verifier", verifier}}.dump(), "application/json");
    ASSERT_TRUE(exchanged);
    ASSERT_EQ(exchanged->status, 200) << exchanged->body;
    const json session = json::parse(exchanged->body);
    EXPECT_EQ(session["user"]["email"], "grace@example.com");
    EXPECT_EQ(session["user"]["app_metadata"]["provider"], "google");
    EXPECT_EQ(session["user"]["user_metadata"]["full_name"], "Grace Hopper");
}

}  // namespace

// Stands outside the fixture because the fixture always sets a generator, and here none may be
// set. The mail variable is declared before the server, so it outlives the callback that writes to
// it.
TEST(DefaultGenerator, MakesCardsOfflineWhenNoModelIsConfigured) {
    const auto dir = tempDir();
    Options options;
    options.dataDir = dir;
    OutboxMessage mail;
    options.onMail = [&](const OutboxMessage& m) { mail = m; };
    auto server = Server::start(std::move(options));
    ASSERT_TRUE(server.has_value()) << server.error();
    httplib::Client http("127.0.0.1", (*server)->port());
    const json session = test_support::signUpOverHttp(http, (*server)->publishableKey(), "o@example.com", mail);
    const httplib::Headers bearer = {{"Authorization", "Bearer " + session["access_token"].get<std::string>()}};

    const std::string notes =
        "- Osmosis: the movement of water across a membrane\n- Diffusion: the spreading of particles\n"
        "- Mitosis: division of the nucleus\n- Meiosis: division that halves the chromosomes\n";
    const auto made = http.Post("/api/generate-cards", bearer,
                                json{{"notes", notes}, {"style", "quiz"}, {"count", 3}, {"deckName", "Cells"}}.dump(),
                                "application/json");
    ASSERT_TRUE(made);
    ASSERT_EQ(made->status, 200) << made->body;
    const json cards = json::parse(made->body)["cards"];
    EXPECT_EQ(cards.size(), 3u);
    // The quiz style may give only these two card types. The notes hold four definitions, so the
    // three cards asked for are a cap and not all that could be made.
    for (const json& card : cards) EXPECT_TRUE(card["type"] == "mc" || card["type"] == "tf") << card.dump();

    // Prose with nothing to learn from is answered with 422 and advice, not with an empty list of
    // cards.
    const auto nothing = http.Post("/api/generate-cards", bearer,
                                   json{{"notes", "We had a lovely walk and talked for hours."},
                                        {"style", "mixed"},
                                        {"count", 10},
                                        {"deckName", "x"}}
                                       .dump(),
                                   "application/json");
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->status, 422);
    EXPECT_NE(json::parse(nothing->body)["error"].get<std::string>().find("Kivora works best with study notes"),
              std::string::npos);
    // The arrow reaches through the result to the pointer inside it, so this destroys the server
    // before its folder is deleted.
    server->reset();
    std::filesystem::remove_all(dir);
}
