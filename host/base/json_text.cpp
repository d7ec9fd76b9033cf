#include "json_text.hpp"

#include <cstdint>
#include <cstring>

#include "large_buffer.hpp"
#include "utf8.hpp"

namespace kivora {
namespace {

void appendEscaped(std::string& out, unsigned char c) {
    switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default: {
            static constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
}

// True when none of the eight bytes at `p` needs a look: no quote, backslash,
// control character or byte above ASCII (the usual word-at-a-time tests).
bool plainWord(const char* p) {
    constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    const auto below = [](std::uint64_t w, std::uint64_t n) { return (w - ones * n) & ~w & highs; };
    return ((word & highs) | below(word ^ (ones * '"'), 1) | below(word ^ (ones * '\\'), 1) | below(word, 0x20)) == 0;
}

}  // namespace

// One pass: runs that need no change are copied whole, UTF-8 sequences are
// checked as they come, and only quotes, backslashes, control characters and
// bytes that are not UTF-8 are written otherwise.
void appendJsonString(std::string& out, std::string_view text) {
    if (out.capacity() < out.size() + text.size() + 2) reserveLarge(out, out.size() + text.size() + 2);
    out += '"';
    const char* begin = text.data();
    const char* end = begin + text.size();
    const char* run = begin;
    const char* p = begin;
    while (p < end) {
        while (end - p >= 8 && plainWord(p)) p += 8;
        if (p == end) break;
        const auto c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            const std::size_t length = utf8SequenceAt(text, static_cast<std::size_t>(p - begin));
            if (length > 0) {
                p += length;
                continue;
            }
            out.append(run, p);
            out += "\xEF\xBF\xBD";
        } else if (c >= 0x20 && c != '"' && c != '\\') {
            ++p;
            continue;
        } else {
            out.append(run, p);
            appendEscaped(out, c);
        }
        run = ++p;
    }
    out.append(run, end);
    out += '"';
}

}  // namespace kivora
