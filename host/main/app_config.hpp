#pragma once
// The runtime configuration handed to the interface, computed from the build's
// configuration values.

#include <filesystem>
#include <optional>
#include <string>

#include "runtime_config.hpp"

namespace kivora {

RuntimeConfig computeRuntimeConfig(const std::filesystem::path& dataDir, std::optional<std::string> bridgeToken);

}  // namespace kivora
