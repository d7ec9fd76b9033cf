// Kivora's local services: the account service (a Supabase-compatible subset of /auth/v1 and
// /rest/v1) and the backend API (/api), served together on one loopback address.
//
// The host starts them in-process when the build's account address is "local":
//
//   kivora::services::Options options;
//   options.dataDir = dataFolder;
//   options.allowedOrigins = {"kivora-app://app"};
//   options.onMail = [](const kivora::services::OutboxMessage& m) { notify(m.subject, m.body); };
//   auto server = kivora::services::Server::start(std::move(options));
//   if (!server) log(server.error());
//   // hand (*server)->url() and (*server)->publishableKey() to the interface;
//   // later, in browser mode: (*server)->addAllowedOrigin("http://127.0.0.1:" + bridgePort);
//
// Destroying the Server stops it and waits for its threads.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kivora::services {

// A message the service would e-mail. It is also written to `<dataDir>/outbox/<file>`.
struct OutboxMessage {
    std::string recipient;
    std::string subject;
    std::string body;
    std::string kind;    // "signup-code" or "recovery-link"
    std::string secret;  // the code or the link the message carries
    std::filesystem::path file;
};

// Generates cards for /api/generate-cards. `request` is the validated request body. What it returns passes
// through one normaliser before it reaches the interface.
class CardGenerator {
public:
    struct Failure {
        int status;           // HTTP status to answer with
        std::string message;  // shown to the user as the `error` field
    };
    virtual ~CardGenerator() = default;
    virtual std::expected<nlohmann::json, Failure> generate(const nlohmann::json& request) = 0;  // array of cards
};

// An external sign-in provider (for example Google) configured for the account service.
class OAuthProvider {
public:
    struct Identity {
        std::string subject;  // the provider's stable user id
        std::string email;
        bool emailVerified = false;
        nlohmann::json metadata = nlohmann::json::object();  // full_name, name, avatar_url ...
    };
    virtual ~OAuthProvider() = default;
    virtual std::string name() const = 0;  // "google"
    // Address of the provider's consent page; it returns to `callbackUrl` with `state` and `code`.
    virtual std::string authorizationUrl(const std::string& state, const std::string& scopes,
                                         const std::string& callbackUrl) const = 0;
    // Redeems the `code` that came back with `state`; the error text is shown to the user.
    virtual std::expected<Identity, std::string> exchange(const std::string& code, const std::string& state,
                                                          const std::string& callbackUrl) = 0;
};

struct Options {
    std::filesystem::path dataDir;            // holds services.db, the signing secret, services.json and outbox/
    std::uint16_t port = 0;                   // 0: any free port
    std::string publishableKey;               // empty: keep the one from services.json, or generate one
    std::vector<std::string> allowedOrigins;  // CORS origins, e.g. "kivora-app://app"
    std::vector<std::string> allowedRedirects = {"kivora://auth/callback"};  // first one is the default
    std::chrono::seconds accessTokenLifetime{3600};
    int signInFailuresPerEmail = 10;    // within signInFailureWindow, then 429
    int signInFailuresPerAddress = 30;  // per client address
    std::chrono::seconds signInFailureWindow{15 * 60};
    std::function<void(const OutboxMessage&)> onMail;  // empty: printed to stderr
    // Empty: the model named in services.json or the KIVORA_MODEL_* variables, else the offline generator.
    std::shared_ptr<CardGenerator> cardGenerator;
    std::vector<std::shared_ptr<OAuthProvider>> oauthProviders;
};

class Server {
public:
    static std::expected<std::unique_ptr<Server>, std::string> start(Options options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    std::string url() const;  // "http://127.0.0.1:PORT"; also the backend's base address
    std::uint16_t port() const;
    std::string publishableKey() const;
    void addAllowedOrigin(std::string origin);

    struct Impl;
    explicit Server(std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kivora::services
