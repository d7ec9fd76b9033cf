/*
 * Chooses one key term in a sentence by three tests in turn: a term the notes define, a
 * capitalised name, then a long word in frequent use. The constructor builds both lookup tables
 * from the whole notes, and the const searches only read them. The sentences are cut by wordsOf
 * both when counting and when searching, so the count keys agree. A result is a view into the
 * searched sentence with its offset there, so it lasts only as long as that text.
 */
#include "backend/generator/key_terms.hpp"

#include <algorithm>
#include <array>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

struct Word {
    std::string_view text;  // without surrounding punctuation
    std::size_t at;
    bool closesPhrase;  // punctuation follows it: a name does not run past it
};

// An apostrophe or hyphen stays in a word only if a word character follows, so "well-known" is one
// word and a closing quote is left out. A final "'s" is cut from the text after i has passed it,
// so closesPhrase still looks at what follows the whole written word.
std::vector<Word> wordsOf(std::string_view sentence) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < sentence.size()) {
        while (i < sentence.size() && !isWordCodePoint(codePointAt(sentence, i))) ++i;
        const std::size_t start = i;
        while (i < sentence.size() && (isWordCodePoint(codePointAt(sentence, i)) ||
                                       ((sentence[i] == '\'' || sentence[i] == '-') && i + 1 < sentence.size() &&
                                        isWordCodePoint(codePointAt(sentence, i + 1)))))
            ++i;
        if (i == start) break;
        std::string_view word = sentence.substr(start, i - start);
        if (word.ends_with("'s")) word.remove_suffix(2);
        const bool closes = i < sentence.size() && sentence[i] != ' ';
        words.push_back({word, start, closes});
    }
    return words;
}

bool capitalised(std::string_view word) { return !word.empty() && isUpperAscii(word[0]); }

bool connector(std::string_view word) {
    return word == "of" || word == "the" || word == "de" || word == "la" || word == "von" || word == "van" ||
           word == "der" || word == "du" || word == "da";
}

// Words written with a capital for their place or by habit (sentence openers, pronouns, months), which do not
// start a name.
bool commonCapitalised(std::string_view word) {
    // Asked only about the word that would open a name. Further along, a listed word with its
    // capital can still join the phrase.
    static constexpr std::array<std::string_view, 70> words = {
        "I",        "The",       "A",       "An",       "In",       "On",      "At",        "It",       "This",
        "That",     "These",     "Those",   "They",     "We",       "He",      "She",       "You",      "Your",
        "Our",      "Their",     "His",     "Her",      "Its",      "If",      "Unless",    "When",     "Where",
        "While",    "After",     "Before",  "During",   "For",      "To",      "And",       "But",      "Or",
        "With",     "By",        "From",    "As",       "Of",       "So",      "Such",      "Any",      "All",
        "Each",     "No",        "Not",     "Some",     "Monday",   "Tuesday", "Wednesday", "Thursday", "Friday",
        "Saturday", "Sunday",    "January", "February", "March",    "April",   "May",       "June",     "July",
        "August",   "September", "October", "November", "December", "Also",    "However"};
    return std::ranges::find(words, word) != words.end();
}

}  // namespace

KeyTermFinder::KeyTermFinder(const std::vector<std::string>& terms, const std::vector<std::string_view>& sentences) {
    for (const std::string& term : terms) {
        const auto words = splitWords(term);
        // Only the first word is the key; definedTerm compares the rest. A term with no words has
        // no key and is left out.
        if (!words.empty()) termsByFirstWord_[lowerAscii(words[0])].push_back(term);
    }
    for (std::string_view sentence : sentences) {
        for (const Word& word : wordsOf(sentence)) ++wordCounts_[lowerAscii(word.text)];
    }
}

std::optional<KeyTerm> KeyTermFinder::find(std::string_view sentence) const {
    if (auto term = definedTerm(sentence)) return term;
    if (auto term = name(sentence)) return term;
    return repeatedWord(sentence);
}

std::optional<KeyTerm> KeyTermFinder::definedTerm(std::string_view sentence) const {
    for (const Word& word : wordsOf(sentence)) {
        const auto candidates = termsByFirstWord_.find(lowerAscii(word.text));
        if (candidates == termsByFirstWord_.end()) continue;
        // The longest term starting here: "cell membrane" before "cell".
        std::optional<KeyTerm> best;
        for (const std::string& term : candidates->second) {
            // The sentence is cut where the term would end, so a later use of the same term is not
            // taken for one at this word.
            if (findWord(sentence.substr(0, word.at + term.size()), term, word.at) != word.at) continue;
            if (!best || term.size() > best->term.size())
                best = KeyTerm{sentence.substr(word.at, term.size()), word.at, "term"};
        }
        if (best) return best;
    }
    return std::nullopt;
}

std::optional<KeyTerm> KeyTermFinder::name(std::string_view sentence) const {
    const auto words = wordsOf(sentence);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string_view first = words[i].text;
        if (!capitalised(first) || commonCapitalised(first) || first.size() == 1) continue;
        std::size_t last = i;
        // An initial ("Franklin D. Roosevelt") carries the name on past its full stop.
        const auto initial = [&](const Word& w) {
            return w.text.size() == 1 && isUpperAscii(w.text[0]) && w.at + 2 < sentence.size() &&
                   sentence[w.at + 1] == '.' && sentence[w.at + 2] == ' ';
        };
        // The limit is checked before each step, and a step over a connector adds two words, so a
        // phrase can reach seven. "Treaty of Versailles" grows from last = 0 to 2 in one step;
        // "Bank of the West" stops at "Bank", because two connectors in a row are not bridged.
        while ((!words[last].closesPhrase || initial(words[last])) && last + 1 < words.size() && last - i < 5) {
            if (capitalised(words[last + 1].text)) {
                ++last;
            } else if (connector(words[last + 1].text) && last + 2 < words.size() && !words[last + 1].closesPhrase &&
                       capitalised(words[last + 2].text)) {
                last += 2;
            } else {
                break;
            }
        }
        // A lone capitalised word opening the sentence is only a capital letter.
        if (last == i && i == 0) continue;
        // The end comes from the word without its possessive, so "in Newton's day" yields
        // "Newton". In "Newton's Laws" the "'s" stays, since the phrase is one unbroken slice of
        // the sentence.
        const std::size_t end = words[last].at + words[last].text.size();
        const std::string_view phrase = sentence.substr(words[i].at, end - words[i].at);
        // All capitals is an abbreviation: it stands in for other abbreviations, not for names.
        const bool abbreviation = std::ranges::none_of(phrase, isLowerAscii);
        return KeyTerm{phrase, words[i].at, abbreviation ? "acronym" : "name"};
    }
    return std::nullopt;
}

std::optional<KeyTerm> KeyTermFinder::repeatedWord(std::string_view sentence) const {
    std::optional<KeyTerm> best;
    std::size_t bestCount = 0;
    for (const Word& word : wordsOf(sentence)) {
        if (word.text.size() < 8 || !isLowerAscii(word.text[0]) || word.text.ends_with("ly")) continue;
        const auto count = wordCounts_.find(lowerAscii(word.text));
        // Three uses are the minimum, and only a strictly higher count replaces the best, so of
        // two words used five times each the earlier in the sentence is kept.
        if (count == wordCounts_.end() || count->second < 3 || count->second <= bestCount) continue;
        best = KeyTerm{word.text, word.at, ""};
        bestCount = count->second;
    }
    return best;
}

}  // namespace kivora::services::generator
