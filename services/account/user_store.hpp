// The account service's tables: users, sessions with their refresh tokens, e-mailed codes and links,
// and PKCE flow states. Every method asks for the DatabaseLock its caller holds; callers group
// changes that belong together with transaction().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "common/database.hpp"

namespace kivora::services {

struct UserRecord {
    std::string id;
    std::string email;
    std::optional<std::string> passwordHash{};
    std::string provider;
    nlohmann::json metadata = nlohmann::json::object();
    std::optional<std::int64_t> emailConfirmedAt{}, confirmationSentAt{}, recoverySentAt{}, lastSignInAt{};
    std::int64_t createdAt = 0, updatedAt = 0;
};

// The kinds of one_time_tokens rows; each is also part of its token's keyed hash.
namespace token_kind {
inline constexpr const char* kSignupCode = "signup-code";
inline constexpr const char* kSignupLink = "signup-link";
inline constexpr const char* kRecoveryLink = "recovery-link";
}  // namespace token_kind

// A code or a link sent by e-mail; only its keyed hash is stored.
struct OneTimeToken {
    std::string tokenHash;
    std::string userId;
    std::string kind;
    std::int64_t expiresAt = 0;
    std::int64_t failedAttempts = 0;
    std::optional<std::string> redirectTo{};
    std::optional<std::string> codeChallenge{}, codeChallengeMethod{};
};

// A pending provider sign-in (no user yet, keyed by the hash of its state) or an issued
// authorisation code (with its user, keyed by the hash of the code).
struct FlowState {
    std::string id;
    std::optional<std::string> userId;
    std::string provider;
    std::string codeChallenge;
    std::string codeChallengeMethod;
    std::string redirectTo;
    std::string authMethod;
    std::int64_t createdAt = 0;
};

struct RefreshTokenRecord {
    std::string sessionId;
    std::string userId;
    bool revoked = false;
};

class UserStore {
public:
    explicit UserStore(Database& db) : db_(db) {}

    DatabaseLock lock() { return db_.lock(); }

    template <typename Fn>
    auto transaction(const DatabaseLock& lock, Fn&& fn) {
        return db_.transaction(lock, std::forward<Fn>(fn));
    }

    // ---- users
    std::optional<UserRecord> findByEmail(const DatabaseLock& lock, const std::string& email);
    std::optional<UserRecord> findById(const DatabaseLock& lock, const std::string& id);
    // Writes the identity columns: id, email, password hash, provider, metadata, confirmation and creation times.
    void insert(const DatabaseLock& lock, const UserRecord& user);
    void setPasswordHash(const DatabaseLock& lock, const std::string& userId, const std::optional<std::string>& hash);
    void setMetadata(const DatabaseLock& lock, const std::string& userId, const nlohmann::json& metadata,
                     std::int64_t now);
    // Marks the address proven, keeping the first confirmation time.
    void confirmEmail(const DatabaseLock& lock, const std::string& userId, const nlohmann::json& metadata,
                      std::int64_t now);
    void setEmailConfirmedAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now);
    void setConfirmationSentAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now);
    void setRecoverySentAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now);
    void setLastSignInAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now);
    // Removes the user with everything that hangs off them; false when there was no such user.
    bool remove(const DatabaseLock& lock, const std::string& userId);

    // ---- sessions and refresh tokens
    void insertSession(const DatabaseLock& lock, const std::string& sessionId, const std::string& userId,
                       std::int64_t now);
    bool sessionExists(const DatabaseLock& lock, const std::string& sessionId, const std::string& userId);
    void deleteSession(const DatabaseLock& lock, const std::string& sessionId);
    void deleteSessionsOf(const DatabaseLock& lock, const std::string& userId);
    void deleteOtherSessions(const DatabaseLock& lock, const std::string& userId, const std::string& keptSessionId);
    void insertRefreshToken(const DatabaseLock& lock, const std::string& tokenHash, const std::string& sessionId,
                            std::int64_t now);
    std::optional<RefreshTokenRecord> findRefreshToken(const DatabaseLock& lock, const std::string& tokenHash);
    void revokeRefreshToken(const DatabaseLock& lock, const std::string& tokenHash);

    // ---- e-mailed codes and links
    void insertToken(const DatabaseLock& lock, const OneTimeToken& token);
    std::optional<OneTimeToken> findToken(const DatabaseLock& lock, const std::string& tokenHash,
                                          const std::string& kind);
    std::optional<OneTimeToken> findTokenOfUser(const DatabaseLock& lock, const std::string& userId,
                                                const std::string& kind);
    void countFailedAttempt(const DatabaseLock& lock, const std::string& tokenHash);
    void deleteToken(const DatabaseLock& lock, const std::string& tokenHash);
    void deleteTokensOfUser(const DatabaseLock& lock, const std::string& userId, const std::string& kind);

    // ---- PKCE flow states
    void insertFlowState(const DatabaseLock& lock, const FlowState& state);
    std::optional<FlowState> findProviderState(const DatabaseLock& lock, const std::string& id);
    std::optional<FlowState> findAuthCode(const DatabaseLock& lock, const std::string& id);
    void deleteFlowState(const DatabaseLock& lock, const std::string& id);

private:
    Database& db_;
};

}  // namespace kivora::services
