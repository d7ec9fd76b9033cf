/*
 * Runs the account, table and card-generation services on one loopback HTTP server. Server::start
 * loads or creates the secret and the publishable key, opens the database, binds the port, builds
 * the services and registers their routes before it starts the listening thread. Requests pass
 * through screen first, which either answers them or lets them go on to the routes. The list of
 * allowed origins can change while the server runs, so a mutex guards it. Destroying the Server
 * stops the listener and joins its thread.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "account/auth_routes.hpp"
#include "account/auth_service.hpp"
#include "account/outbox.hpp"
#include "account/table_routes.hpp"
#include "backend/backend_routes.hpp"
#include "backend/default_generator.hpp"
#include "backend/generation_request.hpp"
#include "backend/model/model_settings.hpp"
#include "backend/pdf_text.hpp"
#include "common/crypto.hpp"
#include "common/database.hpp"
#include "common/http.hpp"
#include "common/memory_release.hpp"
#include "services.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

constexpr std::size_t kDefaultBodyLimit = 64 * 1024;
constexpr std::size_t kGenerationBodyLimit = kMaxGenerationBodyBytes;
constexpr const char* kAllowHeaders =
    "apikey, authorization, x-client-info, x-supabase-api-version, content-type, accept-profile, content-profile, "
    "prefer, x-retry-count";
constexpr const char* kPublishablePrefix = "sb_publishable_";

std::size_t bodyLimit(const std::string& path) {
    return path == "/api/generate-cards" ? kGenerationBodyLimit : kDefaultBodyLimit;
}

// The prefix has 15 characters, so a valid key has 15 + 31 = 46. The length test comes first,
// which keeps begin() + 15 within the string.
bool validPublishableKey(const std::string& key) {
    if (key.size() != 46 || !key.starts_with(kPublishablePrefix)) return false;
    return std::all_of(key.begin() + 15, key.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

// The HMAC secret: 32 random bytes kept hex-encoded in a file only the owner can read.
std::expected<std::string, std::string> loadOrCreateSecret(const std::filesystem::path& file) {
    // O_EXCL lets the open succeed only when the file does not exist yet, so an existing secret is
    // never overwritten. A new secret is read back below like an old one, and both pass the same
    // length check.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        const auto bytes = crypto::randomBytes(32);
        const std::string text =
            crypto::hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
        ::close(fd);
        if (!ok) return std::unexpected("cannot write " + file.string());
    }
    ::chmod(file.c_str(), 0600);
    std::ifstream in(file);
    std::string text;
    in >> text;
    // 32 bytes give 64 hex digits, so another length means an empty, cut or edited file. A
    // replacement secret would make tokens signed with the old one fail to verify.
    if (text.size() != 64) return std::unexpected(file.string() + " is damaged; remove it to create a new secret");
    return text;
}

// services.json: the address and key of the running services, and settings the user adds (the model).
json readServicesFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    // The false argument turns parse exceptions off: a missing or malformed file gives a discarded
    // value, which is not an object, so the caller gets an empty object.
    json stored = json::parse(in, nullptr, false);
    return stored.is_object() ? stored : json::object();
}

// Rewrites the file with the current address and key, keeping every other member. Only the owner may read
// it, as it may hold the model's key.
void writeServicesFile(const std::filesystem::path& file, json contents, const std::string& url,
                       const std::string& key) {
    contents["url"] = url;
    contents["publishableKey"] = key;
    // The text goes to a temporary file in the same folder that is then renamed over the old one,
    // so a reader finds the old contents or the new, not half of a write. A short write throws
    // before the rename.
    const auto temporary = std::filesystem::path(file).concat(".tmp");
    // Mode 0600 applies only when open creates the file; the fchmod below covers a leftover
    // temporary file with wider permissions.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + temporary.string());
    const std::string text = contents.dump(2) + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::fchmod(fd, 0600);
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write " + temporary.string());
    std::filesystem::rename(temporary, file);
}

void sendTooLarge(const httplib::Request& req, httplib::Response& res) {
    // The interface shows a backend failure's `error`; the account client reads `message`.
    if (req.path.starts_with("/api/")) {
        http::sendJson(res, 413, {{"error", kGenerationTooLarge}});
    } else {
        http::sendJson(res, 413, {{"code", "request_too_large"}, {"message", "Request body is too large"}});
    }
}

}  // namespace

// Members are destroyed in reverse order: the HTTP server with its route handlers goes before the
// services they use, and those before the outbox and database they were built on. Keep this order
// when adding members.
struct Server::Impl {
    Options options;
    std::string key;
    std::string baseUrl;
    std::uint16_t port = 0;
    std::unique_ptr<Database> db;
    std::unique_ptr<Outbox> outbox;
    std::unique_ptr<AuthService> auth;
    std::unique_ptr<TableStore> tables;
    httplib::Server http;
    std::thread thread;
    mutable std::mutex originsMutex;
    std::vector<std::string> origins;

    bool originAllowed(const std::string& origin) const {
        std::scoped_lock lock(originsMutex);
        return std::find(origins.begin(), origins.end(), origin) != origins.end();
    }

    bool hostAllowed(const std::string& host) const {
        const std::string suffix = ":" + std::to_string(port);
        return host == "127.0.0.1" + suffix || host == "localhost" + suffix;
    }

    // Runs before any body is read: origin and host checks, CORS, preflight, body size, API key.
    httplib::Server::HandlerResponse screen(const httplib::Request& req, httplib::Response& res) const {
        using enum httplib::Server::HandlerResponse;
        if (!hostAllowed(req.get_header_value("Host"))) {
            http::sendJson(res, 421, {{"message", "Unknown host"}});
            return Handled;
        }
        const bool auth = req.path.starts_with("/auth/v1/");
        if (req.has_header("Origin")) {
            const std::string origin = req.get_header_value("Origin");
            if (!originAllowed(origin)) {
                http::sendJson(res, 403, {{"message", "Origin not allowed"}});
                return Handled;
            }
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            res.set_header("Access-Control-Expose-Headers", "X-Supabase-Api-Version, Content-Range");
        }
        if (auth) res.set_header(http::kApiVersionHeader, http::kApiVersion);
        // Preflights are answered before the key check because browsers send them without the
        // apikey value; the origin has been checked by now.
        if (req.method == "OPTIONS") {
            res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
            res.set_header("Access-Control-Allow-Headers", kAllowHeaders);
            res.set_header("Access-Control-Max-Age", "600");
            res.status = 204;
            return Handled;
        }
        // Only generation takes large bodies, and its route reads (or drains) every body itself; elsewhere a body
        // must announce its length so it can be refused unread.
        const bool smallBody = bodyLimit(req.path) == kDefaultBodyLimit;
        if (req.has_header("Transfer-Encoding") && smallBody) {
            http::sendJson(res, 411, {{"code", "length_required"}, {"message", "Content-Length is required"}});
            return Handled;
        }
        if (req.has_header("Content-Length") && smallBody) {
            const std::string length = req.get_header_value("Content-Length");
            // At most 12 digits cannot overflow stoull, and the leading 0 lets an empty header
            // parse as 0 instead of throwing. The limit is inclusive: 65536 passes and 65537 is
            // refused.
            if (length.size() > 12 || std::stoull("0" + length) > bodyLimit(req.path)) {
                sendTooLarge(req, res);
                return Handled;
            }
        }
        // Browsers open these addresses by following a link or a redirect, which cannot carry an
        // apikey header, so they skip the key check. Other methods on the same paths still need
        // the key.
        const bool navigation =
            req.method == "GET" &&
            (req.path == "/auth/v1/authorize" || req.path == "/auth/v1/verify" || req.path == "/auth/v1/callback");
        if ((auth || req.path.starts_with("/rest/v1/")) && !navigation) {
            std::string apikey = req.get_header_value("apikey");
            if (apikey.empty()) apikey = req.get_param_value("apikey");
            if (apikey.empty()) {
                http::sendJson(res, 401,
                               {{"message", "No API key found in request"},
                                {"hint", "No `apikey` request header or url param was found."}});
                return Handled;
            }
            // An ordinary comparison may stop at the first differing byte, so its timing could
            // tell how much of the key was right.
            if (!crypto::constantTimeEqual(apikey, key)) {
                http::sendJson(res, 401,
                               {{"message", "Invalid API key"},
                                {"hint", "Double check your Supabase `anon` or `service_role` API key."}});
                return Handled;
            }
        }
        return Unhandled;
    }
};

std::expected<std::unique_ptr<Server>, std::string> Server::start(Options options) {
    try {
        crypto::initialise();
        auto impl = std::make_unique<Impl>();
        const auto dir = options.dataDir;
        if (dir.empty()) return std::unexpected("no data folder given");
        std::filesystem::create_directories(dir);

        const auto secret = loadOrCreateSecret(dir / "services-secret");
        if (!secret) return std::unexpected(secret.error());

        json servicesFile = readServicesFile(dir / "services.json");
        impl->key = options.publishableKey;
        // The caller's key wins over the stored one. If the chosen key is missing or malformed, a
        // new one is made, its random part cut to 31 characters to fit validPublishableKey, and
        // stored further down so that later starts reuse it.
        if (impl->key.empty()) impl->key = http::stringField(servicesFile, "publishableKey");
        if (!validPublishableKey(impl->key)) impl->key = kPublishablePrefix + crypto::randomToken(24).substr(0, 31);

        auto db = Database::open(dir / "services.db");
        if (!db) return std::unexpected(db.error());
        impl->db = std::move(*db);
        impl->outbox = std::make_unique<Outbox>(dir / "outbox", options.onMail);

        auto& http = impl->http;
        impl->port = options.port;
        // Port 0 lets the system choose a free port, whose number is known only after binding.
        // Binding therefore comes before baseUrl and the AuthSettings that carry it, and
        // hostAllowed compares with this final number.
        if (options.port == 0) {
            const int port = http.bind_to_any_port("127.0.0.1");
            if (port <= 0) return std::unexpected("cannot bind a loopback port");
            impl->port = static_cast<std::uint16_t>(port);
        } else if (!http.bind_to_port("127.0.0.1", options.port)) {
            return std::unexpected("cannot bind 127.0.0.1:" + std::to_string(options.port));
        }
        impl->baseUrl = "http://127.0.0.1:" + std::to_string(impl->port);
        impl->origins = options.allowedOrigins;

        impl->auth = std::make_unique<AuthService>(*impl->db, *impl->outbox,
                                                   AuthSettings{.baseUrl = impl->baseUrl,
                                                                .jwtSecret = *secret,
                                                                .accessTokenLifetime = options.accessTokenLifetime,
                                                                .allowedRedirects = options.allowedRedirects,
                                                                .failuresPerEmail = options.signInFailuresPerEmail,
                                                                .failuresPerAddress = options.signInFailuresPerAddress,
                                                                .failureWindow = options.signInFailureWindow},
                                                   options.oauthProviders);

        impl->tables = std::make_unique<TableStore>(*impl->db);

        releaseLargeBlocksEagerly();
        // The handlers and the thread keep this raw pointer. It stays valid when impl moves into
        // the Server, since moving a unique_ptr leaves the object at its address.
        Impl* self = impl.get();
        // This limit holds for the whole HTTP server, so it is set for generation; screen enforces
        // the smaller one for other paths.
        http.set_payload_max_length(kGenerationBodyLimit);
        http.set_read_timeout(10, 0);
        http.set_write_timeout(10, 0);
        http.set_pre_routing_handler(
            [self](const httplib::Request& req, httplib::Response& res) { return self->screen(req, res); });
        http.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
            http::sendJson(res, 500,
                           {{"code", "unexpected_failure"},
                            {"message", "Unexpected failure, please check server logs for more information"}});
        });
        http.set_error_handler(
            httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
                // Errors that screen or a route has already given a body keep it; only bare error
                // statuses get one of the JSON bodies below.
                if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
                if (res.status == 413) {
                    sendTooLarge(req, res);
                } else if (res.status == 404) {
                    http::sendJson(res, 404, {{"code", "not_found"}, {"message", "Not found"}});
                } else if (res.status >= 400) {
                    http::sendJson(res, res.status, {{"code", "bad_request"}, {"message", "Bad request"}});
                }
                return httplib::Server::HandlerResponse::Handled;
            }));

        registerAuthRoutes(http, *impl->auth);
        registerTableRoutes(http, *impl->auth, *impl->tables, impl->key);
        // The model settings come from servicesFile, so this must run before that object is moved
        // into writeServicesFile.
        if (!options.cardGenerator)
            options.cardGenerator = defaultCardGenerator(modelSettings(servicesFile, processEnvironment()), pdfText);
        registerBackendRoutes(http, *impl->auth, *impl->tables, options.cardGenerator);

        // Comes after binding, so a start that fails on a busy port does not overwrite the address
        // of services already running from this folder.
        writeServicesFile(dir / "services.json", std::move(servicesFile), impl->baseUrl, impl->key);
        impl->options = std::move(options);
        // listen_after_bind blocks, so it gets its own thread. The wait below holds start back
        // until the server runs, so that stop() in the destructor meets a running server.
        impl->thread = std::thread([self] { self->http.listen_after_bind(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return std::make_unique<Server>(std::move(impl));
    } catch (const std::exception& e) {
        return std::unexpected(std::string("local services could not start: ") + e.what());
    }
}

Server::Server(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Server::~Server() {
    // stop makes listen_after_bind return; joining first would wait forever. The join must finish
    // before impl_ is destroyed, as the thread still uses it.
    impl_->http.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string Server::url() const { return impl_->baseUrl; }
std::uint16_t Server::port() const { return impl_->port; }
std::string Server::publishableKey() const { return impl_->key; }

// Takes the same lock as originAllowed, so it can be called while requests are being served. An
// origin already listed is not added again.
void Server::addAllowedOrigin(std::string origin) {
    std::scoped_lock lock(impl_->originsMutex);
    if (std::find(impl_->origins.begin(), impl_->origins.end(), origin) == impl_->origins.end())
        impl_->origins.push_back(std::move(origin));
}

}  // namespace kivora::services
