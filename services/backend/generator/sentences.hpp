// Splits a run of prose into sentences.
#pragma once

#include <string_view>
#include <vector>

namespace kivora::services::generator {

struct SentenceSpan {
    std::string_view text;  // trimmed, closing punctuation included
    std::size_t offset;     // within the run
};

// Sentences end at ".", "!" or "?" before a space and a capital, digit or opening quote, except after
// common abbreviations ("e.g.", "Dr.") and initials.
std::vector<SentenceSpan> splitSentences(std::string_view run);

}  // namespace kivora::services::generator
