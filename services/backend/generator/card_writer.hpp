// Writes one fact as a card of one type, in the shapes the interface receives.
#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "backend/generator/distractors.hpp"
#include "backend/generator/fact.hpp"

namespace kivora::services::generator {

enum class CardType { Basic, Reverse, Cloze, MultipleChoice, TrueFalse, Code };

// Nothing when the fact cannot make that type: no blank to make, too few wrong answers, no statement.
// `falseStatement` asks a true/false card to swap the answer for another of the notes; without one to swap
// in, the statement stays true.
std::optional<nlohmann::json> writeCard(const Fact& fact, CardType type, const Distractors& distractors,
                                        bool falseStatement);

}  // namespace kivora::services::generator
