#include "account/user_store.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

constexpr const char* kSelectUser =
    "SELECT id, email, password_hash, provider, user_metadata, email_confirmed_at, confirmation_sent_at, "
    "recovery_sent_at, last_sign_in_at, created_at, updated_at FROM users ";

UserRecord readUser(const Statement& s) {
    UserRecord u;
    u.id = s.text(0);
    u.email = s.text(1);
    u.passwordHash = s.optionalText(2);
    u.provider = s.text(3);
    u.metadata = json::parse(s.text(4), nullptr, false);
    if (!u.metadata.is_object()) u.metadata = json::object();
    u.emailConfirmedAt = s.optionalInteger(5);
    u.confirmationSentAt = s.optionalInteger(6);
    u.recoverySentAt = s.optionalInteger(7);
    u.lastSignInAt = s.optionalInteger(8);
    u.createdAt = s.integer(9);
    u.updatedAt = s.integer(10);
    return u;
}

constexpr const char* kSelectToken =
    "SELECT token_hash, user_id, kind, expires_at, failed_attempts, redirect_to, code_challenge, "
    "code_challenge_method FROM one_time_tokens ";

OneTimeToken readToken(const Statement& s) {
    return OneTimeToken{.tokenHash = s.text(0),
                        .userId = s.text(1),
                        .kind = s.text(2),
                        .expiresAt = s.integer(3),
                        .failedAttempts = s.integer(4),
                        .redirectTo = s.optionalText(5),
                        .codeChallenge = s.optionalText(6),
                        .codeChallengeMethod = s.optionalText(7)};
}

constexpr const char* kSelectFlowState =
    "SELECT id, user_id, provider, code_challenge, code_challenge_method, redirect_to, auth_method, created_at "
    "FROM flow_states ";

FlowState readFlowState(const Statement& s) {
    return FlowState{.id = s.text(0),
                     .userId = s.optionalText(1),
                     .provider = s.text(2),
                     .codeChallenge = s.text(3),
                     .codeChallengeMethod = s.text(4),
                     .redirectTo = s.text(5),
                     .authMethod = s.text(6),
                     .createdAt = s.integer(7)};
}

Statement& bindOptional(Statement& s, int index, const std::optional<std::string>& value) {
    return value ? s.bind(index, *value) : s.bindNull(index);
}

}  // namespace

// ---- users

std::optional<UserRecord> UserStore::findByEmail(const DatabaseLock& lock, const std::string& email) {
    auto s = db_.prepare(lock, std::string(kSelectUser) + "WHERE email = ?");
    s.bind(1, email);
    if (!s.step()) return std::nullopt;
    return readUser(s);
}

std::optional<UserRecord> UserStore::findById(const DatabaseLock& lock, const std::string& id) {
    auto s = db_.prepare(lock, std::string(kSelectUser) + "WHERE id = ?");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return readUser(s);
}

void UserStore::insert(const DatabaseLock& lock, const UserRecord& user) {
    auto s = db_.prepare(lock,
                         "INSERT INTO users(id, email, password_hash, provider, user_metadata, email_confirmed_at, "
                         "created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, user.id).bind(2, user.email);
    bindOptional(s, 3, user.passwordHash);
    s.bind(4, user.provider).bind(5, user.metadata.dump());
    if (user.emailConfirmedAt) {
        s.bind(6, *user.emailConfirmedAt);
    } else {
        s.bindNull(6);
    }
    s.bind(7, user.createdAt).bind(8, user.updatedAt).run();
}

void UserStore::setPasswordHash(const DatabaseLock& lock, const std::string& userId,
                                const std::optional<std::string>& hash) {
    auto s = db_.prepare(lock, "UPDATE users SET password_hash = ? WHERE id = ?");
    bindOptional(s, 1, hash).bind(2, userId).run();
}

void UserStore::setMetadata(const DatabaseLock& lock, const std::string& userId, const json& metadata,
                            std::int64_t now) {
    db_.prepare(lock, "UPDATE users SET user_metadata = ?, updated_at = ? WHERE id = ?")
        .bind(1, metadata.dump())
        .bind(2, now)
        .bind(3, userId)
        .run();
}

void UserStore::confirmEmail(const DatabaseLock& lock, const std::string& userId, const json& metadata,
                             std::int64_t now) {
    db_.prepare(lock,
                "UPDATE users SET email_confirmed_at = coalesce(email_confirmed_at, ?), user_metadata = ? WHERE id = ?")
        .bind(1, now)
        .bind(2, metadata.dump())
        .bind(3, userId)
        .run();
}

void UserStore::setEmailConfirmedAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now) {
    db_.prepare(lock, "UPDATE users SET email_confirmed_at = ? WHERE id = ?").bind(1, now).bind(2, userId).run();
}

