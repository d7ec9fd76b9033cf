/*
 * Turns the host's configuration into the JSON object given to the page and into the content
 * security policy for its files. Both read the same RuntimeConfig: originOf cuts its service
 * addresses down to their origins, and contentSecurityPolicy adds those to connect-src. An address
 * that yields no origin adds nothing there.
 */
#include "runtime_config.hpp"

#include <algorithm>

namespace kivora {

nlohmann::json RuntimeConfig::toJson() const {
    nlohmann::json json{
        {"version", version},
        {"platform", platform},
        {"accountServiceUrl", accountServiceUrl},
        {"accountServiceKey", accountServiceKey},
        {"backendUrl", backendUrl},
        {"updateManifestUrl", updateManifestUrl},
        {"termsUrl", termsUrl},
        {"privacyUrl", privacyUrl},
        {"dataDir", dataDir},
        {"homeDir", homeDir},
        {"backdropBlur", backdropBlur},
    };
    // Left out when unset, so the page finds no key rather than a null.
    if (bridgeToken) json["bridgeToken"] = *bridgeToken;
    return json;
}

std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return {};
    const auto end = url.find_first_of("/?#", scheme + 3);
    const std::string origin = url.substr(0, end);
    // These characters separate or quote parts of a policy, so an origin holding one counts as
    // none.
    const bool clean =
        std::ranges::none_of(origin, [](char c) { return c == ' ' || c == ';' || c == '\'' || c == ','; });
    return clean && origin.size() > scheme + 3 ? origin : std::string{};
}

std::string contentSecurityPolicy(const RuntimeConfig& config) {
    std::string connect = "'self'";
    for (const auto& url : {config.accountServiceUrl, config.backendUrl, config.updateManifestUrl}) {
        const std::string origin = originOf(url);
        if (origin.empty() || connect.find(" " + origin) != std::string::npos) continue;
        connect += " " + origin;
        // The account service's realtime channel speaks WebSocket on the same host.
        if (url == config.accountServiceUrl) {
            const bool tls = origin.starts_with("https://");
            if (tls || origin.starts_with("http://"))
                connect += (tls ? " wss://" : " ws://") + origin.substr(origin.find("://") + 3);
        }
    }
    return "default-src 'self' kivora-app: data: blob: https:; "
           "script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval' blob:; "
           "style-src 'self' 'unsafe-inline'; "
           "font-src 'self' data:; "
           "connect-src " +
           connect +
           " data: blob:; "
           "img-src 'self' data: blob: https:; "
           "worker-src blob: 'self'; "
           "object-src 'none'; base-uri 'self'";
}

}  // namespace kivora
