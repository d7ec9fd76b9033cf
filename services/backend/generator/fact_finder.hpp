// Finds the candidate facts of a text of notes from its own structure.
#pragma once

#include <string_view>
#include <vector>

#include "backend/generator/fact.hpp"
#include "backend/generator/note_blocks.hpp"

namespace kivora::services::generator {

// Every candidate, in reading order, each with a first score for its kind; ranking comes later.
std::vector<Fact> findFacts(const std::vector<Block>& blocks);

}  // namespace kivora::services::generator
