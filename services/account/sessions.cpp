/*
 * Opens, renews, checks and ends sessions. A session is a stored row, a signed access token that
 * names it, and a random refresh token of which only the hash is stored. Opening and refreshing
 * both finish in grant, which signs the token and builds the client's answer. Checking a token
 * verifies the signature and also looks up the session row, so deleting the row cuts off access
 * tokens that have not yet expired. Database work happens under the store's lock, which open and
 * grant expect their caller to hold.
 */
#include "account/sessions.hpp"

#include "account/auth_protocol.hpp"
#include "common/crypto.hpp"
#include "common/http.hpp"
#include "common/jwt.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

// A plain unsalted hash lets the token be found by its hash, and suits a long random value better
// than it would a password.
std::string refreshTokenHash(const std::string& token) { return crypto::hex(crypto::sha256(token)); }

ApiError refreshTokenNotFound() {
    return ApiError::make(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
}

}  // namespace

Sessions::Sessions(UserStore& users, const AuthSettings& settings, Clock clock)
    : users_(users),
      issuer_(settings.baseUrl + "/auth/v1"),
      secret_(settings.jwtSecret),
      lifetime_(settings.accessTokenLifetime),
      now_(std::move(clock)) {}

// The user must exist, because grant reads the record without a fallback.
json Sessions::open(const DatabaseLock& lock, const std::string& userId, const std::string& method) {
    const std::int64_t now = now_();
    const std::string sessionId = crypto::uuidV4();
    const std::string refreshToken = crypto::randomToken(16);
    // Clients tell a new account by a last sign-in equal to its creation, so the first sign-in
    // records the creation time even when it completes later (a provider's round trip, a code exchange).
    const auto user = users_.findById(lock, userId);
    // An account created at 1,000 and first signed in at 5,000 records 1,000; a later sign-in at
    // 9,000 records 9,000.
    const std::int64_t signedInAt = user && !user->lastSignInAt ? user->createdAt : now;
    // The three writes belong together: a session without its refresh token could not be renewed.
    users_.transaction(lock, [&] {
        users_.setLastSignInAt(lock, userId, signedInAt);
        users_.insertSession(lock, sessionId, userId, now);
        users_.insertRefreshToken(lock, refreshTokenHash(refreshToken), sessionId, now);
    });
    return grant(lock, userId, sessionId, refreshToken, method);
}

// Each refresh token works once and is replaced by a new one in the same session. The lock is
// taken before the lookup and held through the rotation, so two requests with one token are
// handled in turn and the second finds it revoked.
Sessions::Result<json> Sessions::refresh(const std::string& refreshToken) {
    if (refreshToken.empty()) return std::unexpected(refreshTokenNotFound());
    const std::string hash = refreshTokenHash(refreshToken);
    const auto lock = users_.lock();
    const auto stored = users_.findRefreshToken(lock, hash);
    if (!stored) return std::unexpected(refreshTokenNotFound());
    if (stored->revoked) {
        // A rotated token came back: someone holds a copy. End the whole session.
        users_.deleteSession(lock, stored->sessionId);
        return std::unexpected(
            ApiError::make(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used"));
    }

    const std::string next = crypto::randomToken(16);
    const std::int64_t now = now_();
    users_.transaction(lock, [&] {
        // The old token is marked, not deleted; otherwise its reuse would look like an unknown
        // token and the session would not be ended.
        users_.revokeRefreshToken(lock, hash);
        users_.insertRefreshToken(lock, refreshTokenHash(next), stored->sessionId, now);
    });
    return grant(lock, stored->userId, stored->sessionId, next, "token_refresh");
}

Sessions::Result<Principal> Sessions::authenticate(const std::optional<std::string>& accessToken) {
    if (!accessToken || accessToken->empty())
        return std::unexpected(ApiError::make(401, "no_authorization", "This endpoint requires a valid Bearer token"));
    // The clock gives milliseconds while JWT times are in seconds. The signature and expiry are
    // checked before the database lock is taken, so bad tokens cost no lookup.
    auto claims = jwt::verify(*accessToken, secret_, now_() / 1000);
    if (!claims) {
        switch (claims.error()) {
            case jwt::VerifyError::Expired:
                return std::unexpected(ApiError::make(
                    403, "bad_jwt",
                    "invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"));
            case jwt::VerifyError::BadSignature:
                return std::unexpected(ApiError::make(
                    403, "bad_jwt", "invalid JWT: unable to parse or verify signature, signature is invalid"));
            // Leaves the switch for the general answer below it.
            case jwt::VerifyError::Malformed: break;
        }
        return std::unexpected(ApiError::make(403, "bad_jwt", "invalid JWT: unable to parse or verify signature"));
    }
    const std::string sub = http::stringField(*claims, "sub");
    const std::string sessionId = http::stringField(*claims, "session_id");
    const auto lock = users_.lock();
    // The session must belong to the token's subject, not merely exist. Missing claims get the
    // same answer as an ended session.
    if (sub.empty() || sessionId.empty() || !users_.sessionExists(lock, sessionId, sub))
        return std::unexpected(ApiError::make(403, "session_not_found", "Session not found"));
    return Principal{sub, sessionId, std::move(*claims)};
}

// An empty scope means "global" and ends all the user's sessions, "local" ends the one behind this
// token, and "others" spares it. An unknown scope is refused before anything is deleted.
Sessions::Result<void> Sessions::end(const Principal& principal, const std::string& scope) {
    const auto lock = users_.lock();
    if (scope.empty() || scope == "global") {
        users_.deleteSessionsOf(lock, principal.userId);
    } else if (scope == "local") {
        users_.deleteSession(lock, principal.sessionId);
    } else if (scope == "others") {
        users_.deleteOtherSessions(lock, principal.userId, principal.sessionId);
    } else {
        return std::unexpected(protocol::validationFailed("Unsupported logout scope"));
    }
    return {};
}

json Sessions::grant(const DatabaseLock& lock, const std::string& userId, const std::string& sessionId,
                     const std::string& refreshToken, const std::string& method) {
    const std::int64_t issuedAt = now_() / 1000;
    const std::int64_t lifetime = lifetime_.count();
    // Throws std::bad_optional_access if the user is gone. The record is read afresh, so after
    // open it already shows the new sign-in time.
    json user = protocol::userJson(users_.findById(lock, userId).value());
    const json claims = protocol::accessTokenClaims(issuer_, user, sessionId, method, issuedAt, lifetime);
    // The claims are built from the user before it is moved into the answer, so these two steps
    // cannot be swapped.
    return protocol::sessionJson(jwt::sign(claims, secret_), refreshToken, issuedAt, lifetime, std::move(user));
}

}  // namespace kivora::services
