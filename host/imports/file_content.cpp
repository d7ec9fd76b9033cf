/*
 * Reads a whole file and hands it on as checked UTF-8 text, as Base64, or as a data URL for an
 * image. The three readers share readBytes, and the two encoded forms share base64Encode. Failure
 * is an empty optional, so an empty file that was read remains distinct from one that could not
 * be.
 */
#include "file_content.hpp"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "file_bytes.hpp"
#include "utf8.hpp"

namespace kivora {
namespace {

std::optional<std::string> readBytes(const std::filesystem::path& path) {
    Outcome<std::string> bytes = readFileBytes(path);
    // The reason for the failure is dropped here; callers learn just that there is no content.
    if (!bytes) return std::nullopt;
    return std::move(*bytes);
}

bool endsWithPng(const std::filesystem::path& path) {
    std::string name = path.string();
    if (name.size() < 4) return false;
    name = name.substr(name.size() - 4);
    // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
    // above 0x7F can be as plain char.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name == ".png";
}

}  // namespace

std::optional<std::string> readUtf8TextFile(const std::filesystem::path& path) {
    std::optional<std::string> bytes = readBytes(path);
    if (!bytes || !isValidUtf8(*bytes)) return std::nullopt;
    return bytes;
}

std::optional<std::string> readBase64File(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    return base64Encode(*bytes);
}

std::optional<std::string> readImageDataUrl(const std::filesystem::path& path) {
    const std::optional<std::string> bytes = readBytes(path);
    if (!bytes) return std::nullopt;
    // The type comes from the name, not the bytes: "A.PNG" gives image/png, and every other ending
    // gives image/jpeg.
    const std::string_view mime = endsWithPng(path) ? "image/png" : "image/jpeg";
    return "data:" + std::string(mime) + ";base64," + base64Encode(*bytes);
}

std::string base64Encode(std::string_view bytes) {
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Without the step through unsigned char, a byte above 0x7F could sign-extend and overwrite
    // the other bytes of its group.
    const auto at = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    // Three bytes become four 6-bit indexes: "Man" is 0x4D616E, giving 19, 22, 5, 46 and so
    // "TWFu".
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = at(i) << 16 | at(i + 1) << 8 | at(i + 2);
        out += alphabet[group >> 18 & 63];
        out += alphabet[group >> 12 & 63];
        out += alphabet[group >> 6 & 63];
        out += alphabet[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits and padding fills the group: "M" gives "TQ==", "Ma"
        // gives "TWE=".
        const std::uint32_t group = at(i) << 16 | (rest == 2 ? at(i + 1) << 8 : 0);
        out += alphabet[group >> 18 & 63];
        out += alphabet[group >> 12 & 63];
        out += rest == 2 ? alphabet[group >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace kivora
