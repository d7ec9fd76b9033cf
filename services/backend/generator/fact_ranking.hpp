// Orders the candidate facts best first and drops the ones that repeat another.
#pragma once

#include <string_view>
#include <vector>

#include "backend/generator/fact.hpp"

namespace kivora::services::generator {

// Best first: facts of defining kinds, terms the notes keep using, sentences of a readable length, and every
// section having its turn before a section's weaker facts. A term is learnt from one fact only; a sentence's
// other facts come after every sentence's first, for a style its first fact cannot serve.
std::vector<Fact> rankFacts(std::vector<Fact> facts, std::string_view notes);

}  // namespace kivora::services::generator
