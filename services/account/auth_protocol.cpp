/*
 * Turns user records, tokens and times into the JSON objects, redirect strings and error values
 * the account flows answer with, keeping no state of its own. The pieces feed each other:
 * accessTokenClaims reads id, email and metadata from the object userJson builds, and
 * sessionFragment reads the keys sessionJson writes, so a renamed key has to change on both sides.
 * User objects carry times formatted by rfc3339, while claims and sessions carry integers whose
 * expiry is issuedAt plus lifetime.
 */
#include "account/auth_protocol.hpp"

#include "common/clock.hpp"
#include "common/http.hpp"

namespace kivora::services::protocol {

using nlohmann::json;

json userJson(const UserRecord& u) {
    // email_verified follows the record's confirmation time here, not the flag of the same name
    // that the sign-up flows keep in the user's metadata.
    json identityData = {{"email", u.email},
                         {"email_verified", u.emailConfirmedAt.has_value()},
                         {"phone_verified", false},
                         {"sub", u.id}};
    // The single identity is derived from the record itself and shares the user's id. json::array
    // is spelled out so that a one-element list stays an array and is not read as an object.
    json user = {
        {"id", u.id},
        {"aud", "authenticated"},
        {"role", "authenticated"},
        {"email", u.email},
        {"phone", ""},
        {"app_metadata", {{"provider", u.provider}, {"providers", json::array({u.provider})}}},
        {"user_metadata", u.metadata},
        {"identities", json::array({{{"identity_id", u.id},
                                     {"id", u.id},
                                     {"user_id", u.id},
                                     {"identity_data", identityData},
                                     {"provider", u.provider},
                                     {"email", u.email},
                                     {"created_at", rfc3339(u.createdAt)},
                                     {"updated_at", rfc3339(u.updatedAt)}}})},
        {"created_at", rfc3339(u.createdAt)},
        {"updated_at", rfc3339(u.updatedAt)},
        {"is_anonymous", false},
    };
    // Unset times leave their key out altogether instead of sending null, so readers must test for
    // presence.
    if (u.emailConfirmedAt) {
        user["email_confirmed_at"] = rfc3339(*u.emailConfirmedAt);
        user["confirmed_at"] = rfc3339(*u.emailConfirmedAt);
    }
    if (u.confirmationSentAt) user["confirmation_sent_at"] = rfc3339(*u.confirmationSentAt);
    if (u.recoverySentAt) user["recovery_sent_at"] = rfc3339(*u.recoverySentAt);
    if (u.lastSignInAt) {
        user["last_sign_in_at"] = rfc3339(*u.lastSignInAt);
        // Index 0 exists because the identities array above is built with exactly one entry.
        user["identities"][0]["last_sign_in_at"] = rfc3339(*u.lastSignInAt);
    }
    return user;
}

json accessTokenClaims(const std::string& issuer, const json& user, const std::string& sessionId,
                       const std::string& method, std::int64_t issuedAt, std::int64_t lifetime) {
    // issuedAt and lifetime must both be in seconds, the unit JWT uses for exp and iat: 1000 and
    // 3600 give an exp of 4600.
    return {
        {"iss", issuer},
        {"sub", user["id"]},
        {"aud", "authenticated"},
        {"exp", issuedAt + lifetime},
        {"iat", issuedAt},
        {"email", user["email"]},
        {"phone", ""},
        {"app_metadata", user["app_metadata"]},
        {"user_metadata", user["user_metadata"]},
        {"role", "authenticated"},
        {"aal", "aal1"},
        {"amr", json::array({{{"method", method}, {"timestamp", issuedAt}}})},
        {"session_id", sessionId},
        {"is_anonymous", false},
    };
}

json sessionJson(const std::string& accessToken, const std::string& refreshToken, std::int64_t issuedAt,
                 std::int64_t lifetime, json user) {
    return {
        {"access_token", accessToken},       {"token_type", "bearer"},        {"expires_in", lifetime},
        {"expires_at", issuedAt + lifetime}, {"refresh_token", refreshToken}, {"user", std::move(user)},
    };
}

// The session must hold all four keys read here with matching types, since get throws on a wrong
// type. Tokens are URL-encoded so that their characters cannot be taken for separators.
std::string sessionFragment(const json& session, const std::string& type) {
    std::string fragment = "access_token=" + http::urlEncode(session["access_token"].get<std::string>()) +
                           "&expires_at=" + std::to_string(session["expires_at"].get<std::int64_t>()) +
                           "&expires_in=" + std::to_string(session["expires_in"].get<std::int64_t>()) +
                           "&refresh_token=" + http::urlEncode(session["refresh_token"].get<std::string>()) +
                           "&token_type=bearer";
    if (!type.empty()) fragment += "&type=" + http::urlEncode(type);
    return fragment;
}

std::string withQuery(const std::string& address, const std::string& query) {
    // With the query "code=1", "cb" becomes "cb?code=1" and "cb?a=1" becomes "cb?a=1&code=1".
    return address + (address.find('?') == std::string::npos ? "?" : "&") + query;
}

ApiError validationFailed(std::string message) { return ApiError::make(400, "validation_failed", std::move(message)); }

ApiError invalidEmail() { return validationFailed("Unable to validate email address: invalid format"); }

ApiError invalidCredentials() { return ApiError::make(400, "invalid_credentials", "Invalid login credentials"); }

// verifyCode gives this one answer for an unknown address, a missing or expired code and a wrong
// code, so the reply does not tell them apart.
ApiError otpExpired() { return ApiError::make(403, "otp_expired", "Token has expired or is invalid"); }

ApiError userNotFound() { return ApiError::make(403, "user_not_found", "User from sub claim in JWT does not exist"); }

ApiError rateLimited() { return ApiError::make(429, "over_request_rate_limit", "Request rate limit reached"); }

ApiError hashingFailed() { return ApiError::make(500, "unexpected_failure", "Could not hash the password"); }

}  // namespace kivora::services::protocol
