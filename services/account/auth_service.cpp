#include "account/auth_service.hpp"

#include <algorithm>
#include <mutex>
#include <regex>

#include "common/clock.hpp"
#include "common/crypto.hpp"
#include "common/http.hpp"
#include "common/jwt.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxPasswordLength = 72;
constexpr const char* kSignupCode = "signup-code";
constexpr const char* kSignupLink = "signup-link";
constexpr const char* kRecoveryLink = "recovery-link";

ApiError invalidCredentials() { return ApiError::make(400, "invalid_credentials", "Invalid login credentials"); }
ApiError otpExpired() { return ApiError::make(403, "otp_expired", "Token has expired or is invalid"); }
ApiError validation(std::string message) { return ApiError::make(400, "validation_failed", std::move(message)); }

std::string normaliseEmail(std::string email) {
  std::transform(email.begin(), email.end(), email.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return email;
}

bool validEmail(const std::string& email) {
  static const std::regex pattern(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
  return email.size() <= 255 && std::regex_match(email, pattern);
}

std::optional<ApiError> passwordProblem(const std::string& password) {
  if (password.size() < kMinPasswordLength) {
    ApiError error = ApiError::make(422, "weak_password", "Password should be at least 6 characters.");
    error.extra["weak_password"] = {{"reasons", json::array({"length"})}};
    return error;
  }
  if (password.size() > kMaxPasswordLength)
    return ApiError::make(422, "validation_failed", "Password cannot be longer than 72 characters");
  return std::nullopt;
}

bool challengeMatches(const std::string& challenge, const std::string& method, const std::string& verifier) {
  std::string lower = method;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "s256") return crypto::constantTimeEqual(crypto::base64UrlEncode(crypto::sha256(verifier)), challenge);
  if (lower == "plain") return crypto::constantTimeEqual(verifier, challenge);
  return false;
}

std::optional<std::string> normaliseChallengeMethod(const std::string& method) {
  std::string lower = method;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower == "s256" || lower == "plain") return lower;
  return std::nullopt;
}

std::string withQuery(const std::string& address, const std::string& query) {
  return address + (address.find('?') == std::string::npos ? "?" : "&") + query;
}

}  // namespace

struct AuthService::UserRecord {
  std::string id;
  std::string email;
  std::optional<std::string> passwordHash;
  std::string provider;
  json metadata;
  std::optional<std::int64_t> emailConfirmedAt, confirmationSentAt, recoverySentAt, lastSignInAt;
  std::int64_t createdAt = 0, updatedAt = 0;
};

namespace {
constexpr const char* kUserColumns =
    "id, email, password_hash, provider, user_metadata, email_confirmed_at, confirmation_sent_at, "
    "recovery_sent_at, last_sign_in_at, created_at, updated_at FROM users ";
}

AuthService::AuthService(Database& db, Outbox& outbox, AuthSettings settings,
                         std::vector<std::shared_ptr<OAuthProvider>> providers, Clock clock)
    : db_(db),
      outbox_(outbox),
      settings_(std::move(settings)),
      now_(clock ? std::move(clock) : systemClock()),
      signIns_({.failuresPerAccount = settings_.failuresPerEmail,
                .failuresPerAddress = settings_.failuresPerAddress,
                .window = settings_.failureWindow},
               now_) {
  for (auto& provider : providers) providers_[provider->name()] = std::move(provider);
}

const std::string& AuthService::dummyPasswordHash() {
  // Made on first use: an Argon2 hash touches tens of megabytes, which start-up need not pay.
  std::call_once(dummyHashOnce_, [this] { dummyPasswordHash_ = hashPassword(crypto::randomToken(16)).value_or(""); });
  return dummyPasswordHash_;
}

std::optional<std::string> AuthService::hashPassword(const std::string& password) {
  hashSlots_.acquire();
  auto hash = crypto::hashPassword(password);
  hashSlots_.release();
  return hash;
}

bool AuthService::verifyPassword(const std::string& hash, const std::string& password) {
  hashSlots_.acquire();
  const bool ok = crypto::verifyPassword(hash, password);
  hashSlots_.release();
  return ok;
}

std::string AuthService::redirectOrDefault(const std::string& requested) const {
  const auto& allowed = settings_.allowedRedirects;
  if (!requested.empty() && std::find(allowed.begin(), allowed.end(), requested) != allowed.end()) return requested;
  return allowed.empty() ? settings_.baseUrl : allowed.front();
}

std::string AuthService::tokenHash(const std::string& kind, const std::string& scope, const std::string& token) const {
  return crypto::hex(crypto::hmacSha256(settings_.jwtSecret, kind + ":" + scope + ":" + token));
}

