// HS256 JSON Web Tokens: signing and verification of access tokens.
#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include <nlohmann/json.hpp>

namespace kivora::services::jwt {

enum class VerifyError { Malformed, BadSignature, Expired };

std::string sign(const nlohmann::json& claims, const std::string& secret);

// Checks structure, algorithm, signature and `exp` against `now` (unix seconds).
std::expected<nlohmann::json, VerifyError> verify(const std::string& token, const std::string& secret,
                                                  std::int64_t now);

}  // namespace kivora::services::jwt
