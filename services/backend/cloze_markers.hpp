// Cloze markers: "{{answer}}" or "{{c1::answer}}", the answer ending at the first "}}".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kivora::services {

struct ClozeMarker {
    std::size_t begin;  // offset of "{{"
    std::size_t end;    // offset just past "}}"
    std::string_view answer;
};

std::vector<ClozeMarker> clozeMarkers(std::string_view text);

}  // namespace kivora::services