// ---- users ---------------------------------------------------------------------------------

namespace {
template <typename Record>
Record readUser(const Statement& s) {
  Record u;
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
}  // namespace

std::optional<AuthService::UserRecord> AuthService::findUserByEmail(const std::string& email) {
  auto s = db_.prepare(std::string("SELECT ") + kUserColumns + "WHERE email = ?");
  s.bind(1, email);
  if (!s.step()) return std::nullopt;
  return readUser<UserRecord>(s);
}

std::optional<AuthService::UserRecord> AuthService::findUserById(const std::string& id) {
  auto s = db_.prepare(std::string("SELECT ") + kUserColumns + "WHERE id = ?");
  s.bind(1, id);
  if (!s.step()) return std::nullopt;
  return readUser<UserRecord>(s);
}

json AuthService::userJson(const UserRecord& u) const {
  json identityData = {{"email", u.email},
                       {"email_verified", u.emailConfirmedAt.has_value()},
                       {"phone_verified", false},
                       {"sub", u.id}};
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
  if (u.emailConfirmedAt) {
    user["email_confirmed_at"] = rfc3339(*u.emailConfirmedAt);
    user["confirmed_at"] = rfc3339(*u.emailConfirmedAt);
  }
  if (u.confirmationSentAt) user["confirmation_sent_at"] = rfc3339(*u.confirmationSentAt);
  if (u.recoverySentAt) user["recovery_sent_at"] = rfc3339(*u.recoverySentAt);
  if (u.lastSignInAt) {
    user["last_sign_in_at"] = rfc3339(*u.lastSignInAt);
    user["identities"][0]["last_sign_in_at"] = rfc3339(*u.lastSignInAt);
  }
  return user;
}

// ---- sessions ------------------------------------------------------------------------------

// Caller holds the database lock.
json AuthService::createSession(const std::string& userId, const std::string& method) {
  const std::int64_t now = now_();
  const std::string sessionId = crypto::uuidV4();
  const std::string refreshToken = crypto::randomToken(16);
  db_.transaction([&] {
    db_.prepare("UPDATE users SET last_sign_in_at = ?, updated_at = ? WHERE id = ?")
        .bind(1, now).bind(2, now).bind(3, userId).run();
    db_.prepare("INSERT INTO sessions(id, user_id, created_at) VALUES (?, ?, ?)")
        .bind(1, sessionId).bind(2, userId).bind(3, now).run();
    db_.prepare("INSERT INTO refresh_tokens(token_hash, session_id, created_at) VALUES (?, ?, ?)")
        .bind(1, crypto::hex(crypto::sha256(refreshToken))).bind(2, sessionId).bind(3, now).run();
  });
  return sessionJson(userId, sessionId, refreshToken, method);
}

// Caller holds the database lock.
json AuthService::sessionJson(const std::string& userId, const std::string& sessionId, const std::string& refreshToken,
                              const std::string& method) {
  const std::int64_t now = now_();
  const auto user = findUserById(userId);
  const json userBody = userJson(*user);
  const std::int64_t issuedAt = now / 1000;
  const std::int64_t lifetime = settings_.accessTokenLifetime.count();
  const json claims = {
      {"iss", settings_.baseUrl + "/auth/v1"},
      {"sub", userId},
      {"aud", "authenticated"},
      {"exp", issuedAt + lifetime},
      {"iat", issuedAt},
      {"email", user->email},
      {"phone", ""},
      {"app_metadata", userBody["app_metadata"]},
      {"user_metadata", userBody["user_metadata"]},
      {"role", "authenticated"},
      {"aal", "aal1"},
      {"amr", json::array({{{"method", method}, {"timestamp", issuedAt}}})},
      {"session_id", sessionId},
      {"is_anonymous", false},
  };
  return {
      {"access_token", jwt::sign(claims, settings_.jwtSecret)},
      {"token_type", "bearer"},
      {"expires_in", lifetime},
      {"expires_at", issuedAt + lifetime},
      {"refresh_token", refreshToken},
      {"user", userBody},
  };
}

std::string AuthService::fragmentFor(const json& session, const std::string& type) const {
  std::string fragment = "access_token=" + http::urlEncode(session["access_token"].get<std::string>()) +
                         "&expires_at=" + std::to_string(session["expires_at"].get<std::int64_t>()) +
                         "&expires_in=" + std::to_string(session["expires_in"].get<std::int64_t>()) +
                         "&refresh_token=" + http::urlEncode(session["refresh_token"].get<std::string>()) +
                         "&token_type=bearer";
  if (!type.empty()) fragment += "&type=" + http::urlEncode(type);
  return fragment;
}

// Caller holds the database lock.
std::string AuthService::issueAuthCode(const std::string& userId, const std::string& provider,
                                       const std::string& challenge, const std::string& method,
                                       const std::string& redirectTo, const std::string& authMethod) {
  const std::string code = crypto::uuidV4();
  db_.prepare(
         "INSERT INTO flow_states(id, user_id, provider, code_challenge, code_challenge_method, redirect_to, "
         "auth_method, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind(1, crypto::hex(crypto::sha256(code))).bind(2, userId).bind(3, provider).bind(4, challenge)
      .bind(5, method).bind(6, redirectTo).bind(7, authMethod).bind(8, now_())
      .run();
  return code;
}

// ---- sign-up and e-mailed codes -------------------------------------------------------------

// Caller holds the database lock. Replaces any earlier code and link of the user.
void AuthService::issueSignupCode(const UserRecord& user, const std::string& email, const json& body,
                                  const std::string& redirectTo) {
  const std::int64_t now = now_();
  const std::string code = crypto::randomDigits(kCodeDigits);
  const std::string link = crypto::randomToken(32);
  const std::string redirect = redirectOrDefault(redirectTo);
  std::string challenge = http::stringField(body, "code_challenge");
  const auto method = normaliseChallengeMethod(http::stringField(body, "code_challenge_method"));
  if (!method) challenge.clear();

  db_.transaction([&] {
    db_.prepare("DELETE FROM one_time_tokens WHERE user_id = ? AND kind IN (?, ?)")
        .bind(1, user.id).bind(2, kSignupCode).bind(3, kSignupLink).run();
    db_.prepare("INSERT INTO one_time_tokens(token_hash, user_id, kind, expires_at) VALUES (?, ?, ?, ?)")
        .bind(1, tokenHash(kSignupCode, user.id, code)).bind(2, user.id).bind(3, kSignupCode)
        .bind(4, now + kCodeLifetimeMillis).run();
    auto insertLink = db_.prepare(
        "INSERT INTO one_time_tokens(token_hash, user_id, kind, expires_at, redirect_to, code_challenge, "
        "code_challenge_method) VALUES (?, ?, ?, ?, ?, ?, ?)");
    insertLink.bind(1, tokenHash(kSignupLink, "", link)).bind(2, user.id).bind(3, kSignupLink)
        .bind(4, now + kLinkLifetimeMillis).bind(5, redirect);
    if (challenge.empty()) {
      insertLink.bindNull(6).bindNull(7);
    } else {
      insertLink.bind(6, challenge).bind(7, *method);
    }
    insertLink.run();
    db_.prepare("UPDATE users SET confirmation_sent_at = ? WHERE id = ?").bind(1, now).bind(2, user.id).run();
  });

  const std::string address = settings_.baseUrl + "/auth/v1/verify?token=" + link +
                              "&type=signup&redirect_to=" + http::urlEncode(redirect);
  outbox_.send(OutboxMessage{
      .recipient = email,
      .subject = "Your Kivora confirmation code",
      .body = "Your Kivora confirmation code is " + code +
              ".\n\nEnter it in Kivora to finish creating your account. It is valid for one hour.\n"
              "You can also confirm by opening this link on this computer:\n" +
              address + "\n\nIf you did not sign up for Kivora, ignore this message.",
      .kind = "signup-code",
      .secret = code,
      .file = {},
  });
}

AuthService::Result<json> AuthService::signUp(const json& body, const std::string& redirectTo) {
  const std::string email = normaliseEmail(http::stringField(body, "email"));
  const std::string password = http::stringField(body, "password");
  if (email.empty()) return std::unexpected(validation("To signup, please provide your email"));
  if (!validEmail(email)) return std::unexpected(validation("Unable to validate email address: invalid format"));
  if (auto problem = passwordProblem(password)) return std::unexpected(*problem);
  json data = body.contains("data") && body["data"].is_object() ? body["data"] : json::object();

  auto lock = db_.lock();
  auto existing = findUserByEmail(email);
  if (existing && existing->emailConfirmedAt)
    return std::unexpected(ApiError::make(422, "user_already_exists", "User already registered"));
  lock.unlock();
  const auto hash = hashPassword(password);  // slow; done without the lock
  if (!hash) return std::unexpected(ApiError::make(500, "unexpected_failure", "Could not hash the password"));
  lock.lock();

  existing = findUserByEmail(email);
  if (existing && existing->emailConfirmedAt)
    return std::unexpected(ApiError::make(422, "user_already_exists", "User already registered"));

  const std::int64_t now = now_();
  const std::string id = existing ? existing->id : crypto::uuidV4();
  json metadata = existing ? existing->metadata : json::object();
  for (const auto& [key, value] : data.items()) metadata[key] = value;
  metadata["email"] = email;
  metadata["email_verified"] = false;
  metadata["phone_verified"] = false;
  metadata["sub"] = id;

  if (existing) {
    // An unconfirmed sign-up may be repeated: the newest password and name count.
    db_.prepare("UPDATE users SET password_hash = ?, user_metadata = ?, updated_at = ? WHERE id = ?")
        .bind(1, *hash).bind(2, metadata.dump()).bind(3, now).bind(4, id).run();
  } else {
    db_.prepare(
           "INSERT INTO users(id, email, password_hash, provider, user_metadata, created_at, updated_at) "
           "VALUES (?, ?, ?, 'email', ?, ?, ?)")
        .bind(1, id).bind(2, email).bind(3, *hash).bind(4, metadata.dump()).bind(5, now).bind(6, now).run();
  }
  const auto user = findUserById(id);
  issueSignupCode(*user, email, body, redirectTo);
  return userJson(*findUserById(id));
}

AuthService::Result<json> AuthService::verifyCode(const json& body) {
  const std::string type = http::stringField(body, "type");
  if (type != "signup" && type != "email")
    return std::unexpected(validation("Verify requires a verification type of signup or email"));
  const std::string email = normaliseEmail(http::stringField(body, "email"));
  const std::string token = http::stringField(body, "token");
  if (email.empty() || token.empty()) return std::unexpected(validation("Verify requires an email and a token"));

  auto lock = db_.lock();
  const auto user = findUserByEmail(email);
  if (!user) return std::unexpected(otpExpired());
  auto s = db_.prepare(
      "SELECT token_hash, failed_attempts, expires_at FROM one_time_tokens WHERE user_id = ? AND kind = ?");
  s.bind(1, user->id).bind(2, kSignupCode);
  if (!s.step()) return std::unexpected(otpExpired());
  const std::string storedHash = s.text(0);
  const std::int64_t failures = s.integer(1);
  const std::int64_t expiresAt = s.integer(2);
  const std::int64_t now = now_();

  if (expiresAt <= now || failures >= kCodeMaxFailures) {
    db_.prepare("DELETE FROM one_time_tokens WHERE token_hash = ?").bind(1, storedHash).run();
    return std::unexpected(otpExpired());
  }
  if (!crypto::constantTimeEqual(tokenHash(kSignupCode, user->id, token), storedHash)) {
    if (failures + 1 >= kCodeMaxFailures) {
      db_.prepare("DELETE FROM one_time_tokens WHERE token_hash = ?").bind(1, storedHash).run();
    } else {
      db_.prepare("UPDATE one_time_tokens SET failed_attempts = failed_attempts + 1 WHERE token_hash = ?")
          .bind(1, storedHash).run();
    }
    return std::unexpected(otpExpired());
  }

  db_.transaction([&] {
    db_.prepare("DELETE FROM one_time_tokens WHERE user_id = ? AND kind IN (?, ?)")
        .bind(1, user->id).bind(2, kSignupCode).bind(3, kSignupLink).run();
    json metadata = user->metadata;
    metadata["email_verified"] = true;
    db_.prepare("UPDATE users SET email_confirmed_at = coalesce(email_confirmed_at, ?), user_metadata = ? WHERE id = ?")
        .bind(1, now).bind(2, metadata.dump()).bind(3, user->id).run();
  });
  return createSession(user->id, "otp");
}

AuthService::Result<json> AuthService::resend(const json& body, const std::string& redirectTo) {
  if (http::stringField(body, "type") != "signup")
    return std::unexpected(validation("Missing one of these types: signup, email_change, sms, phone_change"));
  const std::string email = normaliseEmail(http::stringField(body, "email"));
  if (!validEmail(email)) return std::unexpected(validation("Unable to validate email address: invalid format"));
  auto lock = db_.lock();
  const auto user = findUserByEmail(email);
  if (user && !user->emailConfirmedAt) issueSignupCode(*user, email, body, redirectTo);
  return json::object();
}

// ---- token grants --------------------------------------------------------------------------

AuthService::Result<json> AuthService::passwordGrant(const json& body, const std::string& clientAddress) {
  const std::string email = normaliseEmail(http::stringField(body, "email"));
  const std::string password = http::stringField(body, "password");
  if (email.empty()) return std::unexpected(validation("missing email or phone"));

  if (signIns_.blocked(email, clientAddress))
    return std::unexpected(ApiError::make(429, "over_request_rate_limit", "Request rate limit reached"));

  auto lock = db_.lock();
  const auto user = findUserByEmail(email);
  lock.unlock();
  const std::string& hash = user && user->passwordHash ? *user->passwordHash : dummyPasswordHash();
  const bool ok = verifyPassword(hash, password) && user && user->passwordHash;
  if (!ok) {
    signIns_.recordFailure(email, clientAddress);
    return std::unexpected(invalidCredentials());
  }
  signIns_.recordSuccess(email);
  if (!user->emailConfirmedAt) return std::unexpected(ApiError::make(400, "email_not_confirmed", "Email not confirmed"));
  lock.lock();
  if (!findUserById(user->id)) return std::unexpected(invalidCredentials());  // deleted meanwhile
  return createSession(user->id, "password");
}

AuthService::Result<json> AuthService::refreshGrant(const json& body) {
  const std::string token = http::stringField(body, "refresh_token");
  if (token.empty()) return std::unexpected(ApiError::make(400, "refresh_token_not_found",
                                                           "Invalid Refresh Token: Refresh Token Not Found"));
  const std::string hash = crypto::hex(crypto::sha256(token));
  auto lock = db_.lock();
  auto s = db_.prepare(
      "SELECT r.session_id, r.revoked, s.user_id FROM refresh_tokens r JOIN sessions s ON s.id = r.session_id "
      "WHERE r.token_hash = ?");
  s.bind(1, hash);
  if (!s.step())
    return std::unexpected(
        ApiError::make(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found"));
  const std::string sessionId = s.text(0);
  const bool revoked = s.integer(1) != 0;
  const std::string userId = s.text(2);
  if (revoked) {
    // A rotated token came back: someone holds a copy. End the whole session.
    db_.prepare("DELETE FROM sessions WHERE id = ?").bind(1, sessionId).run();
    return std::unexpected(
        ApiError::make(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used"));
  }

  const std::string next = crypto::randomToken(16);
  const std::int64_t now = now_();
  db_.transaction([&] {
    db_.prepare("UPDATE refresh_tokens SET revoked = 1 WHERE token_hash = ?").bind(1, hash).run();
    db_.prepare("INSERT INTO refresh_tokens(token_hash, session_id, created_at) VALUES (?, ?, ?)")
        .bind(1, crypto::hex(crypto::sha256(next))).bind(2, sessionId).bind(3, now).run();
  });

  return sessionJson(userId, sessionId, next, "token_refresh");
}

AuthService::Result<json> AuthService::pkceGrant(const json& body) {
  const std::string code = http::stringField(body, "auth_code");
  const std::string verifier = http::stringField(body, "code_verifier");
  if (code.empty() || verifier.empty())
    return std::unexpected(validation("invalid request: both auth code and code verifier should be non-empty"));
  auto lock = db_.lock();
  const std::string id = crypto::hex(crypto::sha256(code));
  auto s = db_.prepare(
      "SELECT user_id, code_challenge, code_challenge_method, auth_method, created_at FROM flow_states "
      "WHERE id = ? AND user_id IS NOT NULL");
  s.bind(1, id);
  if (!s.step())
    return std::unexpected(
        ApiError::make(404, "flow_state_not_found", "invalid flow state, no valid flow state found"));
  const std::string userId = s.text(0);
  const std::string challenge = s.text(1);
  const std::string method = s.text(2);
  const std::string authMethod = s.text(3);
  const std::int64_t createdAt = s.integer(4);
  // An authorisation code is good for one attempt, whatever its outcome.
  db_.prepare("DELETE FROM flow_states WHERE id = ?").bind(1, id).run();
  if (createdAt + kFlowLifetimeMillis <= now_())
    return std::unexpected(ApiError::make(422, "flow_state_expired", "invalid flow state, flow state has expired"));
  if (!challengeMatches(challenge, method, verifier))
    return std::unexpected(
        ApiError::make(400, "bad_code_verifier", "code challenge does not match previously saved code verifier"));
  return createSession(userId, authMethod);
}

// ---- password recovery ---------------------------------------------------------------------

AuthService::Result<json> AuthService::recover(const json& body, const std::string& redirectTo) {
  const std::string email = normaliseEmail(http::stringField(body, "email"));
  if (!validEmail(email)) return std::unexpected(validation("Unable to validate email address: invalid format"));
  auto lock = db_.lock();
  const auto user = findUserByEmail(email);
  if (!user) return json::object();  // the same answer whether or not the address is known

  const std::string token = crypto::randomToken(32);
  const std::string redirect = redirectOrDefault(redirectTo);
  const std::int64_t now = now_();
  db_.transaction([&] {
    db_.prepare("DELETE FROM one_time_tokens WHERE user_id = ? AND kind = ?").bind(1, user->id).bind(2, kRecoveryLink).run();
    db_.prepare(
           "INSERT INTO one_time_tokens(token_hash, user_id, kind, expires_at, redirect_to) VALUES (?, ?, ?, ?, ?)")
        .bind(1, tokenHash(kRecoveryLink, "", token)).bind(2, user->id).bind(3, kRecoveryLink)
        .bind(4, now + kLinkLifetimeMillis).bind(5, redirect).run();
    db_.prepare("UPDATE users SET recovery_sent_at = ? WHERE id = ?").bind(1, now).bind(2, user->id).run();
  });
  const std::string link = settings_.baseUrl + "/auth/v1/verify?token=" + token +
                           "&type=recovery&redirect_to=" + http::urlEncode(redirect);
  outbox_.send(OutboxMessage{
      .recipient = email,
      .subject = "Reset your Kivora password",
      .body = "Open this link on this computer to choose a new Kivora password:\n" + link +
              "\n\nThe link works once and expires in one hour. If you did not ask for it, ignore this message.",
      .kind = "recovery-link",
      .secret = link,
      .file = {},
  });
  return json::object();
}

std::string AuthService::verifyLink(const std::string& token, const std::string& type, const std::string& redirectTo) {
  const std::string kind = type == "recovery" ? kRecoveryLink : type == "signup" ? kSignupLink : "";
  auto lock = db_.lock();
  std::optional<std::string> userId, storedRedirect, challenge, method;
  std::int64_t expiresAt = 0;
  const std::string hash = kind.empty() || token.empty() ? "" : tokenHash(kind, "", token);
  if (!hash.empty()) {
    auto s = db_.prepare(
        "SELECT user_id, expires_at, redirect_to, code_challenge, code_challenge_method FROM one_time_tokens "
        "WHERE token_hash = ? AND kind = ?");
    s.bind(1, hash).bind(2, kind);
    if (s.step()) {
      userId = s.text(0);
      expiresAt = s.integer(1);
      storedRedirect = s.optionalText(2);
      challenge = s.optionalText(3);
      method = s.optionalText(4);
    }
  }
  const std::string requested = redirectOrDefault(redirectTo);
  const std::string redirect = requested != redirectTo && storedRedirect ? *storedRedirect : requested;
  const std::int64_t now = now_();
  if (!userId || expiresAt <= now) {
    if (!hash.empty()) db_.prepare("DELETE FROM one_time_tokens WHERE token_hash = ?").bind(1, hash).run();
    return redirect + "#error=access_denied&error_code=otp_expired&error_description=" +
           http::urlEncode("Email link is invalid or has expired");
  }

  const auto user = findUserById(*userId);
  db_.transaction([&] {
    if (kind == kSignupLink) {
      db_.prepare("DELETE FROM one_time_tokens WHERE user_id = ? AND kind IN (?, ?)")
          .bind(1, *userId).bind(2, kSignupCode).bind(3, kSignupLink).run();
    } else {
      db_.prepare("DELETE FROM one_time_tokens WHERE token_hash = ?").bind(1, hash).run();
    }
    // Following an e-mailed link proves the address.
    json metadata = user->metadata;
    metadata["email_verified"] = true;
    db_.prepare("UPDATE users SET email_confirmed_at = coalesce(email_confirmed_at, ?), user_metadata = ? WHERE id = ?")
        .bind(1, now).bind(2, metadata.dump()).bind(3, *userId).run();
  });

  if (kind == kSignupLink && challenge && method) {
    const std::string code = issueAuthCode(*userId, "email", *challenge, *method, redirect, "email/signup");
    return withQuery(redirect, "code=" + http::urlEncode(code));
  }
  const json session = createSession(*userId, kind == kRecoveryLink ? "recovery" : "otp");
  return redirect + "#" + fragmentFor(session, type);
}

// ---- external providers --------------------------------------------------------------------

AuthService::Result<std::string> AuthService::authorize(const std::string& provider, const std::string& redirectTo,
                                                        const std::string& scopes, const std::string& codeChallenge,
                                                        const std::string& codeChallengeMethod) {
  const auto it = providers_.find(provider);
  if (it == providers_.end())
    return std::unexpected(ApiError::make(400, "validation_failed", "Unsupported provider: provider is not enabled"));
  std::string method;
  if (!codeChallenge.empty()) {
    const auto normalised = normaliseChallengeMethod(codeChallengeMethod);
    if (!normalised) return std::unexpected(validation("Invalid code challenge method"));
    method = *normalised;
  }
  const std::string state = crypto::randomToken(32);
  {
    auto lock = db_.lock();
    db_.prepare(
           "INSERT INTO flow_states(id, user_id, provider, code_challenge, code_challenge_method, redirect_to, "
           "auth_method, created_at) VALUES (?, NULL, ?, ?, ?, ?, 'oauth', ?)")
        .bind(1, crypto::hex(crypto::sha256(state))).bind(2, provider).bind(3, codeChallenge).bind(4, method)
        .bind(5, redirectOrDefault(redirectTo)).bind(6, now_()).run();
  }
  return it->second->authorizationUrl(state, scopes, settings_.baseUrl + "/auth/v1/callback");
}

AuthService::Result<std::string> AuthService::providerCallback(const std::string& state, const std::string& code,
                                                               const std::string& error) {
  std::string provider, challenge, method, redirect;
  {
    auto lock = db_.lock();
    const std::string id = crypto::hex(crypto::sha256(state));
    auto s = db_.prepare(
        "SELECT provider, code_challenge, code_challenge_method, redirect_to, created_at FROM flow_states "
        "WHERE id = ? AND user_id IS NULL");
    s.bind(1, id);
    if (state.empty() || !s.step() || s.integer(4) + kFlowLifetimeMillis <= now_())
      return std::unexpected(ApiError::make(400, "bad_oauth_state", "OAuth state is invalid or has expired"));
    provider = s.text(0);
    challenge = s.text(1);
    method = s.text(2);
    redirect = s.text(3);
    db_.prepare("DELETE FROM flow_states WHERE id = ?").bind(1, id).run();
  }
  const auto failed = [&](const std::string& description) {
    return withQuery(redirect, "error=server_error&error_code=bad_oauth_callback&error_description=" +
                                   http::urlEncode(description));
  };
  const auto it = providers_.find(provider);
  if (it == providers_.end() || !error.empty() || code.empty())
    return failed(error.empty() ? "The provider did not complete the sign-in" : error);
  const auto identity = it->second->exchange(code, settings_.baseUrl + "/auth/v1/callback");
  if (!identity) return failed(identity.error());
  const std::string email = normaliseEmail(identity->email);
  if (!validEmail(email) || !identity->emailVerified)
    return failed("The provider did not supply a verified e-mail address");

  auto lock = db_.lock();
  auto user = findUserByEmail(email);
  const std::int64_t now = now_();
  if (!user) {
    const std::string id = crypto::uuidV4();
    json metadata = identity->metadata.is_object() ? identity->metadata : json::object();
    metadata["email"] = email;
    metadata["email_verified"] = true;
    metadata["phone_verified"] = false;
    metadata["sub"] = identity->subject;
    metadata["provider_id"] = identity->subject;
    db_.prepare(
           "INSERT INTO users(id, email, password_hash, provider, user_metadata, email_confirmed_at, created_at, "
           "updated_at) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)")
        .bind(1, id).bind(2, email).bind(3, provider).bind(4, metadata.dump()).bind(5, now).bind(6, now)
        .bind(7, now).run();
    user = findUserById(id);
  } else if (!user->emailConfirmedAt) {
    // The provider vouches for the address; an unconfirmed password sign-up for it is not trusted.
    db_.prepare("UPDATE users SET password_hash = NULL, email_confirmed_at = ? WHERE id = ?")
        .bind(1, now).bind(2, user->id).run();
  }
  if (challenge.empty()) return redirect + "#" + fragmentFor(createSession(user->id, "oauth"), "");
  const std::string authCode = issueAuthCode(user->id, provider, challenge, method, redirect, "oauth");
  return withQuery(redirect, "code=" + http::urlEncode(authCode));
}

// ---- the signed-in user --------------------------------------------------------------------

AuthService::Result<Principal> AuthService::authenticate(const std::optional<std::string>& accessToken) {
  if (!accessToken || accessToken->empty())
    return std::unexpected(ApiError::make(401, "no_authorization", "This endpoint requires a valid Bearer token"));
  auto claims = jwt::verify(*accessToken, settings_.jwtSecret, now_() / 1000);
  if (!claims) {
    switch (claims.error()) {
      case jwt::VerifyError::Expired:
        return std::unexpected(ApiError::make(
            403, "bad_jwt", "invalid JWT: unable to parse or verify signature, token has invalid claims: token is expired"));
      case jwt::VerifyError::BadSignature:
        return std::unexpected(
            ApiError::make(403, "bad_jwt", "invalid JWT: unable to parse or verify signature, signature is invalid"));
      case jwt::VerifyError::Malformed:
        break;
    }
    return std::unexpected(ApiError::make(403, "bad_jwt", "invalid JWT: unable to parse or verify signature"));
  }
  const std::string sub = http::stringField(*claims, "sub");
  const std::string sessionId = http::stringField(*claims, "session_id");
  auto lock = db_.lock();
  auto s = db_.prepare("SELECT 1 FROM sessions WHERE id = ? AND user_id = ?");
  s.bind(1, sessionId).bind(2, sub);
  if (sub.empty() || sessionId.empty() || !s.step())
    return std::unexpected(ApiError::make(403, "session_not_found", "Session not found"));
  return Principal{sub, sessionId, std::move(*claims)};
}

AuthService::Result<json> AuthService::user(const Principal& principal) {
  auto lock = db_.lock();
  const auto u = findUserById(principal.userId);
  if (!u) return std::unexpected(ApiError::make(403, "user_not_found", "User from sub claim in JWT does not exist"));
  return userJson(*u);
}

AuthService::Result<json> AuthService::updateUser(const Principal& principal, const json& body) {
  auto lock = db_.lock();
  auto u = findUserById(principal.userId);
  if (!u) return std::unexpected(ApiError::make(403, "user_not_found", "User from sub claim in JWT does not exist"));

  if (body.contains("email") && !body["email"].is_null() &&
      normaliseEmail(http::stringField(body, "email")) != u->email)
    return std::unexpected(
        ApiError::make(422, "email_change_not_supported", "Changing the email address is not supported"));

  std::optional<std::string> newHash;
  if (body.contains("password") && !body["password"].is_null()) {
    if (!body["password"].is_string()) return std::unexpected(validation("Password must be a string"));
    const std::string password = body["password"].get<std::string>();
    if (auto problem = passwordProblem(password)) return std::unexpected(*problem);
    const auto currentHash = u->passwordHash;
    lock.unlock();
    if (currentHash && verifyPassword(*currentHash, password))
      return std::unexpected(
          ApiError::make(422, "same_password", "New password should be different from the old password."));
    newHash = hashPassword(password);
    if (!newHash) return std::unexpected(ApiError::make(500, "unexpected_failure", "Could not hash the password"));
    lock.lock();
    u = findUserById(principal.userId);
    if (!u) return std::unexpected(ApiError::make(403, "user_not_found", "User from sub claim in JWT does not exist"));
  }

  json metadata = u->metadata;
  if (body.contains("data")) {
    if (!body["data"].is_object()) return std::unexpected(validation("data must be an object"));
    for (const auto& [key, value] : body["data"].items()) {
      if (value.is_null()) {
        metadata.erase(key);
      } else {
        metadata[key] = value;
      }
    }
  }

  const std::int64_t now = now_();
  db_.transaction([&] {
    db_.prepare("UPDATE users SET user_metadata = ?, updated_at = ? WHERE id = ?")
        .bind(1, metadata.dump()).bind(2, now).bind(3, u->id).run();
    if (newHash) {
      db_.prepare("UPDATE users SET password_hash = ? WHERE id = ?").bind(1, *newHash).bind(2, u->id).run();
      // A new password ends every other session and voids outstanding recovery links.
      db_.prepare("DELETE FROM sessions WHERE user_id = ? AND id <> ?").bind(1, u->id).bind(2, principal.sessionId).run();
      db_.prepare("DELETE FROM one_time_tokens WHERE user_id = ? AND kind = ?").bind(1, u->id).bind(2, kRecoveryLink).run();
    }
  });
  return userJson(*findUserById(u->id));
}

AuthService::Result<void> AuthService::logout(const Principal& principal, const std::string& scope) {
  auto lock = db_.lock();
  if (scope.empty() || scope == "global") {
    db_.prepare("DELETE FROM sessions WHERE user_id = ?").bind(1, principal.userId).run();
  } else if (scope == "local") {
    db_.prepare("DELETE FROM sessions WHERE id = ?").bind(1, principal.sessionId).run();
  } else if (scope == "others") {
    db_.prepare("DELETE FROM sessions WHERE user_id = ? AND id <> ?")
        .bind(1, principal.userId).bind(2, principal.sessionId).run();
  } else {
    return std::unexpected(validation("Unsupported logout scope"));
  }
  return {};
}

bool AuthService::deleteUser(const std::string& userId) {
  auto lock = db_.lock();
  return db_.transaction([&] {
    db_.prepare("DELETE FROM users WHERE id = ?").bind(1, userId).run();
    return db_.changes() > 0;
  });
}

}  // namespace kivora::services
