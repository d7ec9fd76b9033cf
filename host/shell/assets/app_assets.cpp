/*
 * Serves files embedded as zstd data, unpacking each at its first request and caching the result.
 * The start page also gets a script with the runtime configuration, which may come from a future
 * that is not ready yet. applyConfig() waits for it and builds the script and the content security
 * policy once; get() needs it for the start page alone, headersFor() for each asset.
 */
#include "app_assets.hpp"

#include <zstd.h>

#include "embedded_assets.hpp"

namespace kivora {

namespace {

std::optional<std::string> decompress(const EmbeddedAsset& asset) {
    std::string out(asset.size, '\0');
    const size_t n = ZSTD_decompress(out.data(), out.size(), embeddedAssetBlob() + asset.offset, asset.compressedSize);
    // The unpacked size is known beforehand, so data that yields another length is treated like a
    // zstd error.
    if (ZSTD_isError(n) || n != asset.size) return std::nullopt;
    return out;
}

const EmbeddedAsset* findAsset(std::string_view path) {
    for (const auto& asset : embeddedAssets())
        if (path == asset.path) return &asset;
    return nullptr;
}

// JSON inside a script element must not be able to close it.
std::string scriptSafeJson(const nlohmann::json& json) {
    // The last argument escapes non-ASCII characters, so the script does not depend on the page's
    // encoding.
    std::string text = json.dump(-1, ' ', true);
    std::string out;
    for (char c : text) {
        if (c == '<')
            out += "\\u003c";
        else
            out += c;
    }
    return out;
}

}  // namespace

AppAssets::AppAssets(const RuntimeConfig& config) {
    // A promise fulfilled at once lets a ready configuration take the same path as one that
    // arrives later.
    std::promise<RuntimeConfig> ready;
    ready.set_value(config);
    config_ = ready.get_future().share();
}

AppAssets::AppAssets(std::shared_future<RuntimeConfig> config) : config_(std::move(config)) {}

void AppAssets::applyConfig() {
    // Threads that come here meanwhile wait for the first. If get() throws, the flag stays unset
    // and a later call tries again.
    std::call_once(configApplied_, [this] {
        const RuntimeConfig& config = config_.get();
        configScript_ = "<script>window.__KIVORA__=" + scriptSafeJson(config.toJson()) + ";</script>";
        csp_ = kivora::contentSecurityPolicy(config);
    });
}

const std::string& AppAssets::contentSecurityPolicy() {
    applyConfig();
    return csp_;
}

std::vector<Header> AppAssets::headersFor(const AssetResponse& asset) {
    return {
        {"Content-Type", asset.mime},
        {"Content-Security-Policy", contentSecurityPolicy()},
        {"X-Content-Type-Options", "nosniff"},
    };
}

std::string injectScript(std::string html, std::string_view script) {
    // Goes before the page's first script, so that script already finds window.__KIVORA__. Without
    // a script it goes before </head>, and failing that at the very start.
    auto at = html.find("<script");
    if (at == std::string::npos) at = html.find("</head>");
    if (at == std::string::npos) at = 0;
    html.insert(at, script);
    return html;
}

std::optional<AssetResponse> AppAssets::get(std::string_view path) {
    // "/app.js?v=1" becomes "/app.js", so one file has one cache entry whatever its query.
    path = path.substr(0, path.find_first_of("?#"));
    if (path.empty() || path == "/") path = "/index.html";
    // Comes before the lock, so waiting for the configuration does not hold up requests for other
    // assets.
    if (path == "/index.html") applyConfig();
    std::lock_guard lock(mutex_);
    if (auto cached = cache_.find(std::string(path)); cached != cache_.end()) return cached->second;
    const EmbeddedAsset* asset = findAsset(path);
    if (!asset) return std::nullopt;
    auto body = decompress(*asset);
    if (!body) return std::nullopt;
    if (path == "/index.html") *body = injectScript(std::move(*body), configScript_);
    AssetResponse response{asset->mime, std::make_shared<const std::string>(std::move(*body))};
    // The cache and the caller share one body through the shared_ptr, so the bytes are not copied.
    cache_.emplace(std::string(path), response);
    return response;
}

}  // namespace kivora
