/*
 * Turns a name suggested by the page into one usable in a folder, then claims it on disk.
 * reserveDownloadPath cleans the suggestion once, splits it into stem and extension, and tries
 * numbered variants until an exclusive create succeeds. The length limit is applied again for each
 * number, because the suffix takes its bytes from the stem.
 */
#include "download_destination.hpp"

#include <fcntl.h>

#include <cerrno>
#include <cstring>

#include "unique_fd.hpp"
#include "utf8.hpp"

namespace kivora {
namespace {

constexpr std::size_t kMaxNameBytes = 255;      // NAME_MAX of Linux file systems
constexpr std::size_t kMaxExtensionBytes = 32;  // a longer "extension" is part of the name
constexpr int kMaxNumber = 9999;

bool isSpace(char c) { return c == ' ' || c == '\t'; }

// The longest prefix of `text` of at most `bytes` bytes that ends on a character boundary.
std::string_view utf8Prefix(std::string_view text, std::size_t bytes) {
    if (text.size() <= bytes) return text;
    // The byte at `end` is the first one left out. For "aé" (3 bytes) and a limit of 2, text[2] is
    // a continuation byte, so the cut moves back to 1 and the result is "a".
    std::size_t end = bytes;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// Both parts are views into the string that was split, which has to outlive them;
// reserveDownloadPath keeps `safe` for that.
struct SplitName {
    std::string_view stem;
    std::string_view extension;  // with its dot, or empty
};

SplitName splitExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    // The limit counts the dot, so an extension has at most 31 bytes after it.
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot > kMaxExtensionBytes) return {name, {}};
    return {name.substr(0, dot), name.substr(dot)};
}

// "stem (n).ext" (n > 0) or "stem.ext", the stem shortened so that the whole fits.
std::string numberedName(SplitName name, int number) {
    const std::string suffix = number > 0 ? " (" + std::to_string(number) + ")" : "";
    // This cannot wrap below zero: the suffix takes at most 7 bytes, as in " (9999)", and the
    // extension at most 32, which leaves 216 or more for the stem.
    const std::size_t room = kMaxNameBytes - suffix.size() - name.extension.size();
    std::string result(utf8Prefix(name.stem, room));
    result += suffix;
    result += name.extension;
    return result;
}

}  // namespace

std::string safeDownloadName(std::string_view suggested) {
    std::string name;
    name.reserve(suggested.size());
    for (std::size_t pos = 0; pos < suggested.size();) {
        const std::size_t length = utf8SequenceAt(suggested, pos);
        if (length == 0) {
            name += '_';
            ++pos;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(suggested[pos]);
        const bool unsafe = length == 1 && (c < 0x20 || c == 0x7F || c == '/' || c == '\\');
        if (unsafe)
            name += '_';
        else
            name.append(suggested.substr(pos, length));
        pos += length;
    }
    // Trimming comes after the replacement, so "../a" is first ".._a" and then "_a".
    std::size_t begin = 0;
    while (begin < name.size() && (isSpace(name[begin]) || name[begin] == '.')) ++begin;
    std::size_t end = name.size();
    while (end > begin && isSpace(name[end - 1])) --end;
    name = name.substr(begin, end - begin);
    if (name.empty()) return "download";
    return numberedName(splitExtension(name), 0);
}

Outcome<std::filesystem::path> reserveDownloadPath(const std::filesystem::path& folder, std::string_view suggested) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return Failure("cannot create " + folder.string() + ": " + error.message());
    const std::string safe = safeDownloadName(suggested);
    const SplitName name = splitExtension(safe);
    for (int number = 0; number <= kMaxNumber; ++number) {
        std::filesystem::path candidate = folder / numberedName(name, number);
        // O_EXCL makes the test for a free name and its creation one step, so no other process can
        // take the name in between.
        const UniqueFd file(::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (file) return candidate;
        // Only a taken name is worth another number; other errors end the search.
        if (errno != EEXIST) return Failure("cannot create " + candidate.string() + ": " + std::strerror(errno));
    }
    return Failure("every name like " + safe + " is taken in " + folder.string());
}

}  // namespace kivora
