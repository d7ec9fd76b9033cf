// Chooses which facts become cards and of which type, for a card style.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "backend/generator/distractors.hpp"
#include "backend/generator/fact.hpp"

namespace kivora::services::generator {

enum class CardStyle { Mixed, Simple, FillInBlank, Quiz };

// "mixed", "simple", "fill-in-blank" or "quiz"; anything else counts as mixed.
CardStyle cardStyle(std::string_view name);

// At most `count` cards from `ranked` (best first), only of the style's types, no two with the same front, in
// the notes' reading order. Mixed keeps every type to half of the cards or fewer whenever the facts allow a
// second type; true/false statements alternate between true and false where a swap is possible.
nlohmann::json planCards(const std::vector<Fact>& ranked, CardStyle style, std::size_t count,
                         const Distractors& distractors);

}  // namespace kivora::services::generator
