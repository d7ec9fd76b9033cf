#pragma once
// Fetching the manifest and the new executable with libcurl: https only (plain
// http only to this machine's loopback addresses, for tests), redirects only to
// https, a size cap, and an end to downloads that stall.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "outcome.hpp"

namespace kivora::updater {

struct DownloadLimits {
    std::uint64_t maxBytes = std::uint64_t{256} << 20;
    // A transfer slower than this many bytes per second for `stallTime` is abandoned.
    long stallBytesPerSecond = 1024;
    std::chrono::seconds stallTime{30};
    std::chrono::seconds connectTimeout{30};
};

// Why the address may not be used, if it may not.
std::optional<std::string> refusedAddress(std::string_view url);

// Called as the body arrives: once when it starts (with its length when the
// server gave one), then for every piece, and once when the whole body is in.
struct DownloadProgress {
    std::function<void(std::optional<std::uint64_t> contentLength)> started = {};
    std::function<void(std::uint64_t chunkLength)> received = {};
    std::function<void()> finished = {};
};

// The whole body of `url` as text (the manifest).
Outcome<std::string> fetchText(const std::string& url, const DownloadLimits& limits);

// Writes the body of `url` to the open file `fd`.
Outcome<std::uint64_t> downloadToFile(const std::string& url, int fd, const DownloadLimits& limits,
                                      const DownloadProgress& progress);

}  // namespace kivora::updater
