/*
 * Checks UTF-8 strictly, for one sequence or a whole text. The whole-text check skips ASCII in
 * words and leaves the rest to the sequence check, advancing by the length it returns until a 0
 * ends the search.
 */
#include "utf8.hpp"

#include <cstdint>
#include <cstring>

namespace kivora {

// `pos` must be below `text.size()`, since the first byte is read without a check.
std::size_t utf8SequenceAt(std::string_view text, std::size_t pos) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + pos;
    const std::size_t left = text.size() - pos;
    const unsigned char c = p[0];
    if (c < 0x80) return 1;
    std::size_t extra;
    char32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // `left` includes the lead byte, so E2 82 at the end has 2 left and needs 2 more, and fails
    // before anything past the end is read.
    if (left <= extra) return 0;
    for (std::size_t i = 1; i <= extra; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    // E0 80 AF decodes to 0x2F, below 0x800, so it is overlong. Two-byte forms need no test
    // because leads C0 and C1 were refused above.
    const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return extra + 1;
}

bool isValidUtf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Plain ASCII, eight bytes at a time.
        while (text.size() - pos >= 8) {
            std::uint64_t word;
            // Copying allows any alignment, and byte order does not matter because the mask tests
            // the top bit of all eight bytes alike.
            std::memcpy(&word, text.data() + pos, sizeof word);
            if (word & 0x8080808080808080ull) break;
            pos += 8;
        }
        if (pos == text.size()) break;
        const std::size_t length = utf8SequenceAt(text, pos);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

}  // namespace kivora
