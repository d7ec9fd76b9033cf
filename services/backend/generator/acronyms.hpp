// Abbreviations defined in the text: "Central Processing Unit (CPU)" and "CPU (Central Processing Unit)".
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace kivora::services::generator {

struct AcronymMatch {
    std::string_view shortForm;
    std::size_t shortAt;
    std::string_view longForm;
    std::size_t longAt;
};

// Pairs whose long form spells out the short form's letters, the first of them starting a word.
std::vector<AcronymMatch> findAcronyms(std::string_view sentence);

}  // namespace kivora::services::generator
