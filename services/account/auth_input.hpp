// Rules for what clients send: e-mail addresses, passwords and PKCE challenges.
#pragma once

#include <optional>
#include <string>

#include "common/api_error.hpp"

namespace kivora::services {

std::string normaliseEmail(std::string email);
bool validEmail(const std::string& email);

// The error a new password earns, if any.
std::optional<ApiError> passwordProblem(const std::string& password);

// "s256" or "plain" in any case, lower-cased; anything else is refused.
std::optional<std::string> normaliseChallengeMethod(const std::string& method);
bool challengeMatches(const std::string& challenge, const std::string& method, const std::string& verifier);

}  // namespace kivora::services
