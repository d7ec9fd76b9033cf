#pragma once
// Finds a newer signed release in the manifest and installs it over the running
// executable. The offer found by the last check is the only one install takes:
// nothing the page sends decides what is downloaded. Without a valid public key
// nothing is offered and nothing is installed.

#include <mutex>
#include <optional>

#include "release_manifest.hpp"
#include "update_download.hpp"
#include "updater_settings.hpp"

namespace kivora::updater {

class Updater {
public:
    explicit Updater(UpdaterSettings settings);

    // The newer release for this platform, or nullopt when there is none.
    Outcome<std::optional<ReleaseOffer>> check();

    // Downloads the offered executable beside the running one, verifies its
    // signature and trusted comment, and renames it into place.
    Outcome<bool> downloadAndInstall(const DownloadProgress& progress);

    const UpdaterSettings& settings() const { return settings_; }

private:
    const UpdaterSettings settings_;
    std::mutex offerMutex_;
    std::optional<ReleaseOffer> offer_;
    std::mutex installing_;  // one install at a time
};

}  // namespace kivora::updater
