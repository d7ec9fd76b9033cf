// Small text helpers of the offline generator: trimming, case, words and their boundaries in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kivora::services::generator {

inline constexpr std::size_t kNowhere = std::string_view::npos;

std::string_view trimView(std::string_view text);
std::string lowerAscii(std::string_view text);
bool isUpperAscii(char c);
bool isLowerAscii(char c);
bool isDigit(char c);

// FNV-1a: the same text gives the same number on every run and machine.
std::uint64_t stableHash(std::string_view text);

// True for letters and digits of any script; false for spaces, punctuation and symbols.
bool isWordCodePoint(char32_t c);
char32_t codePointAt(std::string_view text, std::size_t at);
char32_t codePointBefore(std::string_view text, std::size_t at);

// True when [begin, end) of `text` is not joined to a word on either side.
bool onWordBoundaries(std::string_view text, std::size_t begin, std::size_t end);

// The first whole-word occurrence of `word` in `text` at or after `from`, ASCII case ignored; kNowhere if none.
std::size_t findWord(std::string_view text, std::string_view word, std::size_t from = 0);

// Whitespace-separated words.
std::vector<std::string_view> splitWords(std::string_view text);
std::size_t wordCount(std::string_view text);

// `text` with ASCII letters folded to lower case, runs of whitespace made one space, and a leading
// "a ", "an " or "the " dropped: the key under which two mentions of a term are the same term.
std::string termKey(std::string_view text);

// `text` with its first letter in the case of `model`'s first letter, unless `text` looks like a name
// (a capital after its first letter, or no lower-case letter at all).
std::string matchLeadingCase(std::string_view text, std::string_view model);

}  // namespace kivora::services::generator
