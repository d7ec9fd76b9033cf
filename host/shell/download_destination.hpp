#pragma once
// Where a download from the page is saved: a file name made safe for the
// downloads folder, and a path in that folder that no other file holds.

#include <filesystem>
#include <string>
#include <string_view>

#include "outcome.hpp"

namespace kivora {

// `suggested` as one file name: directory separators and control characters
// become "_", invalid UTF-8 bytes too; leading dots and surrounding spaces go
// (no hidden files, no "." or ".."); the name is cut to the file system's
// 255 bytes, keeping its extension. An empty result is "download".
std::string safeDownloadName(std::string_view suggested);

// Creates `folder` when missing and an empty file in it named after
// `suggested`, or, when that name is taken, "name (1).ext", "name (2).ext"...
// The file is created exclusively, so two downloads of the same name never
// pick the same path; the download then writes over the reserved file.
Outcome<std::filesystem::path> reserveDownloadPath(const std::filesystem::path& folder, std::string_view suggested);

}  // namespace kivora
