// Sessions: opening one with its first refresh token, rotating refresh tokens, the signed access
// tokens, recognising a bearer, and signing out.
#pragma once

#include <chrono>
#include <expected>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "account/auth_settings.hpp"
#include "account/user_store.hpp"
#include "common/api_error.hpp"
#include "common/clock.hpp"

namespace kivora::services {

// The verified bearer of an access token.
struct Principal {
    std::string userId;
    std::string sessionId;
    nlohmann::json claims;
};

class Sessions {
public:
    template <typename T>
    using Result = std::expected<T, ApiError>;

    Sessions(UserStore& users, const AuthSettings& settings, Clock clock);

    // Opens a session for an existing user and answers with the body of a token grant.
    nlohmann::json open(const DatabaseLock& lock, const std::string& userId, const std::string& method);

    // Trades a refresh token for a new one in the same session; a token used twice ends the session.
    Result<nlohmann::json> refresh(const std::string& refreshToken);

    Result<Principal> authenticate(const std::optional<std::string>& accessToken);

    // scope: "global" (or empty) ends every session of the user, "local" this one, "others" the rest.
    Result<void> end(const Principal& principal, const std::string& scope);

private:
    nlohmann::json grant(const DatabaseLock& lock, const std::string& userId, const std::string& sessionId,
                         const std::string& refreshToken, const std::string& method);

    UserStore& users_;
    std::string issuer_;
    std::string secret_;
    std::chrono::seconds lifetime_;
    Clock now_;
};

}  // namespace kivora::services
