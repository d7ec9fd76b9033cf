#pragma once
// What the updater works with: the build's configuration, overridden by the
// environment for tests and self-hosted update servers:
//   KIVORA_UPDATE_MANIFEST_URL              the manifest's address
//   KIVORA_UPDATER_PUBKEY                   the public key (base64 of the two-line key file)
//   KIVORA_UPDATER_MAX_BYTES                the largest download accepted
//   KIVORA_UPDATER_STALL_BYTES_PER_SECOND   with KIVORA_UPDATER_STALL_SECONDS: when a
//   KIVORA_UPDATER_STALL_SECONDS            download counts as stalled

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "update_download.hpp"

namespace kivora::updater {

struct UpdaterSettings {
    std::string manifestUrl;
    std::string publicKey;  // as configured; checked when used
    std::string currentVersion;
    std::string platform;
    std::filesystem::path executable = {};  // the file an update replaces
    DownloadLimits downloadLimits = {};
    DownloadLimits manifestLimits{.maxBytes = std::uint64_t{1} << 20};
};

using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// `built` with the environment's overrides applied; values that are not
// positive numbers where numbers are expected are ignored.
UpdaterSettings withEnvironment(UpdaterSettings built, const Environment& environment);

}  // namespace kivora::updater