void UserStore::setConfirmationSentAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now) {
    db_.prepare(lock, "UPDATE users SET confirmation_sent_at = ? WHERE id = ?").bind(1, now).bind(2, userId).run();
}

void UserStore::setRecoverySentAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now) {
    db_.prepare(lock, "UPDATE users SET recovery_sent_at = ? WHERE id = ?").bind(1, now).bind(2, userId).run();
}

void UserStore::setLastSignInAt(const DatabaseLock& lock, const std::string& userId, std::int64_t now) {
    db_.prepare(lock, "UPDATE users SET last_sign_in_at = ?, updated_at = ? WHERE id = ?")
        .bind(1, now)
        .bind(2, now)
        .bind(3, userId)
        .run();
}

bool UserStore::remove(const DatabaseLock& lock, const std::string& userId) {
    return db_.transaction(lock, [&] {
        db_.prepare(lock, "DELETE FROM users WHERE id = ?").bind(1, userId).run();
        return db_.changes(lock) > 0;
    });
}

// ---- sessions and refresh tokens

void UserStore::insertSession(const DatabaseLock& lock, const std::string& sessionId, const std::string& userId,
                              std::int64_t now) {
    db_.prepare(lock, "INSERT INTO sessions(id, user_id, created_at) VALUES (?, ?, ?)")
        .bind(1, sessionId)
        .bind(2, userId)
        .bind(3, now)
        .run();
}

bool UserStore::sessionExists(const DatabaseLock& lock, const std::string& sessionId, const std::string& userId) {
    auto s = db_.prepare(lock, "SELECT 1 FROM sessions WHERE id = ? AND user_id = ?");
    s.bind(1, sessionId).bind(2, userId);
    return s.step();
}

void UserStore::deleteSession(const DatabaseLock& lock, const std::string& sessionId) {
    db_.prepare(lock, "DELETE FROM sessions WHERE id = ?").bind(1, sessionId).run();
}

void UserStore::deleteSessionsOf(const DatabaseLock& lock, const std::string& userId) {
    db_.prepare(lock, "DELETE FROM sessions WHERE user_id = ?").bind(1, userId).run();
}

void UserStore::deleteOtherSessions(const DatabaseLock& lock, const std::string& userId,
                                    const std::string& keptSessionId) {
    db_.prepare(lock, "DELETE FROM sessions WHERE user_id = ? AND id <> ?")
        .bind(1, userId)
        .bind(2, keptSessionId)
        .run();
}

void UserStore::insertRefreshToken(const DatabaseLock& lock, const std::string& tokenHash, const std::string& sessionId,
                                   std::int64_t now) {
    db_.prepare(lock, "INSERT INTO refresh_tokens(token_hash, session_id, created_at) VALUES (?, ?, ?)")
        .bind(1, tokenHash)
        .bind(2, sessionId)
        .bind(3, now)
        .run();
}

std::optional<RefreshTokenRecord> UserStore::findRefreshToken(const DatabaseLock& lock, const std::string& tokenHash) {
    auto s = db_.prepare(lock,
                         "SELECT r.session_id, s.user_id, r.revoked FROM refresh_tokens r "
                         "JOIN sessions s ON s.id = r.session_id WHERE r.token_hash = ?");
    s.bind(1, tokenHash);
    if (!s.step()) return std::nullopt;
    return RefreshTokenRecord{.sessionId = s.text(0), .userId = s.text(1), .revoked = s.integer(2) != 0};
}

