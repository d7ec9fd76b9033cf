// Accounts, sessions, e-mailed codes and links, PKCE flows and external providers.
// Every operation answers with the JSON the client expects or with an ApiError.
#pragma once

#include <mutex>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <semaphore>
#include <string>

#include <nlohmann/json.hpp>

#include "account/outbox.hpp"
#include "account/sign_in_limiter.hpp"
#include "common/api_error.hpp"
#include "common/database.hpp"
#include "services.hpp"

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

// The verified bearer of an access token.
struct Principal {
  std::string userId;
  std::string sessionId;
  nlohmann::json claims;
};

class AuthService {
 public:
  static constexpr int kCodeDigits = 8;
  static constexpr std::int64_t kCodeLifetimeMillis = 60 * 60 * 1000;
  static constexpr int kCodeMaxFailures = 5;
  static constexpr std::int64_t kLinkLifetimeMillis = 60 * 60 * 1000;
  static constexpr std::int64_t kFlowLifetimeMillis = 5 * 60 * 1000;

  AuthService(Database& db, Outbox& outbox, AuthSettings settings,
              std::vector<std::shared_ptr<OAuthProvider>> providers = {}, Clock clock = {});

  template <typename T>
  using Result = std::expected<T, ApiError>;

  Result<nlohmann::json> signUp(const nlohmann::json& body, const std::string& redirectTo);
  Result<nlohmann::json> verifyCode(const nlohmann::json& body);
  Result<nlohmann::json> resend(const nlohmann::json& body, const std::string& redirectTo);
  Result<nlohmann::json> passwordGrant(const nlohmann::json& body, const std::string& clientAddress);
  Result<nlohmann::json> refreshGrant(const nlohmann::json& body);
  Result<nlohmann::json> pkceGrant(const nlohmann::json& body);
  Result<nlohmann::json> recover(const nlohmann::json& body, const std::string& redirectTo);

  // Browser navigations; both answer with the address to redirect to.
  std::string verifyLink(const std::string& token, const std::string& type, const std::string& redirectTo);
  Result<std::string> authorize(const std::string& provider, const std::string& redirectTo, const std::string& scopes,
                                const std::string& codeChallenge, const std::string& codeChallengeMethod);
  Result<std::string> providerCallback(const std::string& state, const std::string& code, const std::string& error);

  Result<Principal> authenticate(const std::optional<std::string>& accessToken);
  Result<nlohmann::json> user(const Principal& principal);
  Result<nlohmann::json> updateUser(const Principal& principal, const nlohmann::json& body);
  Result<void> logout(const Principal& principal, const std::string& scope);

  // Removes the user with everything that hangs off them (sessions, codes, generations).
  bool deleteUser(const std::string& userId);

  std::string redirectOrDefault(const std::string& requested) const;

 private:
  struct UserRecord;
  std::optional<UserRecord> findUserByEmail(const std::string& email);
  std::optional<UserRecord> findUserById(const std::string& id);
  nlohmann::json userJson(const UserRecord& user) const;
  nlohmann::json createSession(const std::string& userId, const std::string& method);
  nlohmann::json sessionJson(const std::string& userId, const std::string& sessionId, const std::string& refreshToken,
                             const std::string& method);
  std::string fragmentFor(const nlohmann::json& session, const std::string& type) const;
  std::string tokenHash(const std::string& kind, const std::string& scope, const std::string& token) const;
  void issueSignupCode(const UserRecord& user, const std::string& email, const nlohmann::json& body,
                       const std::string& redirectTo);
  std::string issueAuthCode(const std::string& userId, const std::string& provider, const std::string& challenge,
                            const std::string& method, const std::string& redirectTo, const std::string& authMethod);
  std::optional<std::string> hashPassword(const std::string& password);
  bool verifyPassword(const std::string& hash, const std::string& password);

  Database& db_;
  Outbox& outbox_;
  AuthSettings settings_;
  std::map<std::string, std::shared_ptr<OAuthProvider>> providers_;
  Clock now_;
  SignInLimiter signIns_;
  const std::string& dummyPasswordHash();
  std::once_flag dummyHashOnce_;
  std::string dummyPasswordHash_;     // verified against for unknown addresses, so timing reveals nothing
  std::counting_semaphore<2> hashSlots_{2};  // each Argon2id run holds 64 MiB
};

}  // namespace kivora::services
