#pragma once
// One running Kivora per data folder. The first launch listens on a Unix socket
// whose name comes from the data folder; a later launch sends it its working
// folder and arguments and exits.

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "unique_fd.hpp"

namespace kivora {

// $XDG_RUNTIME_DIR (else the data folder, else the temporary folder) / kivora-<hash>.sock
std::filesystem::path instanceSocketPath(const std::filesystem::path& dataDir);

class SingleInstance {
public:
    // Called on the listener thread with {"cwd": string, "args": [string...]}.
    using Handler = std::function<void(const nlohmann::json& launch)>;

    enum class Outcome { Primary, HandedOff, HandOffFailed };

    // Either hands `launch` to the running instance, or becomes the running
    // instance and calls `handler` for every later launch.
    static std::pair<Outcome, std::unique_ptr<SingleInstance>> claim(const std::filesystem::path& socketPath,
                                                                     const nlohmann::json& launch, Handler handler);
    struct Key {
        explicit Key() = default;
    };
    SingleInstance(Key, std::filesystem::path socketPath, UniqueFd listener, Handler handler);
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    ~SingleInstance();

private:
    void serve();

    std::filesystem::path socketPath_;
    UniqueFd listener_;
    UniqueFd stop_;  // eventfd that ends serve()
    Handler handler_;
    std::thread thread_;
};

}  // namespace kivora
