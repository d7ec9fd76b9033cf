/*
 * Fills the page's configuration and the updater's settings from build-time values. Service
 * addresses pass through resolve, which swaps in the embedded services' address where the build
 * says "local".
 */
#include "app_config.hpp"

#include <string_view>

#include <glib.h>

#include "common/environment.hpp"
#include "release_manifest.hpp"
#include "version.hpp"

namespace kivora {

namespace {

// "local" names the embedded services; without them running, nothing answers there.
constexpr std::string_view kLocal = "local";

std::string resolve(std::string_view configured, const std::optional<LocalServiceAddresses>& local) {
    if (configured != kLocal) return std::string(configured);
    return local ? local->url : std::string();
}

}  // namespace

RuntimeConfig computeRuntimeConfig(const std::filesystem::path& dataDir, std::optional<std::string> bridgeToken,
                                   const std::optional<LocalServiceAddresses>& local) {
    RuntimeConfig config;
    config.version = kivoraVersion();
    config.platform = "linux";
    config.accountServiceUrl = resolve(KIVORA_ACCOUNT_URL, local);
    const std::string_view key = KIVORA_ACCOUNT_KEY;
    // The embedded services' key is used only when the account address itself is "local"; a local
    // backend alone keeps the build's key.
    config.accountServiceKey =
        std::string_view(KIVORA_ACCOUNT_URL) == kLocal && local ? local->publishableKey : std::string(key);
    config.backendUrl = resolve(KIVORA_BACKEND_URL, local);
    // Going through updaterSettings shows the page the same address the updater uses, environment
    // included. The executable plays no part in it, so an empty path will do.
    config.updateManifestUrl = updaterSettings({}).manifestUrl;
    config.termsUrl = KIVORA_TERMS_URL;
    config.privacyUrl = KIVORA_PRIVACY_URL;
    config.dataDir = dataDir.string();
    // Constructing a string from a null pointer is undefined, so homeDir keeps its default then.
    if (const char* home = g_get_home_dir()) config.homeDir = home;
    config.bridgeToken = std::move(bridgeToken);
    return config;
}

updater::UpdaterSettings updaterSettings(const std::filesystem::path& executable) {
    updater::UpdaterSettings built{.manifestUrl = KIVORA_UPDATE_MANIFEST_URL,
                                   .publicKey = KIVORA_UPDATER_PUBKEY,
                                   .currentVersion = kivoraVersion(),
                                   .platform = std::string(updater::kPlatform),
                                   .executable = executable};
    // Applied last, so that the environment's values can replace the build's.
    return updater::withEnvironment(std::move(built), services::processEnvironment());
}

}  // namespace kivora
