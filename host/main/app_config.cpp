#include "app_config.hpp"

#include <string_view>

namespace kivora {

namespace {

// "local" asks for the embedded services; until they start with the host these
// loopback placeholders stand in for their addresses.
constexpr std::string_view kLocal = "local";
constexpr const char* kLocalAccountPlaceholder = "http://127.0.0.1:54321";
constexpr const char* kLocalBackendPlaceholder = "http://127.0.0.1:54322";
constexpr const char* kLocalKeyPlaceholder = "kivora-local-publishable-key";

std::string orPlaceholder(std::string_view configured, const char* placeholder) {
    return configured == kLocal ? placeholder : std::string(configured);
}

}  // namespace

RuntimeConfig computeRuntimeConfig(const std::filesystem::path& dataDir, std::optional<std::string> bridgeToken) {
    RuntimeConfig config;
    config.version = KIVORA_VERSION;
    config.platform = "linux";
    config.accountServiceUrl = orPlaceholder(KIVORA_ACCOUNT_URL, kLocalAccountPlaceholder);
    const std::string_view key = KIVORA_ACCOUNT_KEY;
    config.accountServiceKey = key.empty() && config.accountServiceUrl == kLocalAccountPlaceholder
                                   ? kLocalKeyPlaceholder
                                   : std::string(key);
    config.backendUrl = orPlaceholder(KIVORA_BACKEND_URL, kLocalBackendPlaceholder);
    config.updateManifestUrl = KIVORA_UPDATE_MANIFEST_URL;
    config.termsUrl = KIVORA_TERMS_URL;
    config.privacyUrl = KIVORA_PRIVACY_URL;
    config.dataDir = dataDir.string();
    config.bridgeToken = std::move(bridgeToken);
    return config;
}

}  // namespace kivora
