// Wrong answers for multiple choice and false statements, taken from the same notes: other terms for a term,
// other years for a year, other abbreviations for an abbreviation.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "backend/generator/fact.hpp"

namespace kivora::services::generator {

class Distractors {
public:
    explicit Distractors(const std::vector<Fact>& facts);

    // Up to `count` answers from the pool of `fact`, none the same as its answer or already in `context`:
    // first those of its own section, then the nearest in the notes.
    std::vector<std::string> pick(const Fact& fact, std::size_t count, std::string_view context) const;

private:
    struct Entry {
        std::string value;
        std::string key;
        std::size_t section;
        std::size_t position;
    };
    std::map<std::string, std::vector<Entry>> pools_;
};

}  // namespace kivora::services::generator
