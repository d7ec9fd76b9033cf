#pragma once
// What the page learns about its host at start, injected as window.__KIVORA__.

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kivora {

struct RuntimeConfig {
    std::string version;
    std::string platform;
    std::string accountServiceUrl;
    std::string accountServiceKey;
    std::string backendUrl;
    std::string updateManifestUrl;
    std::string termsUrl;
    std::string privacyUrl;
    std::string dataDir;
    std::string homeDir;                     // lets the page show paths under it with "~"
    std::optional<std::string> bridgeToken;  // browser mode only
    bool backdropBlur = true;                // false when the view cannot draw `backdrop-filter`

    nlohmann::json toJson() const;
};

// The content security policy of every served file. `bridgeOrigin` names the
// command channel when it is not the page's own origin.
std::string contentSecurityPolicy(const RuntimeConfig& config);

// "scheme://host[:port]" of an address, empty when it has none.
std::string originOf(const std::string& url);

}  // namespace kivora
