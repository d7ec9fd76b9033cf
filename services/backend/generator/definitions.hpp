// Sentences that define: "The heart is a muscular organ ...", "Entropy refers to ...", "Osmosis means ...",
// and sentences that name: "A group of lions is called a pride".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kivora::services::generator {

struct DefinitionMatch {
    std::string_view subject;    // as written ("The heart"), after any opening clause ("In biology, ")
    std::string_view verb;       // "is", "are", "refers to", "means", "is defined as", "is called" ...
    std::string_view predicate;  // what follows the verb, without the closing punctuation
    std::size_t predicateAt;
    std::string_view term;  // the word to learn: the subject without its article, or for a naming the name
    std::size_t termAt;
    bool naming;  // "is called", "is known as": the predicate is the name
    bool strong;  // a defining verb, or "is" followed by a class ("is a ...", "is the ...")
};

std::optional<DefinitionMatch> findDefinition(std::string_view sentence);

}  // namespace kivora::services::generator
