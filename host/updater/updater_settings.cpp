/*
 * Lays environment values over the built settings, keeping the built value where a variable is
 * unset, empty or not a usable number. The size and stall overrides reach the executable's
 * download alone; the manifest keeps its own limits.
 */
#include "updater_settings.hpp"

#include <charconv>

namespace kivora::updater {

namespace {

std::optional<std::uint64_t> positiveNumber(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // from_chars stops at the first character that is not a digit, so "10MB" reads as 10 and is
    // refused because the end was not reached. Overflow sets the error, and zero is refused
    // separately.
    if (error != std::errc() || end != text->data() + text->size() || value == 0) return std::nullopt;
    return value;
}

}  // namespace

UpdaterSettings withEnvironment(UpdaterSettings settings, const Environment& environment) {
    if (auto url = environment("KIVORA_UPDATE_MANIFEST_URL"); url && !url->empty()) settings.manifestUrl = *url;
    if (auto key = environment("KIVORA_UPDATER_PUBKEY"); key && !key->empty()) settings.publicKey = *key;
    DownloadLimits& limits = settings.downloadLimits;
    if (auto bytes = positiveNumber(environment("KIVORA_UPDATER_MAX_BYTES"))) limits.maxBytes = *bytes;
    if (auto rate = positiveNumber(environment("KIVORA_UPDATER_STALL_BYTES_PER_SECOND")))
        limits.stallBytesPerSecond = static_cast<long>(*rate);
    if (auto seconds = positiveNumber(environment("KIVORA_UPDATER_STALL_SECONDS")))
        limits.stallTime = std::chrono::seconds(*seconds);
    return settings;
}

}  // namespace kivora::updater
