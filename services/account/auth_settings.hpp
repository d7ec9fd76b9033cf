// How the account service is configured: its address, signing secret, token lifetime, redirect
// targets and sign-in limits.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace kivora::services {

struct AuthSettings {
    std::string baseUrl;    // "http://127.0.0.1:PORT"
    std::string jwtSecret;  // HMAC key for access tokens and stored code hashes
    std::chrono::seconds accessTokenLifetime{3600};
    std::vector<std::string> allowedRedirects;  // first one is the default
    int failuresPerEmail = 10;
    int failuresPerAddress = 30;
    std::chrono::seconds failureWindow{15 * 60};
};

}  // namespace kivora::services
