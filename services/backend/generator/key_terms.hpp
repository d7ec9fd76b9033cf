// The word a sentence turns on when it defines nothing itself: a term defined elsewhere in the notes,
// a name ("Treaty of Versailles"), or a long word the notes keep using.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivora::services::generator {

struct KeyTerm {
    std::string_view term;
    std::size_t at;
    std::string pool;  // "term" for defined terms, "name" for names, "" for repeated words
};

class KeyTermFinder {
public:
    // `terms` are the notes' defined terms as written; `sentences` all the sentences, for word counts.
    KeyTermFinder(const std::vector<std::string>& terms, const std::vector<std::string_view>& sentences);

    std::optional<KeyTerm> find(std::string_view sentence) const;

private:
    std::optional<KeyTerm> definedTerm(std::string_view sentence) const;
    std::optional<KeyTerm> name(std::string_view sentence) const;
    std::optional<KeyTerm> repeatedWord(std::string_view sentence) const;

    std::map<std::string, std::vector<std::string>> termsByFirstWord_;  // lower-case first word -> terms
    std::map<std::string, std::size_t> wordCounts_;                     // lower-case word -> uses
};

}  // namespace kivora::services::generator
