#pragma once
// The runtime configuration handed to the interface, computed from the build's
// configuration values.

#include <filesystem>
#include <optional>
#include <string>

#include "runtime_config.hpp"
#include "updater_settings.hpp"

namespace kivora {

// Addresses of the embedded services, when the host started them.
struct LocalServiceAddresses {
    std::string url;
    std::string publishableKey;
};

RuntimeConfig computeRuntimeConfig(const std::filesystem::path& dataDir, std::optional<std::string> bridgeToken,
                                   const std::optional<LocalServiceAddresses>& local);

// The updater's settings: the build's manifest address and public key, or the
// environment's, for an update that replaces `executable`.
updater::UpdaterSettings updaterSettings(const std::filesystem::path& executable);

}  // namespace kivora
