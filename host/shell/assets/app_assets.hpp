#pragma once
// Serves the embedded interface: decompresses each file on first request and
// keeps it, and hands out the entry document with the runtime configuration.

#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime_config.hpp"

namespace kivora {

struct AssetResponse {
    std::string mime;
    std::shared_ptr<const std::string> body;
};

struct Header {
    std::string name;
    std::string value;
};

class AppAssets {
public:
    explicit AppAssets(const RuntimeConfig& config);
    // The configuration may still be in preparation (the local services start
    // meanwhile): the entry document and the content security policy wait for
    // it, every other file is served at once.
    explicit AppAssets(std::shared_future<RuntimeConfig> config);

    // `path` is the URL path with or without a query; "/" is the entry document.
    std::optional<AssetResponse> get(std::string_view path);
    const std::string& contentSecurityPolicy();
    // The headers every transport sends with an asset. The type travels as a
    // header too: with nosniff the engine judges a file by that header alone.
    std::vector<Header> headersFor(const AssetResponse& asset);

private:
    void applyConfig();

    std::shared_future<RuntimeConfig> config_;
    std::once_flag configApplied_;
    std::string configScript_;
    std::string csp_;
    std::mutex mutex_;
    std::unordered_map<std::string, AssetResponse> cache_;
};

// Puts `script` before the first script of `html` (or at the end of its head).
std::string injectScript(std::string html, std::string_view script);

}  // namespace kivora
