// What Kivora asks a chat-completions model for, and how it reads the answer.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kivora::services {

// The request body: the instructions with the card shapes, the style, the count and the notes, asking for a
// JSON object as the answer.
nlohmann::json chatRequestBody(std::string_view model, std::string_view notes, std::string_view style,
                               std::size_t count);

// The card array from a chat-completions answer: the first choice's message content, a JSON object with
// `cards` (or the array itself), possibly inside a code fence. The error is a sentence for the user.
std::expected<nlohmann::json, std::string> cardsFromChatAnswer(std::string_view answerBody);

}  // namespace kivora::services
