/*
 * Recognises Unicode white space in UTF-8 text and uses it to trim strings and split them into
 * pieces. A strict decoder turns the bytes at a position into a code point and a length, and bytes
 * it cannot decode count as ordinary text. Trimming works inwards from both ends and returns a
 * view into the caller's buffer, which must outlive it; splitting scans forward once and copies
 * the pieces out.
 */
#include "unicode_text.hpp"

#include <cstdint>

namespace kivora::anki {
namespace {

struct Decoded {
    char32_t codePoint;
    std::size_t length;  // 0 when the bytes at the position are not valid UTF-8
};

// `pos` must be below `text.size()`, since the lead byte is read unchecked; `continuation` checks
// the bounds for the later bytes. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9 with length
// 2.
Decoded decodeAt(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[pos + i]); };
    const auto continuation = [&](std::size_t i) { return pos + i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const std::uint8_t lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    // Leads C0 and C1 could only begin overlong forms, so they fall through to the failure at the
    // end.
    if (lead >= 0xC2 && lead <= 0xDF) {
        if (!continuation(1)) return {0, 0};
        return {static_cast<char32_t>(((lead & 0x1F) << 6) | (byte(1) & 0x3F)), 2};
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2)) return {0, 0};
        const char32_t cp = ((lead & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        // Refuses overlong forms, whose value would fit in fewer bytes, and surrogates, which
        // UTF-8 may not encode.
        if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
        return {cp, 3};
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3)) return {0, 0};
        const char32_t cp =
            ((lead & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
        if (cp < 0x10000 || cp > 0x10FFFF) return {0, 0};
        return {cp, 4};
    }
    return {0, 0};
}

// Length of the white-space character starting at `pos`, or 0.
std::size_t whiteSpaceAt(std::string_view text, std::size_t pos) {
    const Decoded d = decodeAt(text, pos);
    return d.length != 0 && isWhiteSpace(d.codePoint) ? d.length : 0;
}

// Start of the white-space character that ends just before `end`, or `end`.
std::size_t whiteSpaceBefore(std::string_view text, std::size_t end) {
    std::size_t start = end;
    // Steps back over continuation bytes to the nearest lead byte; four steps are enough because
    // no UTF-8 character is longer.
    for (std::size_t back = 1; back <= 4 && back <= end; ++back) {
        if ((static_cast<std::uint8_t>(text[end - back]) & 0xC0) != 0x80) {
            start = end - back;
            break;
        }
    }
    if (start == end) return end;
    const Decoded d = decodeAt(text, start);
    // The character must reach exactly to `end`. With a stray continuation byte after a space, the
    // space decodes to length 1 but the gap is 2, so nothing is trimmed.
    return d.length == end - start && isWhiteSpace(d.codePoint) ? start : end;
}

}  // namespace

bool isWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view trimWhiteSpace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t n = whiteSpaceAt(text, begin);
        if (n == 0) break;
        begin += n;
    }
    std::size_t end = text.size();
    // Stopping at `begin` means text that is all white space, already consumed from the front,
    // gives an empty view.
    while (end > begin) {
        const std::size_t start = whiteSpaceBefore(text, end);
        if (start == end) break;
        end = start;
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string> splitAtWhiteSpace(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t pieceStart = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t n = whiteSpaceAt(text, pos);
        if (n == 0) {
            const Decoded d = decodeAt(text, pos);
            // Undecodable bytes are passed one at a time, so the loop still advances and they stay
            // in the current piece.
            pos += d.length == 0 ? 1 : d.length;
            continue;
        }
        if (pos > pieceStart) pieces.emplace_back(text.substr(pieceStart, pos - pieceStart));
        pos += n;
        pieceStart = pos;
    }
    if (pos > pieceStart) pieces.emplace_back(text.substr(pieceStart, pos - pieceStart));
    return pieces;
}

}  // namespace kivora::anki
