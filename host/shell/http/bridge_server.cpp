#include "bridge_server.hpp"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <future>

#include <httplib.h>

#include "common/crypto.hpp"
#include "json_codec.hpp"
#include "large_buffer.hpp"
#include "utf8.hpp"

namespace kivora {

namespace {

constexpr auto kKeepAlive = std::chrono::seconds(15);
constexpr auto kReplyGrace = std::chrono::seconds(2);
constexpr const char* kJsonType = "application/json";
constexpr const char* kTextType = "text/plain; charset=utf-8";
const std::string kTooLarge = "the request body is larger than " + std::to_string(kMaxBodyBytes >> 20) + " MiB";

// Whether the connection stays open after a reply. A request refused before its
// body was read must end its connection: the library would otherwise read the
// unread body as the next request, line by line into memory without bound.
enum class Connection { keep, close };

// Every reply goes out through here, uncompressed: loopback gains nothing from
// compression, and the library compresses any body given to set_content whenever
// the client accepts it (Brotli at its slowest setting: seconds for a document).
// A body handed over through a provider of known length is sent as it is, and
// without being copied once more.
// `hold` lives until the reply has been written.
void reply(httplib::Response& res, int status, std::shared_ptr<const std::string> body, const char* type,
           Connection connection = Connection::keep, std::shared_ptr<const void> hold = nullptr) {
    res.status = status;
    if (body->empty()) {
        res.set_content("", type);  // an empty body is never compressed
        return;
    }
    const bool close = connection == Connection::close;
    if (close) res.set_header("Connection", "close");
    const size_t length = body->size();
    res.set_content_provider(length, type,
                             [body = std::move(body), close, hold = std::move(hold)](size_t offset, size_t size,
                                                                                     httplib::DataSink& sink) {
                                 // Having written the whole reply, a provider that reports failure makes the
                                 // library close the connection at once: the client still reads the reply.
                                 return sink.write(body->data() + offset, size) && !close;
                             });
}

void refuse(httplib::Response& res, int status, const std::string& message, Connection connection = Connection::keep,
            std::shared_ptr<const void> hold = nullptr) {
    reply(res, status, std::make_shared<const std::string>(nlohmann::json{{"error", message}}.dump()), kJsonType,
          connection, std::move(hold));
}

// The media type of a Content-Type value, in lower case and without parameters.
std::string mediaType(const std::string& contentType) {
    std::string type = contentType.substr(0, contentType.find(';'));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type;
}

}  // namespace

struct BridgeServer::Client {
    // SSE frames not yet written; the first one opens the stream at once, so the
    // page sees it connected without waiting for an event or a keep-alive.
    std::deque<std::string> queue{": connected\n\n"};
};

std::string randomToken() {
    services::crypto::initialise();
    const services::crypto::Bytes bytes = services::crypto::randomBytes(32);
    return services::crypto::hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

BridgeServer::BridgeServer(std::string token, AppAssets& assets, CommandDispatcher& commands)
    : token_(std::move(token)), assets_(assets), commands_(commands), server_(std::make_unique<httplib::Server>()) {
    // Replies are awaited: send their last segment at once rather than after a delayed ACK.
    server_->set_tcp_nodelay(true);
    // Stopping waits for idle kept-alive connections to time out: keep that short,
    // so that closing and restarting are not held up by the page's idle connections.
    server_->set_keep_alive_timeout(1);
    routes();
}

BridgeServer::~BridgeServer() { stop(); }

bool BridgeServer::hostAllowed(const std::string& host) const {
    const std::string port = std::to_string(port_);
    return host == "127.0.0.1:" + port || host == "localhost:" + port;
}

bool BridgeServer::originAllowed(const std::string& origin) const {
    const std::string port = std::to_string(port_);
    return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
}

void BridgeServer::routes() {
    using httplib::Request;
    using httplib::Response;
    using Handled = httplib::Server::HandlerResponse;

    // Every request, before any route: refuse what does not come from our own page.
    server_->set_pre_routing_handler([this](const Request& req, Response& res) {
        // Refused before any body is read, so the connection ends with the refusal.
        if (!hostAllowed(req.get_header_value("Host"))) {
            refuse(res, 403, "forbidden host", Connection::close);
            return Handled::Handled;
        }
        if (req.has_header("Origin") && !originAllowed(req.get_header_value("Origin"))) {
            refuse(res, 403, "forbidden origin", Connection::close);
            return Handled::Handled;
        }
        const bool bridged = req.path.starts_with("/ipc/") || req.path == "/events";
        if (bridged) {
            const std::string token =
                req.path == "/events" ? req.get_param_value("token") : req.get_header_value("X-Kivora-Token");
            if (!services::crypto::constantTimeEqual(token, token_)) {
                refuse(res, 403, "missing or wrong bridge token", Connection::close);
                return Handled::Handled;
            }
        }
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Cache-Control", "no-store");
        return Handled::Unhandled;
    });

    // A JSON body holds the named arguments. A text/plain body is the command's
    // text argument itself (the data file's document), taken as it arrived; an
    // application/octet-stream body is its byte argument (a file's content). The
    // body is read here rather than by the library so that it lands in one buffer
    // prepared from Content-Length, and so that a body cut short runs nothing.
    server_->Post(
        R"(/ipc/([A-Za-z0-9_]+))", [this](const Request& req, Response& res, const httplib::ContentReader& content) {
            const bool declared = req.has_header("Content-Length");
            const auto length = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
            if (length > kMaxBodyBytes) return refuse(res, 413, kTooLarge, Connection::close);
            // A request with neither a length nor chunks has no body; the library would
            // otherwise wait for the connection to close.
            const bool chunked = req.get_header_value("Transfer-Encoding").find("chunked") != std::string::npos;
            std::string body;
            reserveLarge(body, length);
            bool tooLarge = false;
            const bool complete = !(declared || chunked) || content([&body, &tooLarge](const char* data, size_t size) {
                tooLarge = body.size() + size > kMaxBodyBytes;
                if (!tooLarge) body.append(data, size);
                return !tooLarge;
            });
            if (tooLarge) return refuse(res, 413, kTooLarge, Connection::close);
            if (!complete || (declared && body.size() != length))
                return refuse(res, 400, "the request body ended before its announced length", Connection::close);

            const std::string name = req.matches[1];
            const NamedCommand* command = commands_.find(name);
            if (!command) return refuse(res, 404, "command " + name + " not found");
            Json args = Json::object();
            const std::string media = mediaType(req.get_header_value("Content-Type"));
            if (media == "text/plain" || media == "application/octet-stream") {
                if (command->textArgument.empty()) return refuse(res, 415, name + " takes its arguments as JSON");
                if (media == "application/octet-stream" && !command->binaryBody)
                    return refuse(res, 415, name + " takes text, not bytes");
                if (!command->binaryBody && !isValidUtf8(body)) return refuse(res, 400, "the text is not valid UTF-8");
                // The other named arguments, if any, travel as JSON in the query.
                if (req.has_param("args")) {
                    auto parsed = parseJson(req.get_param_value("args"));
                    if (!parsed || !parsed->is_object()) return refuse(res, 400, "the arguments are not a JSON object");
                    args = std::move(*parsed);
                }
                args[command->textArgument] = std::move(body);
            } else if (!body.empty()) {
                auto parsed = parseJson(body);
                if (!parsed) return refuse(res, 400, "the arguments are not valid JSON");
                args = std::move(*parsed);
            }

            // From here until its reply is written the request holds back stop(): a
            // command that ends the session (restart_app) still gets its answer out.
            auto hold = holdReply();
            std::promise<EncodedResult> promise;
            auto future = promise.get_future();
            commands_.dispatchReply(name, std::move(args),
                                    [&promise](EncodedResult result) { promise.set_value(std::move(result)); });
            auto result = future.get();
            if (!result) return refuse(res, 400, result.error(), Connection::keep, std::move(hold));
            const bool text = result->kind == EncodedReply::Kind::text;
            reply(res, 200, std::make_shared<const std::string>(std::move(result->body)), text ? kTextType : kJsonType,
                  Connection::keep, std::move(hold));
        });

    server_->Get("/events", [this](const Request&, Response& res) {
        auto client = std::make_shared<Client>();
        {
            std::lock_guard lock(mutex_);
            client->queue.insert(client->queue.end(), backlog_.begin(), backlog_.end());
            backlog_.clear();
            clients_.push_back(client);
        }
        res.set_header("Cache-Control", "no-cache");
        res.set_chunked_content_provider(
            "text/event-stream",
            [this, client](size_t, httplib::DataSink& sink) {
                std::unique_lock lock(mutex_);
                changed_.wait_for(lock, kKeepAlive, [&] { return stopping_ || !client->queue.empty(); });
                if (stopping_) return false;
                std::deque<std::string> sending;
                sending.swap(client->queue);
                std::string frames = sending.empty() ? ": keep-alive\n\n" : "";
                for (const auto& frame : sending) frames += frame;
                lock.unlock();
                if (sink.write(frames.data(), frames.size())) return true;
                // The page went away before these reached it: keep them, in order, so
                // that they move on to the next page that connects.
                lock.lock();
                client->queue.insert(client->queue.begin(), std::make_move_iterator(sending.begin()),
                                     std::make_move_iterator(sending.end()));
                return false;
            },
            [this, client](bool) {
                std::lock_guard lock(mutex_);
                // Events the page never got wait for the next one that connects.
                for (auto& frame : client->queue)
                    if (frame.starts_with("data:")) backlog_.push_back(std::move(frame));
                clients_.remove(client);
            });
    });

    server_->Get(R"(/.*)", [this](const Request& req, Response& res) {
        auto asset = assets_.get(req.path);
        if (!asset) return refuse(res, 404, "not found");
        for (const auto& header : assets_.headersFor(*asset))
            if (header.name != "Content-Type") res.set_header(header.name, header.value);
        if (req.path.starts_with("/assets/")) res.set_header("Cache-Control", "public, max-age=31536000, immutable");
        reply(res, 200, asset->body, asset->mime.c_str());
    });
}

std::expected<int, std::string> BridgeServer::start(int port) {
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) return std::unexpected("cannot listen on 127.0.0.1:" + std::to_string(port));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

std::shared_ptr<const void> BridgeServer::holdReply() {
    std::lock_guard lock(mutex_);
    ++replying_;
    return std::shared_ptr<const void>(nullptr, [this](const void*) {
        {
            std::lock_guard released(mutex_);
            --replying_;
        }
        changed_.notify_all();
    });
}

void BridgeServer::stop() {
    {
        std::unique_lock lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
        // The library stops writing replies once it stops; let those of commands that ran go out first.
        changed_.wait_for(lock, kReplyGrace, [this] { return replying_ == 0; });
    }
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void BridgeServer::emit(const std::string& event, const nlohmann::json& payload) {
    const std::string frame = "data: " + dumpJson(nlohmann::json{{"event", event}, {"payload", payload}}) + "\n\n";
    {
        std::lock_guard lock(mutex_);
        if (clients_.empty()) backlog_.push_back(frame);
        for (auto& client : clients_) client->queue.push_back(frame);
    }
    changed_.notify_all();
}

}  // namespace kivora
