// The services' optional links to the outside: Google sign-in and e-mail over SMTP. Both are off
// unless configured, in the environment or in `<dataDir>/kivora-services.conf` (lines of
// NAME=value with the same names; a variable set in the environment wins over the file):
//
//   KIVORA_GOOGLE_CLIENT_ID, KIVORA_GOOGLE_CLIENT_SECRET,
//   KIVORA_GOOGLE_AUTH_URL, KIVORA_GOOGLE_TOKEN_URL, KIVORA_GOOGLE_USERINFO_URL  (other OpenID providers, tests)
//   KIVORA_SMTP_URL, KIVORA_SMTP_USER, KIVORA_SMTP_PASSWORD, KIVORA_SMTP_FROM, KIVORA_SMTP_TIMEOUT
//
//   kivora::services::Options options = ...;  // dataDir and onMail set first
//   for (const auto& line : kivora::services::applyExternalConfig(options)) log(line);
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/environment.hpp"
#include "services.hpp"

namespace kivora::services {

inline constexpr const char* kExternalConfigFile = "kivora-services.conf";

// Adds the Google provider and SMTP delivery (beside the outbox and `options.onMail`) that the
// configuration asks for. Returns lines for the log saying what was turned on and what was refused
// and why; they never carry a secret.
std::vector<std::string> applyExternalConfig(Options& options, const Environment& environment = processEnvironment());

}  // namespace kivora::services