void UserStore::revokeRefreshToken(const DatabaseLock& lock, const std::string& tokenHash) {
    db_.prepare(lock, "UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?").bind(1, tokenHash).run();
}

// ---- e-mailed codes and links

void UserStore::insertToken(const DatabaseLock& lock, const OneTimeToken& token) {
    auto s = db_.prepare(lock,
                         "INSERT INTO one_time_tokens(token_hash, user_id, kind, failed_attempts, expires_at, "
                         "redirect_to, code_challenge, code_challenge_method) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, token.tokenHash)
        .bind(2, token.userId)
        .bind(3, token.kind)
        .bind(4, token.failedAttempts)
        .bind(5, token.expiresAt);
    bindOptional(s, 6, token.redirectTo);
    bindOptional(s, 7, token.codeChallenge);
    bindOptional(s, 8, token.codeChallengeMethod);
    s.run();
}

std::optional<OneTimeToken> UserStore::findToken(const DatabaseLock& lock, const std::string& tokenHash,
                                                 const std::string& kind) {
    auto s = db_.prepare(lock, std::string(kSelectToken) + "WHERE token_hash = ? AND kind = ?");
    s.bind(1, tokenHash).bind(2, kind);
    if (!s.step()) return std::nullopt;
    return readToken(s);
}

std::optional<OneTimeToken> UserStore::findTokenOfUser(const DatabaseLock& lock, const std::string& userId,
                                                       const std::string& kind) {
    auto s = db_.prepare(lock, std::string(kSelectToken) + "WHERE user_id = ? AND kind = ?");
    s.bind(1, userId).bind(2, kind);
    if (!s.step()) return std::nullopt;
    return readToken(s);
}

void UserStore::countFailedAttempt(const DatabaseLock& lock, const std::string& tokenHash) {
    db_.prepare(lock, "UPDATE one_time_tokens SET failed_attempts = failed_attempts + 1 WHERE token_hash = ?")
        .bind(1, tokenHash)
        .run();
}

void UserStore::deleteToken(const DatabaseLock& lock, const std::string& tokenHash) {
    db_.prepare(lock, "DELETE FROM one_time_tokens WHERE token_hash = ?").bind(1, tokenHash).run();
}

void UserStore::deleteTokensOfUser(const DatabaseLock& lock, const std::string& userId, const std::string& kind) {
    db_.prepare(lock, "DELETE FROM one_time_tokens WHERE user_id = ? AND kind = ?").bind(1, userId).bind(2, kind).run();
}

// ---- PKCE flow states

void UserStore::insertFlowState(const DatabaseLock& lock, const FlowState& state) {
    auto s = db_.prepare(lock,
                         "INSERT INTO flow_states(id, user_id, provider, code_challenge, code_challenge_method, "
                         "redirect_to, auth_method, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    s.bind(1, state.id);
    bindOptional(s, 2, state.userId);
    s.bind(3, state.provider)
        .bind(4, state.codeChallenge)
        .bind(5, state.codeChallengeMethod)
        .bind(6, state.redirectTo)
        .bind(7, state.authMethod)
        .bind(8, state.createdAt)
        .run();
}

std::optional<FlowState> UserStore::findProviderState(const DatabaseLock& lock, const std::string& id) {
    auto s = db_.prepare(lock, std::string(kSelectFlowState) + "WHERE id = ? AND user_id IS NULL");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return readFlowState(s);
}

std::optional<FlowState> UserStore::findAuthCode(const DatabaseLock& lock, const std::string& id) {
    auto s = db_.prepare(lock, std::string(kSelectFlowState) + "WHERE id = ? AND user_id IS NOT NULL");
    s.bind(1, id);
    if (!s.step()) return std::nullopt;
    return readFlowState(s);
}

void UserStore::deleteFlowState(const DatabaseLock& lock, const std::string& id) {
    db_.prepare(lock, "DELETE FROM flow_states WHERE id = ?").bind(1, id).run();
}

}  // namespace kivora::services
