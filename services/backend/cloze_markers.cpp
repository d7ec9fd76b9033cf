#include "backend/cloze_markers.hpp"

#include <cctype>

namespace kivora::services {

namespace {

// Length of a "c<digits>::" prefix at the start of `text`, or 0.
std::size_t numberedPrefix(std::string_view text) {
    if (text.empty() || text[0] != 'c') return 0;
    std::size_t i = 1;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i == 1 || text.substr(i, 2) != "::") return 0;
    return i + 2;
}

}  // namespace

std::vector<ClozeMarker> clozeMarkers(std::string_view text) {
    std::vector<ClozeMarker> markers;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = text.find("{{", from);
        if (open == std::string_view::npos) break;
        const std::size_t inner = open + 2;
        // The answer has at least one character, so its closing pair is looked for one further on; a prefix only
        // counts when an answer follows it.
        std::size_t start = inner + numberedPrefix(text.substr(inner));
        std::size_t close = text.find("}}", start + 1);
        if (start != inner && (close == std::string_view::npos || start >= text.size())) {
            start = inner;
            close = text.find("}}", start + 1);
        }
        if (close == std::string_view::npos) break;
        markers.push_back({open, close + 2, text.substr(start, close - start)});
        from = close + 2;
    }
    return markers;
}

}  // namespace kivora::services
