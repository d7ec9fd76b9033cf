/*
 * Turns raw note text into card text with independent functions that share no state: one cleans
 * markup, one rewrites cloze markers, one sorts a note type's name into a kind. Cleaning runs in a
 * fixed order, tags first, then entities, then trimming. Decoded angle brackets therefore survive
 * as text, while decoded spaces at the edges are still trimmed.
 */
#include "field_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "unicode_text.hpp"

namespace kivora::anki {
namespace {

// Replaced text is not searched again within a call, so "&amp;amp;" becomes "&amp;" and not "&".
// The search text must not be empty, or the position would never advance.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos);
    return out;
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string cleanFieldText(std::string_view text) {
    // Markup goes: everything from a "<" to the next ">", and a stray ">" too.
    // Text between tags is copied a run at a time.
    std::string stripped;
    stripped.reserve(text.size());
    const auto isBracket = [](char c) { return c == '<' || c == '>'; };
    for (auto pos = text.begin(); pos != text.end();) {
        const auto bracket = std::find_if(pos, text.end(), isBracket);
        stripped.append(pos, bracket);
        if (bracket == text.end()) break;
        // A "<" skips to its ">", while a stray ">" skips only itself: "a<b>c>d" becomes "acd". A
        // "<" that is never closed drops the rest of the text.
        pos = *bracket == '<' ? std::find(bracket, text.end(), '>') : bracket;
        if (pos != text.end()) ++pos;
    }
    // "&amp;" goes first, so "&amp;lt;" ends as "<".
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> entities{{
        {"&amp;", "&"},
        {"&lt;", "<"},
        {"&gt;", ">"},
        {"&nbsp;", " "},
        {"&#39;", "'"},
        {"&quot;", "\""},
    }};
    if (stripped.find('&') != std::string::npos) {
        for (const auto& [entity, replacement] : entities) {
            if (stripped.find(entity) != std::string::npos)
                stripped = replaceAll(std::move(stripped), entity, replacement);
        }
    }
    const std::string_view trimmed = trimWhiteSpace(stripped);
    // Equal sizes mean nothing was trimmed, so the string is returned without another copy.
    if (trimmed.size() == stripped.size()) return stripped;
    return std::string(trimmed);
}

std::string convertAnkiCloze(std::string_view text) {
    static constexpr std::string_view opener = "{{c";
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t marker = text.find(opener, pos);
        if (marker == std::string_view::npos) {
            out.append(text.substr(pos));
            return out;
        }
        out.append(text.substr(pos, marker - pos));
        std::size_t afterDigits = marker + opener.size();
        while (afterDigits < text.size() && isAsciiDigit(text[afterDigits])) ++afterDigits;
        // Without "::" this is no marker, so only the part already scanned is copied and the
        // search resumes after it. In "{{c1:x}}" that part is "{{c1".
        if (text.substr(afterDigits, 2) != "::") {
            out.append(text.substr(marker, afterDigits - marker));
            pos = afterDigits;
            continue;
        }
        const std::size_t contentStart = afterDigits + 2;
        const std::size_t closer = text.find("}}", contentStart);
        if (closer == std::string_view::npos) {
            out.append(text.substr(marker));
            return out;
        }
        const std::string_view content = text.substr(contentStart, closer - contentStart);
        out.append("{{");
        // In "{{c1::Paris::city}}" the content runs from 6 to the closer at 17, and cutting at its
        // first "::" leaves "{{Paris}}". With no hint, find returns npos and the whole content is
        // kept.
        out.append(content.substr(0, content.find("::")));
        out.append("}}");
        pos = closer + 2;
    }
}

std::string classifyNoteType(std::string_view name) {
    std::string lower(name);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Cloze is tested first, so a name holding both "cloze" and "reverse" counts as cloze.
    if (lower.find("cloze") != std::string::npos) return "cloze";
    if (lower.find("reverse") != std::string::npos || lower.find("backward") != std::string::npos) return "reverse";
    return "basic";
}

}  // namespace kivora::anki
