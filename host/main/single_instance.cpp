/*
 * Makes the first launch for a socket path the running instance and passes later launches to it.
 * claim() takes a file lock and tries to connect; it then either sends the launch as JSON and
 * waits for "ok\n", or binds the socket and returns an object whose thread runs serve(). Messages
 * have no length prefix, so the end of the stream marks the end of a message in both directions.
 * The destructor wakes serve() through an eventfd, joins the thread and then removes the socket
 * file.
 */
#include "single_instance.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <optional>
#include <sstream>

namespace kivora {

namespace fs = std::filesystem;

namespace {

// A message of exactly 1 MiB is accepted; one byte more is refused.
constexpr size_t kMaxMessage = 1 << 20;
// Limits each wait for readiness, not the whole exchange, so a peer that keeps sending may take
// longer in total.
constexpr int kTimeoutMs = 5000;

// Shortens a folder path to 16 hex digits for a file name. The result must stay the same between
// builds, or their launches would look for different sockets.
std::string fingerprint(const std::string& text) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
    std::ostringstream out;
    out << std::hex << std::setw(16) << std::setfill('0') << hash;
    return out.str();
}

// Strictly less, because the closing zero byte needs room too: Linux has 108 bytes in sun_path, so
// 107 characters fit.
bool fits(const fs::path& path) { return path.string().size() < sizeof(sockaddr_un{}.sun_path); }

std::optional<sockaddr_un> addressOf(const fs::path& path) {
    if (!fits(path)) return std::nullopt;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

// Also true on an error or hang-up, which poll reports unasked; the send or recv that follows then
// shows what happened.
bool waitFor(int fd, short events) {
    pollfd entry{fd, events, 0};
    int ready;
    do ready = ::poll(&entry, 1, kTimeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0;
}

bool sendAll(int fd, const std::string& text) {
    size_t sent = 0;
    while (sent < text.size()) {
        if (!waitFor(fd, POLLOUT)) return false;
        // Without MSG_NOSIGNAL, writing to a peer that has gone would raise SIGPIPE, which by
        // default ends the process.
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads until the peer shuts down its side (or the limit or a timeout).
std::optional<std::string> receiveAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        if (!waitFor(fd, POLLIN)) return std::nullopt;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) return text;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > kMaxMessage) return std::nullopt;
    }
}

// Serialises the check for a running instance with becoming one.
class FileLock {
public:
    // The kernel drops a flock when its descriptor is closed, so a launch that crashes leaves no
    // lock behind, only the file.
    explicit FileLock(const fs::path& path) : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_)
            while (::flock(fd_.get(), LOCK_EX) != 0 && errno == EINTR) {}
    }

private:
    UniqueFd fd_;
};

}  // namespace

fs::path instanceSocketPath(const fs::path& dataDir) {
    fs::path key = dataDir.lexically_normal();
    if (!key.has_filename()) key = key.parent_path();  // "dir/" and "dir" are one folder
    const std::string name = "kivora-" + fingerprint(key.string()) + ".sock";
    // A folder whose path would be too long for a socket address is passed over, here and on the
    // next step. The temporary folder is not measured; if it is too long as well, claim() returns
    // HandOffFailed.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && fits(fs::path(runtime) / name))
        return fs::path(runtime) / name;
    if (fits(key / name)) return key / name;
    return fs::temp_directory_path() / name;
}

std::pair<SingleInstance::Outcome, std::unique_ptr<SingleInstance>> SingleInstance::claim(const fs::path& socketPath,
                                                                                          const nlohmann::json& launch,
                                                                                          Handler handler) {
    std::error_code ignored;
    fs::create_directories(socketPath.parent_path(), ignored);
    const auto address = addressOf(socketPath);
    if (!address) return {Outcome::HandOffFailed, nullptr};
    // Held until claim() returns. Of two launches at the same moment, the second waits here and
    // then connects to the first, instead of removing the socket the first has just bound.
    FileLock lock(socketPath.string() + ".lock");

    UniqueFd client{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    if (client && ::connect(client.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0) {
        // Shutting down the write side ends the message for the other process, whose receiveAll()
        // reads to the end of the stream; the reply can still come back.
        const bool delivered = sendAll(client.get(), launch.dump() + "\n") && ::shutdown(client.get(), SHUT_WR) == 0 &&
                               receiveAll(client.get()) == std::optional<std::string>("ok\n");
        return {delivered ? Outcome::HandedOff : Outcome::HandOffFailed, nullptr};
    }

    // Nobody answers: any socket file left there belongs to an instance that is gone.
    ::unlink(socketPath.c_str());
    UniqueFd listener{::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)};
    // With this mask bind creates the socket file with mode 0600. The mask belongs to the whole
    // process, so it is put back right after.
    const mode_t previous = ::umask(0177);
    const bool bound =
        listener && ::bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0;
    ::umask(previous);
    if (!bound || ::listen(listener.get(), 8) != 0) return {Outcome::HandOffFailed, nullptr};
    return {Outcome::Primary,
            std::make_unique<SingleInstance>(Key{}, socketPath, std::move(listener), std::move(handler))};
}

// thread_ is the last member declared, so the descriptors and the handler are ready before serve()
// uses them. Keep that order.
SingleInstance::SingleInstance(Key, fs::path socketPath, UniqueFd listener, Handler handler)
    : socketPath_(std::move(socketPath)),
      listener_(std::move(listener)),
      stop_(::eventfd(0, EFD_CLOEXEC)),
      handler_(std::move(handler)),
      thread_([this] { serve(); }) {}

SingleInstance::~SingleInstance() {
    const std::uint64_t one = 1;
    // Makes stop_ readable, which wakes the poll in serve() that has no time limit. The destructor
    // must not run on the listener thread, since the join below would then wait for itself.
    [[maybe_unused]] const auto written = ::write(stop_.get(), &one, sizeof one);
    thread_.join();
    ::unlink(socketPath_.c_str());
}

void SingleInstance::serve() {
    for (;;) {
        pollfd entries[2] = {{listener_.get(), POLLIN, 0}, {stop_.get(), POLLIN, 0}};
        if (::poll(entries, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Looked at before the listener, so a stop wins over a connection that is waiting.
        if (entries[1].revents) return;
        UniqueFd peer{::accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC)};
        if (!peer) continue;
        // Only launches by the same user may speak to this instance.
        ucred credentials{};
        socklen_t length = sizeof credentials;
        if (::getsockopt(peer.get(), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 ||
            credentials.uid != ::getuid())
            continue;
        const auto text = receiveAll(peer.get());
        if (!text) continue;
        // The false argument turns parse errors into a discarded value instead of an exception.
        // That value is not an object, so the sender gets no "ok\n" and reports HandOffFailed.
        auto launch = nlohmann::json::parse(*text, nullptr, false);
        if (!launch.is_object()) continue;
        sendAll(peer.get(), "ok\n");
        // The connection stays open while the handler runs, and the sender waits for it to close.
        // A handler that takes longer than kTimeoutMs makes the sender report HandOffFailed
        // although the launch arrived; it also holds up the next launches.
        handler_(launch);
    }
}

}  // namespace kivora
