/*
 * Scans the text for its bracket depth first and hands it to the parser only when that depth is
 * within the bound; both kinds of refusal come back as a discarded value, not an exception.
 */
#include "common/bounded_json.hpp"

#include <algorithm>

namespace kivora::services {

namespace {

// The deepest nesting of `text`, counting brackets outside strings; stops counting past `limit`.
std::size_t nesting(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    std::size_t deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it stay uncounted.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            // With a limit of 64 the scan ends at the 65th open bracket.
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth is unsigned, so a stray closing bracket must not take it below zero;
            // rejecting such text is left to the parser.
            --depth;
        }
    }
    return deepest;
}

}  // namespace

nlohmann::json parseBoundedJson(std::string_view text, std::size_t maxDepth) {
    if (nesting(text, maxDepth) > maxDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
    // The last argument turns exceptions off, which makes a syntax error a discarded value.
    return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace kivora::services
