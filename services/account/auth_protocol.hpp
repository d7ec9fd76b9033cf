// The account protocol's shapes as clients read them: the user object, the session body and the
// access token's claims, the fragment a browser redirect carries, and the errors clients tell apart.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "account/user_store.hpp"
#include "common/api_error.hpp"

namespace kivora::services::protocol {

nlohmann::json userJson(const UserRecord& user);

// Claims of an access token; `user` is the userJson of its bearer, `method` the way they signed in.
nlohmann::json accessTokenClaims(const std::string& issuer, const nlohmann::json& user, const std::string& sessionId,
                                 const std::string& method, std::int64_t issuedAt, std::int64_t lifetime);

// The body of a token grant.
nlohmann::json sessionJson(const std::string& accessToken, const std::string& refreshToken, std::int64_t issuedAt,
                           std::int64_t lifetime, nlohmann::json user);

// A session handed over in a redirect's fragment; `type` ("signup", "recovery") is added when given.
std::string sessionFragment(const nlohmann::json& session, const std::string& type);

// Appends a query to an address that may already have one.
std::string withQuery(const std::string& address, const std::string& query);

// The errors several flows answer with.
ApiError validationFailed(std::string message);
ApiError invalidEmail();
ApiError invalidCredentials();
ApiError otpExpired();
ApiError userNotFound();
ApiError rateLimited();
ApiError hashingFailed();

}  // namespace kivora::services::protocol
