#pragma once
// A release server on loopback: the manifest at /latest.json and the files
// under /files/, with ways to misbehave (no length, stalling) for tests.

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <httplib.h>

namespace kivora::updater::testing {

class UpdateServer {
public:
    struct File {
        std::string body;
        bool announceLength = true;
        // Stops sending after this many bytes and waits (a stalled transfer).
        std::size_t stallAfter = std::string::npos;
    };

    UpdateServer();
    ~UpdateServer();

    std::string url(const std::string& path) const;
    void setManifest(std::string text);
    void setFile(const std::string& name, File file);

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::string manifest_;
    std::map<std::string, File> files_;
    bool stopping_ = false;
    std::condition_variable stopped_;
};

}  // namespace kivora::updater::testing
