/*
 * Finds the numbers in a text and sorts them into pools such as "year", "percent" or
 * "number:bone", and separately judges whether a whole text is a date. numberTokens scans left to
 * right: it reads the digits, drops mere labels, then looks at what touches the number and,
 * failing that, at the next word. The more a number's surroundings say about it, the higher its
 * weight, from 0 for a bare digit to 4 for a year. datePool shares the month, era and word helpers
 * but accepts a text only if each of its parts fits a date.
 */
#include "backend/generator/numbers.hpp"

#include <array>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

bool asciiLetter(char c) { return isUpperAscii(c) || isLowerAscii(c); }

// Words after which a number only labels something.
bool labelWord(std::string_view word) {
    static constexpr std::array<std::string_view, 14> labels = {"chapter", "section", "figure", "fig", "table",
                                                                "step",    "page",    "p",      "pp",  "unit",
                                                                "lecture", "week",    "lesson", "part"};
    const std::string lower = lowerAscii(word);
    for (std::string_view label : labels) {
        if (lower == label) return true;
    }
    return false;
}

// Short words that follow a number without being its unit.
bool joiningWord(std::string_view word) {
    // Compared as is, so the caller has to pass the word in lower case.
    static constexpr std::array<std::string_view, 30> words = {
        "and",  "or",   "of",    "the",  "in", "to",  "on",   "at",    "a",     "an",
        "is",   "are",  "was",   "were", "by", "for", "with", "as",    "but",   "that",
        "from", "when", "after", "it",   "he", "she", "they", "which", "while", "than"};
    for (std::string_view w : words) {
        if (word == w) return true;
    }
    return false;
}

std::string_view wordBefore(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '.')) --end;
    std::size_t start = end;
    while (start > 0 && asciiLetter(text[start - 1])) --start;
    return text.substr(start, end - start);
}

bool monthName(std::string_view word) {
    static constexpr std::array<std::string_view, 12> months = {"jan", "feb", "mar", "apr", "may", "jun",
                                                                "jul", "aug", "sep", "oct", "nov", "dec"};
    std::string lower = lowerAscii(word);
    if (lower.ends_with('.') || lower.ends_with(',')) lower.pop_back();
    if (lower.size() < 3) return false;
    static constexpr std::array<std::string_view, 12> full = {"january",   "february", "march",    "april",
                                                              "may",       "june",     "july",     "august",
                                                              "september", "october",  "november", "december"};
    // Both arrays share an index, one per month.
    for (std::size_t i = 0; i < months.size(); ++i) {
        if (lower == months[i] || lower == full[i] || (lower == "sept" && i == 8)) return true;
    }
    return false;
}

// Words before a number that make a four-digit number a year: "in 1989", "since 1945".
bool timeWord(std::string_view word) {
    static constexpr std::array<std::string_view, 12> words = {"in",     "since", "by",     "until", "from", "after",
                                                               "before", "year",  "around", "circa", "till", "during"};
    const std::string lower = lowerAscii(word);
    for (std::string_view w : words) {
        if (lower == w) return true;
    }
    return false;
}

bool eraWord(std::string_view word) {
    const std::string lower = lowerAscii(word);
    return lower == "bc" || lower == "bce" || lower == "ad" || lower == "ce" || lower == "b.c." || lower == "a.d.";
}

}  // namespace

