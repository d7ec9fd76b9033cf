#pragma once
// The runtime configuration handed to the interface, computed from the build's
// configuration values.

#include <filesystem>
#include <optional>
#include <string>

#include "runtime_config.hpp"

namespace kivora {

// Addresses of the embedded services, when the host started them.
struct LocalServiceAddresses {
    std::string url;
    std::string publishableKey;
};

RuntimeConfig computeRuntimeConfig(const std::filesystem::path& dataDir, std::optional<std::string> bridgeToken,
                                   const std::optional<LocalServiceAddresses>& local);

}  // namespace kivora
