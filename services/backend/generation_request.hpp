// Validation of the body of POST /api/generate-cards.
#pragma once

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace kivora::services {

inline constexpr std::size_t kMaxPdfBytes = 10 * 1024 * 1024;
inline constexpr std::size_t kMaxNotesCharacters = 200'000;

// Returns the request with only the known members, or the message for a 400.
std::expected<nlohmann::json, std::string> validateGenerationRequest(const nlohmann::json& body);

}  // namespace kivora::services