std::vector<NumberToken> numberTokens(std::string_view s) {
    std::vector<NumberToken> tokens;
    std::size_t i = 0;
    while (i < s.size()) {
        if (!isDigit(s[i])) {
            ++i;
            continue;
        }
        if (isWordCodePoint(codePointBefore(s, i)) || (i > 0 && (s[i - 1] == '.' || s[i - 1] == ','))) {
            // A digit inside a word ("H2O") or after a decimal point: skip the rest of it.
            while (i < s.size() && (isDigit(s[i]) || asciiLetter(s[i]))) ++i;
            continue;
        }
        std::size_t begin = i;
        std::size_t end = i;
        bool separators = false;
        // A comma or point belongs to the number only when a digit follows: "3,000." is read as
        // "3,000" and the closing stop is left out.
        while (end < s.size() && (isDigit(s[end]) || ((s[end] == ',' || s[end] == '.') && end + 1 < s.size() &&
                                                      isDigit(s[end + 1]) && end > begin))) {
            separators = separators || !isDigit(s[end]);
            ++end;
        }
        const std::size_t digits = end - begin;
        // Set before any continue below, so that a number which is passed over is not scanned
        // again.
        i = end;
        if (labelWord(wordBefore(s, begin))) continue;
        const bool currency = begin > 0 && (s[begin - 1] == '$' || s.substr(0, begin).ends_with("\xC2\xA3") ||
                                            s.substr(0, begin).ends_with("\xE2\x82\xAC"));
        // The token starts at the currency sign, so begin moves back by the sign's length in
        // UTF-8: one, two or three bytes.
        if (currency) begin -= s[begin - 1] == '$' ? 1 : (s[begin - 1] == '\xA3' ? 2 : 3);

        std::string pool = "number";
        int weight = digits >= 2 ? 1 : 0;
        // Covers 1000 to 1999 and 2000 to 2099. Here i still marks the end of the digits, and
        // "1,500" fails because of its separator.
        const bool yearShaped =
            digits == 4 && !separators && !currency && (s[i - 4] == '1' || (s[i - 4] == '2' && s[i - 3] == '0'));
        // What is attached: "%", "s" of a decade, a short unit ("5km"), or an ordinal ending.
        std::size_t letters = end;
        while (letters < s.size() && asciiLetter(s[letters])) ++letters;
        const std::string_view attached = s.substr(end, letters - end);
        if (end < s.size() && s[end] == '%') {
            pool = "percent", weight = 3, end += 1;
        } else if (attached == "s" && digits == 4 && !separators) {
            pool = "decade", weight = 3, end = letters;
        } else if (attached == "st" || attached == "nd" || attached == "rd" || attached == "th") {
            pool = "ordinal", weight = 1, end = letters;
        } else if (!attached.empty()) {
            if (attached.size() > 3) continue;  // part of a name such as "B12vitamin"
            // "5km" becomes "number:km", with the unit inside the token, so only numbers with the
            // same unit share a pool.
            pool = "number:" + lowerAscii(attached), weight = 3, end = letters;
        } else if (currency) {
            pool = "money", weight = 3;
        } else {
            // A range "1914–1918" or "1914-1918".
            for (std::string_view dash : {"\xE2\x80\x93", "-"}) {
                const std::size_t after = end + dash.size();
                if (s.substr(end, dash.size()) == dash && after < s.size() && isDigit(s[after])) {
                    std::size_t stop = after;
                    while (stop < s.size() && isDigit(s[stop])) ++stop;
                    // The second number must end cleanly; otherwise only the first is kept as a
                    // plain number. "1914-18" is a range just like "1914-1918".
                    if (stop == s.size() || !isWordCodePoint(codePointAt(s, stop))) {
                        pool = "range", weight = 2, end = stop;
                    }
                    break;
                }
            }
            if (pool == "number") {
                // The following word may be the unit: "206 bones", "3 million", "12 percent", "500 BC".
                std::size_t start = end;
                while (start < s.size() && s[start] == ' ') ++start;
                std::size_t stop = start;
                while (stop < s.size() && (asciiLetter(s[stop]) || (s[stop] == '.' && stop > start))) ++stop;
                std::string word = lowerAscii(s.substr(start, stop - start));
                // Drops a full stop that closes the sentence, moving stop along with the word so
                // that the token for "500 BC." ends after "BC".
                if (word.ends_with('.')) word.pop_back(), --stop;
                // Exactly one space may stand between the number and its unit.
                if (start > end && start - end <= 1 && !word.empty()) {
                    if (word == "percent") {
                        pool = "percent", weight = 3, end = stop;
                    } else if (eraWord(word) && digits <= 4) {
                        // An era makes even a short number a year: "500 BC" is one token with
                        // weight 4.
                        pool = "year", weight = 4, end = stop;
                    } else if (!joiningWord(word) && word.size() <= 12 && isLowerAscii(s[start]) &&
                               !(yearShaped && timeWord(wordBefore(s, begin)))) {
                        // Singular and plural should meet in one pool: "206 bones" and "1 bone"
                        // both get "number:bone". Words of up to three letters, such as "gas",
                        // keep their s.
                        if (word.size() > 3 && word.ends_with('s')) word.pop_back();
                        // Here end stays put: the unit names the pool but is not part of the
                        // token. The time word test above keeps "in 1989 protesters" a year, while
                        // "about 1500 people" becomes "number:people".
                        pool = "number:" + word, weight = 3;
                    }
                }
                // Reached when the next word gave no unit, as in "in 1989 the", so the shape alone
                // decides.
                if (pool == "number" && yearShaped) pool = "year", weight = 4;
            }
        }
        i = end;
        // The scan for attached letters knows only ASCII, so a number that runs into another word
        // character is dropped here.
        if (end < s.size() && isWordCodePoint(codePointAt(s, end))) continue;
        tokens.push_back({begin, end, std::move(pool), weight});
    }
    return tokens;
}

