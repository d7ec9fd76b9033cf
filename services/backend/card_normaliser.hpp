// The one gate every generator's cards pass before they reach the interface.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kivora::services {

// Longest accepted strings, in code points.
inline constexpr std::size_t kMaxCardTextLength = 2'000;  // fronts, backs, questions, statements, cloze texts
inline constexpr std::size_t kMaxCodeLength = 6'000;      // the code of a code card
inline constexpr std::size_t kMaxOptionLength = 300;      // one multiple-choice option

// The well-formed cards of `cards` in order, each reduced to its type's members: known types only, and only
// the types of `style` ("simple": basic and reverse; "fill-in-blank": cloze; "quiz": mc and tf; "mixed": all);
// trimmed, non-empty strings within the limits; a boolean true/false answer; exactly four distinct options
// with an `answer` index 0-3; a cloze text with at least one blank; a code card with its code in `question`
// and the explanation in `answer`; no front repeated; at most `count` cards. Anything else in `cards` (or
// `cards` not being an array) is dropped.
nlohmann::json normaliseCards(const nlohmann::json& cards, std::size_t count, std::string_view style = "mixed");

}  // namespace kivora::services
