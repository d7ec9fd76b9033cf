/*
 * Looks at each " (" in a sentence and reads the bracket in one of two ways: as a short form
 * explained by the words before it, or as the long form of the word before it. In both cases
 * longFormStart matches the short form's letters backwards, and in the first windowStart limits
 * how far back it may look. The matches hold views into the caller's sentence, so its characters
 * must outlive them.
 */
#include "backend/generator/acronyms.hpp"

#include <algorithm>
#include <optional>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

bool letterOrDigit(char c) { return isUpperAscii(c) || isLowerAscii(c) || isDigit(c); }

// Asking for two capitals keeps out words such as "Paris", while "mRNA" and "R&D" pass.
bool shortFormShape(std::string_view s) {
    if (s.size() < 2 || s.size() > 10 || !(isUpperAscii(s[0]) || isLowerAscii(s[0]))) return false;
    if (std::ranges::count_if(s, isUpperAscii) < 2) return false;
    return std::ranges::all_of(s, [](char c) { return letterOrDigit(c) || c == '-' || c == '&'; });
}

char lower(char c) { return isUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }

// Where the long form starts in `before`: every letter of `shortForm` is found, in order from the end, and the
// first one starts a word (the matching rule of Schwartz and Hearst).
std::optional<std::size_t> longFormStart(std::string_view shortForm, std::string_view before) {
    if (before.empty()) return std::nullopt;
    std::ptrdiff_t s = static_cast<std::ptrdiff_t>(shortForm.size()) - 1;
    std::ptrdiff_t l = static_cast<std::ptrdiff_t>(before.size()) - 1;
    while (s >= 0) {
        const char c = lower(shortForm[static_cast<std::size_t>(s)]);
        // A hyphen or ampersand in the short form needs no counterpart in the long form.
        if (!letterOrDigit(c)) {
            --s;
            continue;
        }
        // Steps left to the next matching character. The short form's first letter must also have
        // no letter or digit before it, so the C of "CPU" cannot match in the middle of a word.
        while (l >= 0 && (lower(before[static_cast<std::size_t>(l)]) != c ||
                          (s == 0 && l > 0 && letterOrDigit(before[static_cast<std::size_t>(l - 1)]))))
            --l;
        if (l < 0) return std::nullopt;
        // Stepping past the match keeps one character from serving two letters.
        --l;
        --s;
    }
    // `l` has already moved one place left of the last match, so one is added back.
    return static_cast<std::size_t>(l + 1);
}

// The words right before `end` that could hold a long form for an abbreviation of `letters` characters.
std::size_t windowStart(std::string_view text, std::size_t end, std::size_t letters) {
    // Three characters allow min(8, 6) = 6 words, seven allow min(12, 14) = 12.
    std::size_t words = std::min(letters + 5, letters * 2);
    std::size_t at = end;
    while (at > 0 && words > 0) {
        while (at > 0 && text[at - 1] == ' ') --at;
        while (at > 0 && text[at - 1] != ' ' && text[at - 1] != ',' && text[at - 1] != ';' && text[at - 1] != ':' &&
               text[at - 1] != '(')
            --at;
        --words;
        if (at > 0 && text[at - 1] != ' ') break;  // a clause boundary
    }
    return at;
}

}  // namespace

std::vector<AcronymMatch> findAcronyms(std::string_view sentence) {
    std::vector<AcronymMatch> found;
    std::size_t from = 0;
    while (true) {
        const std::size_t open = sentence.find(" (", from);
        if (open == std::string_view::npos) break;
        const std::size_t close = sentence.find(')', open + 2);
        if (close == std::string_view::npos) break;
        // Moves past the opening bracket only, so another " (" inside this pair is still examined.
        from = open + 2;
        const std::string_view inside = trimView(sentence.substr(open + 2, close - open - 2));
        // The offset is a pointer difference, so trimView must return a view into its argument.
        const std::size_t insideAt = static_cast<std::size_t>(inside.data() - sentence.data());

        if (shortFormShape(inside)) {
            const std::size_t window = windowStart(sentence, open, inside.size());
            const std::string_view before = sentence.substr(window, open - window);
            if (const auto start = longFormStart(inside, before)) {
                const std::string_view longForm = trimView(before.substr(*start));
                if (longForm.size() > inside.size() && wordCount(longForm) >= 2)
                    found.push_back(
                        {inside, insideAt, longForm, static_cast<std::size_t>(longForm.data() - sentence.data())});
            }
            // A bracket shaped like a short form is finished here even if no long form was found;
            // the other reading is not tried.
            continue;
        }
        // "CPU (Central Processing Unit)": the word before the bracket is the short form.
        std::size_t wordStart = open;
        while (wordStart > 0 && sentence[wordStart - 1] != ' ') --wordStart;
        const std::string_view word = sentence.substr(wordStart, open - wordStart);
        if (shortFormShape(word) && wordCount(inside) >= 2 && wordCount(inside) <= word.size() + 5) {
            const auto start = longFormStart(word, inside);
            // Only a match at 0 counts, so the bracket must open with the long form: "CPU (the
            // Central Processing Unit)" matches at 4 and is refused.
            if (start && *start == 0) found.push_back({word, wordStart, inside, insideAt});
        }
    }
    return found;
}

}  // namespace kivora::services::generator
