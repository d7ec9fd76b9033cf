/*
 * Text helpers for UTF-8 notes, with case folding limited to ASCII letters. Word searches compare
 * bytes and then check the code points on both sides, which codePointAt decodes. The end of the
 * text and stray bytes decode to values that are not word characters, so they act as boundaries.
 * The trimming and splitting functions return views into their input, which must outlive them.
 */
#include "backend/generator/text_tools.hpp"

#include <algorithm>

namespace kivora::services::generator {

namespace {

bool space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

char lower(char c) { return isUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool isUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
bool isLowerAscii(char c) { return c >= 'a' && c <= 'z'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Stripping a no-break space trims the rest again, so ordinary and no-break spaces may alternate
// at either end. Each such call gets text two bytes shorter, so the recursion ends.
std::string_view trimView(std::string_view text) {
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // A no-break space (U+00A0) at either end counts as a space too.
    while (text.starts_with("\xC2\xA0")) text = trimView(text.substr(2));
    while (text.ends_with("\xC2\xA0")) text = trimView(text.substr(0, text.size() - 2));
    return text;
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    // Each byte maps to one byte and non-ASCII bytes stay as they are, so offsets in the result
    // match those in the input.
    std::ranges::transform(out, out.begin(), lower);
    return out;
}

std::uint64_t stableHash(std::string_view text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : text) {
        // Without the cast, a signed char would be sign-extended for bytes from 0x80 up, and the
        // hash would differ between platforms.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Above ASCII this works by exclusion: a code point outside the ranges below counts as part of a
// word.
bool isWordCodePoint(char32_t c) {
    if (c < 0x80)
        return isUpperAscii(static_cast<char>(c)) || isLowerAscii(static_cast<char>(c)) ||
               isDigit(static_cast<char>(c));
    if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;  // ª µ º; the rest are symbols and spaces
    if (c == 0xD7 || c == 0xF7) return false;                  // × ÷
    if (c >= 0x2000 && c <= 0x2BFF) return false;              // punctuation, arrows, maths, shapes
    if (c >= 0x3000 && c <= 0x303F) return false;              // CJK punctuation
    if (c >= 0xFE30 && c <= 0xFE4F) return false;
    if (c >= 0xFF00 && c <= 0xFF0F) return false;
    return c != 0xFFFD;
}

char32_t codePointAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[at]);
    // The lead byte gives the sequence length; a continuation byte in its place gets length 1 and
    // becomes U+FFFD on the next line.
    std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1) return lead < 0x80 ? lead : 0xFFFD;
    if (at + length > text.size()) return 0xFFFD;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. For "é" (C3 A9), C3 gives 3, and 3 << 6 with 0x29 added gives 0xE9.
    char32_t value = lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    return value;
}

// Steps back over continuation bytes, at most four bytes in all, to find the lead byte of the
// character that ends at `at`.
char32_t codePointBefore(std::string_view text, std::size_t at) {
    if (at == 0 || at > text.size()) return 0;
    std::size_t start = at - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 && at - start < 4) --start;
    return codePointAt(text, start);
}

bool onWordBoundaries(std::string_view text, std::size_t begin, std::size_t end) {
    return !isWordCodePoint(codePointBefore(text, begin)) && !isWordCodePoint(codePointAt(text, end));
}

std::size_t findWord(std::string_view text, std::string_view word, std::size_t from) {
    // An empty word must stop here, since the loop reads word[0].
    if (word.empty() || word.size() > text.size()) return kNowhere;
    for (std::size_t at = from; at + word.size() <= text.size(); ++at) {
        if (lower(text[at]) != lower(word[0])) continue;
        bool same = true;
        for (std::size_t i = 1; i < word.size() && same; ++i) same = lower(text[at + i]) == lower(word[i]);
        // A match inside a longer word is skipped and the search goes on: "cat" in "concatenate
        // cat" is found at 12, not at 3.
        if (same && onWordBoundaries(text, at, at + word.size())) return at;
    }
    return kNowhere;
}

std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && space(text[i])) ++i;
        const std::size_t start = i;
        while (i < text.size() && !space(text[i])) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

// Gives the same number as splitWords(text).size() without building the vector.
std::size_t wordCount(std::string_view text) {
    std::size_t count = 0;
    bool inWord = false;
    for (char c : text) {
        if (space(c)) {
            inWord = false;
        } else if (!inWord) {
            inWord = true;
            ++count;
        }
    }
    return count;
}

std::string termKey(std::string_view text) {
    std::string key;
    for (std::string_view word : splitWords(text)) {
        if (!key.empty()) key.push_back(' ');
        key += lowerAscii(word);
    }
    for (std::string_view article : {"a ", "an ", "the "}) {
        // At most one article is dropped. "The" alone stays "the", because the key has no space
        // after it.
        if (key.starts_with(article) && key.size() > article.size()) return key.substr(article.size());
    }
    return key;
}

std::string matchLeadingCase(std::string_view text, std::string_view model) {
    std::string out(text);
    if (out.empty() || model.empty()) return out;
    // "DNA" has no lower-case letter and "mRNA" has a later capital, so both keep their case;
    // "Mitosis" with the model "osmosis" becomes "mitosis". The empty check above makes begin() +
    // 1 valid.
    const bool looksLikeName =
        std::any_of(out.begin() + 1, out.end(), isUpperAscii) || std::none_of(out.begin(), out.end(), isLowerAscii);
    if (looksLikeName) return out;
    if (isUpperAscii(model[0]) && isLowerAscii(out[0])) out[0] = static_cast<char>(out[0] - 'a' + 'A');
    if (isLowerAscii(model[0]) && isUpperAscii(out[0])) out[0] = lower(out[0]);
    return out;
}

}  // namespace kivora::services::generator
