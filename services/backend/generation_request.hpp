// Validation of the body of POST /api/generate-cards.
#pragma once

#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace kivora::services {

inline constexpr std::size_t kMaxPdfBytes = 10 * 1024 * 1024;
inline constexpr std::size_t kMaxNotesCharacters = 200'000;
// The largest valid request body: a 10 MB PDF in base64 (13,981,016 characters) and its few other members.
inline constexpr std::size_t kMaxGenerationBodyBytes = 14 * 1024 * 1024;
inline constexpr const char* kGenerationTooLarge =
    "The request is too large. Notes are limited to 200,000 characters and PDFs to 10 MB.";

// Returns the request with only the known members, or the message for a 400.
std::expected<nlohmann::json, std::string> validateGenerationRequest(const nlohmann::json& body);

}  // namespace kivora::services
