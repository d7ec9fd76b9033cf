/*
 * Serves a manifest and named files over loopback HTTP from a thread of its own. Tests replace the
 * content under the mutex that the handlers read it with. The constructor returns once the server
 * is running, so `url` has its port by then.
 */
#include "update_server.hpp"

namespace kivora::updater::testing {

UpdateServer::UpdateServer() {
    server_.Get("/latest.json", [this](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        res.set_content(manifest_, "application/json");
    });
    server_.Get(R"(/files/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        const auto found = files_.find(req.matches[1]);
        if (found == files_.end()) {
            res.status = 404;
            return;
        }
        // The provider outlives this handler, so it keeps a copy that a later `setFile` cannot
        // change.
        auto file = std::make_shared<const File>(found->second);
        lock.unlock();
        const auto provide = [this, file](size_t offset, httplib::DataSink& sink) {
            // With `stallAfter` 10 and a longer body, the first call sends 10 bytes and the next
            // one waits.
            const size_t end = std::min(file->body.size(), file->stallAfter);
            if (offset < end) return sink.write(file->body.data() + offset, std::min<size_t>(end - offset, 16 << 10));
            if (end < file->body.size()) {
                std::unique_lock wait(mutex_);
                stopped_.wait_for(wait, std::chrono::seconds(30), [this] { return stopping_; });
                return false;
            }
            // A chunked body has no length to end it, so the sink must be told.
            if (!file->announceLength) sink.done();
            return true;
        };
        if (file->announceLength)
            res.set_content_provider(file->body.size(), "application/octet-stream",
                                     [provide](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
        else
            res.set_chunked_content_provider("application/octet-stream", provide);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

UpdateServer::~UpdateServer() {
    {
        // Set under the mutex so that a stalled transfer cannot miss the wake-up and hold up
        // `join` for its 30 seconds.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    server_.stop();
    thread_.join();
}

std::string UpdateServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void UpdateServer::setManifest(std::string text) {
    std::lock_guard lock(mutex_);
    manifest_ = std::move(text);
}

void UpdateServer::setFile(const std::string& name, File file) {
    std::lock_guard lock(mutex_);
    files_[name] = std::move(file);
}

}  // namespace kivora::updater::testing
