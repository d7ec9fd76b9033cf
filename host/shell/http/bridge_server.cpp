#include "bridge_server.hpp"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <deque>

#include <httplib.h>

#include "common/crypto.hpp"
#include "json_codec.hpp"
#include "large_buffer.hpp"

namespace kivora {

namespace {

constexpr auto kKeepAlive = std::chrono::seconds(15);
constexpr unsigned long long kMaxReserve = 512ull << 20;

void refuse(httplib::Response& res, int status, const std::string& message) {
    res.status = status;
    res.set_content(nlohmann::json{{"error", message}}.dump(), "application/json");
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
    // Replies are small and awaited: send them at once rather than after a delayed ACK.
    server_->set_tcp_nodelay(true);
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
        if (!hostAllowed(req.get_header_value("Host"))) {
            refuse(res, 403, "forbidden host");
            return Handled::Handled;
        }
        if (req.has_header("Origin") && !originAllowed(req.get_header_value("Origin"))) {
            refuse(res, 403, "forbidden origin");
            return Handled::Handled;
        }
        const bool bridged = req.path.starts_with("/ipc/") || req.path == "/events";
        if (bridged) {
            const std::string token =
                req.path == "/events" ? req.get_param_value("token") : req.get_header_value("X-Kivora-Token");
            if (!services::crypto::constantTimeEqual(token, token_)) {
                refuse(res, 403, "missing or wrong bridge token");
                return Handled::Handled;
            }
        }
        res.set_header("X-Content-Type-Options", "nosniff");
        res.set_header("Cache-Control", "no-store");
        return Handled::Unhandled;
    });

    // The body is read here rather than by the library so that a document of many
    // megabytes lands in one buffer prepared from Content-Length, without regrowth.
    server_->Post(R"(/ipc/([A-Za-z0-9_]+))", [this](const Request& req, Response& res,
                                                    const httplib::ContentReader& content) {
        std::string body;
        const auto length = std::strtoull(req.get_header_value("Content-Length").c_str(), nullptr, 10);
        reserveLarge(body, std::min<unsigned long long>(length, kMaxReserve));
        content([&body](const char* data, size_t size) {
            body.append(data, size);
            return true;
        });
        Json args = Json::object();
        if (!body.empty()) {
            auto parsed = parseJson(body);
            if (!parsed) return refuse(res, 400, "the arguments are not valid JSON");
            args = std::move(*parsed);
        }
        const std::string name = req.matches[1];
        if (!commands_.has(name)) return refuse(res, 404, "command " + name + " not found");
        auto result = commands_.call(name, std::move(args));
        if (!result) return refuse(res, 400, result.error());
        res.set_content(dumpJson(*result), "application/json");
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
        res.set_content(asset->body->data(), asset->body->size(), asset->mime);
    });
}

std::expected<int, std::string> BridgeServer::start(int port) {
    port_ = port == 0 ? server_->bind_to_any_port("127.0.0.1") : (server_->bind_to_port("127.0.0.1", port) ? port : -1);
    if (port_ <= 0) return std::unexpected("cannot listen on 127.0.0.1:" + std::to_string(port));
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
}

void BridgeServer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void BridgeServer::emit(const std::string& event, const nlohmann::json& payload) {
    const std::string frame = "data: " + nlohmann::json{{"event", event}, {"payload", payload}}.dump() + "\n\n";
    {
        std::lock_guard lock(mutex_);
        if (clients_.empty()) backlog_.push_back(frame);
        for (auto& client : clients_) client->queue.push_back(frame);
    }
    changed_.notify_all();
}

}  // namespace kivora