std::optional<std::string> datePool(std::string_view text) {
    std::string_view t = trimView(text);
    for (std::string_view prefix : {"c. ", "ca. ", "circa ", "~"}) {
        // Compares the lower-cased start, so "Circa 1500" is cut down to "1500" as well.
        if (lowerAscii(t.substr(0, prefix.size())) == prefix) t = trimView(t.substr(prefix.size()));
    }
    if (t.empty()) return std::nullopt;
    bool year = false;
    std::size_t words = 0;
    bool onlyYear = true;
    for (std::string_view word : splitWords(t)) {
        ++words;
        // Split ranges such as "1914–1918" and "1914-18" into their ends.
        std::size_t start = 0;
        while (start <= word.size()) {
            std::size_t dash = word.find("\xE2\x80\x93", start);
            std::size_t width = 3;
            const std::size_t hyphen = word.find('-', start);
            // npos is the largest value, so this also picks the hyphen when there is no en dash.
            // The width is that of the separator in bytes.
            if (hyphen < dash) dash = hyphen, width = 1;
            std::string_view part = word.substr(start, dash == std::string_view::npos ? word.npos : dash - start);
            if (part.ends_with(',')) part.remove_suffix(1);
            if (!part.empty()) {
                std::size_t digits = 0;
                while (digits < part.size() && isDigit(part[digits])) ++digits;
                if (digits == part.size()) {
                    // Three or four digits prove a year. One or two are accepted without proving
                    // it, as the day in "14 July 1789" or the end of "1914-18"; five or more rule
                    // out a date.
                    if (digits >= 3 && digits <= 4)
                        year = true;
                    else if (digits > 4)
                        return std::nullopt;
                } else if (digits == 4 && part.substr(4) == "s") {
                    year = true;
                    onlyYear = false;
                } else if (monthName(part) || eraWord(part)) {
                    onlyYear = onlyYear && eraWord(part);
                } else {
                    return std::nullopt;
                }
            }
            if (dash == std::string_view::npos) break;
            // A range is never a single year, so "1914-1918" comes out as "date".
            onlyYear = false;
            start = dash + width;
        }
    }
    // A month or a day alone is not enough: "14 July" returns nothing.
    if (!year) return std::nullopt;
    // "1789" and "500 BC" are "year"; "July 1789" and "1980s" have cleared onlyYear and are
    // "date".
    return std::string(onlyYear && words <= 2 ? "year" : "date");
}

}  // namespace kivora::services::generator
