#include "json_text.hpp"

#include "large_buffer.hpp"
#include "utf8.hpp"

namespace kivora {
namespace {

bool plain(unsigned char c) { return c >= 0x20 && c != '"' && c != '\\'; }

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

// Valid UTF-8 needs no look at its sequences: only the escaped ASCII characters
// differ from the text, so runs between them are copied whole.
void appendValid(std::string& out, std::string_view text) {
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* run = p;
        while (p < end && plain(static_cast<unsigned char>(*p))) ++p;
        out.append(run, p);
        if (p < end) appendEscaped(out, static_cast<unsigned char>(*p++));
    }
}

}  // namespace

void appendJsonString(std::string& out, std::string_view text) {
    reserveLarge(out, out.size() + text.size() + 2);
    out += '"';
    if (isValidUtf8(text)) {
        appendValid(out, text);
    } else {
        for (std::size_t pos = 0; pos < text.size();) {
            const std::size_t length = utf8SequenceAt(text, pos);
            if (length == 0) {
                out += "\xEF\xBF\xBD";
                ++pos;
            } else {
                appendValid(out, text.substr(pos, length));
                pos += length;
            }
        }
    }
    out += '"';
}

}  // namespace kivora
