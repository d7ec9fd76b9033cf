#pragma once
// The forms in which file content travels to the interface.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kivora {

// The whole file as UTF-8 text, a byte-order mark included; nullopt when the
// file cannot be read or is not valid UTF-8 (UTF-16, single-byte code pages).
std::optional<std::string> readUtf8TextFile(const std::filesystem::path& path);

// The whole file in Base64; nullopt when it cannot be read.
std::optional<std::string> readBase64File(const std::filesystem::path& path);

// "data:image/png;base64,..." for a name ending in ".png" (any case), else
// "data:image/jpeg;base64,..."; nullopt when the file cannot be read.
std::optional<std::string> readImageDataUrl(const std::filesystem::path& path);

// Standard Base64 alphabet with padding.
std::string base64Encode(std::string_view bytes);

}  // namespace kivora
