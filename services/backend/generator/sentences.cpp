/*
 * Cuts a run of prose into trimmed sentences that are views into it, each with its offset. A mark
 * ends a sentence only if a space and a likely opening follow; otherwise the text stays joined and
 * the scan goes on. What is left at the end becomes the last sentence, with or without a closing
 * mark.
 */
#include "backend/generator/sentences.hpp"

#include <array>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

bool abbreviationBefore(std::string_view run, std::size_t dot) {
    // Stopping at "(" as well as at a space lets "(e.g." be looked up as "e.g".
    std::size_t start = dot;
    while (start > 0 && run[start - 1] != ' ' && run[start - 1] != '(') --start;
    const std::string word = lowerAscii(run.substr(start, dot - start));
    if (word.size() == 1 && isUpperAscii(run[start])) return true;  // an initial: "J. Watson"
    static constexpr std::array<std::string_view, 26> known = {
        "e.g", "i.e",    "etc", "vs", "dr", "mr", "mrs", "ms", "prof", "st", "jr", "sr",  "fig",
        "no",  "approx", "ca",  "c",  "cf", "al", "vol", "pp", "p",    "ed", "eq", "inc", "ltd"};
    for (std::string_view k : known) {
        if (word == k) return true;
    }
    return false;
}

bool opensSentence(char c) { return isUpperAscii(c) || isDigit(c) || c == '"' || c == '\'' || c == '(' || c == '['; }

}  // namespace

std::vector<SentenceSpan> splitSentences(std::string_view run) {
    std::vector<SentenceSpan> sentences;
    std::size_t start = 0;
    const auto add = [&](std::size_t end) {
        const std::string_view raw = run.substr(start, end - start);
        const std::string_view text = trimView(raw);
        // The offset is the start of the piece plus the blanks trimmed from its front.
        if (!text.empty()) sentences.push_back({text, start + static_cast<std::size_t>(text.data() - raw.data())});
        start = end;
    };
    for (std::size_t i = 0; i < run.size(); ++i) {
        const char c = run[i];
        if (c != '.' && c != '!' && c != '?') continue;
        // Closing quotes and brackets after the mark stay with the sentence they close.
        std::size_t end = i + 1;
        while (end < run.size() && (run[end] == '"' || run[end] == ')' || run[end] == '\'')) ++end;
        // A dot inside "3.5" has no space after it and is passed over here.
        if (end >= run.size() || run[end] != ' ') continue;
        std::size_t next = end;
        while (next < run.size() && run[next] == ' ') ++next;
        // Curly opening quotes are three bytes starting with E2.
        if (next >= run.size() || (!opensSentence(run[next]) && static_cast<unsigned char>(run[next]) != 0xE2))
            continue;
        if (c == '.' && abbreviationBefore(run, i)) continue;
        add(end);
    }
    add(run.size());
    return sentences;
}

}  // namespace kivora::services::generator
