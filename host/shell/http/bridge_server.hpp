#pragma once
// Browser mode: the interface, its commands and its events over loopback HTTP.
//   GET  /...                 the embedded interface
//   POST /ipc/<command>       JSON arguments in (application/json), or the command's
//                             text argument as the whole body (text/plain) or its
//                             byte argument (application/octet-stream), with any
//                             other arguments as JSON in the query's `args`;
//                             JSON result out, or a text result as the whole body
//                             (text/plain); non-2xx: {"error"}
//   GET  /events?token=...    server-sent events, `data: {"event","payload"}`
// Only 127.0.0.1 listens. Every request must name this server in Host (and in
// Origin when sent); commands and events also need the per-run token. Nothing is
// compressed.

#include <condition_variable>
#include <expected>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app_assets.hpp"
#include "dispatcher.hpp"

namespace httplib {
class Server;
}

namespace kivora {

class BridgeServer {
public:
    BridgeServer(std::string token, AppAssets& assets, CommandDispatcher& commands);
    BridgeServer(const BridgeServer&) = delete;
    BridgeServer& operator=(const BridgeServer&) = delete;
    ~BridgeServer();

    // Binds 127.0.0.1:port (0: any free port) and serves on a thread; returns the port.
    std::expected<int, std::string> start(int port);
    // Stops serving once the replies of commands that already ran are written (at most 2 s).
    void stop();
    int port() const { return port_; }

    // Sends an event to every connected page; waits while none is connected.
    void emit(const std::string& event, const nlohmann::json& payload);

    // Exposed for tests: does the request come from our own page?
    bool hostAllowed(const std::string& host) const;
    bool originAllowed(const std::string& origin) const;

private:
    struct Client;
    void routes();
    // Counts a command reply in progress until the returned value is released.
    std::shared_ptr<const void> holdReply();

    std::string token_;
    AppAssets& assets_;
    CommandDispatcher& commands_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::list<std::shared_ptr<Client>> clients_;
    std::list<std::string> backlog_;  // events sent while no page listened
    bool stopping_ = false;
    int replying_ = 0;
};

// A random token for one run, 64 hex digits.
std::string randomToken();

}  // namespace kivora
