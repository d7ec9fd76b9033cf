// The account flows: sign-up with an e-mailed code or link, password sign-in, recovery, PKCE and
// external providers, and the signed-in user's own changes. Every operation answers with the JSON
// the client expects or with an ApiError.
#pragma once

#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/auth_settings.hpp"
#include "account/outbox.hpp"
#include "account/password_hasher.hpp"
#include "account/sessions.hpp"
#include "account/sign_in_limiter.hpp"
#include "account/user_store.hpp"
#include "common/api_error.hpp"
#include "common/clock.hpp"
#include "common/database.hpp"
#include "services.hpp"

namespace kivora::services {

// Runs every account flow over one user store, with failures returned as ApiError values through
// Result. The store, sessions, limiter and hasher are members, while the outbox is borrowed and
// must outlive the service. A signed-in call goes through authenticate first, and the Principal it
// yields is what user, updateUser and logout take. The hasher member holds a semaphore and a
// once_flag, so a service can be neither copied nor moved.
class AuthService {
public:
    static constexpr int kCodeDigits = 8;
    static constexpr std::int64_t kCodeLifetimeMillis = 60 * 60 * 1000;
    static constexpr int kCodeMaxFailures = 5;
    static constexpr std::int64_t kLinkLifetimeMillis = 60 * 60 * 1000;
    // In milliseconds like the lifetimes above: 5 * 60 * 1000 is 300,000, five minutes against
    // their hour.
    static constexpr std::int64_t kFlowLifetimeMillis = 5 * 60 * 1000;

    // An empty clock reads the system's.
    AuthService(Database& db, Outbox& outbox, AuthSettings settings,
                std::vector<std::shared_ptr<OAuthProvider>> providers = {}, Clock clock = {});

    // Holds either the answer or the error, so a caller must test it before reading the value.
    // Result<void> carries nothing on success.
    template <typename T>
    using Result = std::expected<T, ApiError>;

    Result<nlohmann::json> signUp(const nlohmann::json& body, const std::string& redirectTo);
    Result<nlohmann::json> verifyCode(const nlohmann::json& body);
    Result<nlohmann::json> resend(const nlohmann::json& body, const std::string& redirectTo);
    Result<nlohmann::json> passwordGrant(const nlohmann::json& body, const std::string& clientAddress);
    Result<nlohmann::json> refreshGrant(const nlohmann::json& body);
    Result<nlohmann::json> pkceGrant(const nlohmann::json& body);
    Result<nlohmann::json> recover(const nlohmann::json& body, const std::string& redirectTo);

    // Browser navigations, answered with the address to redirect to.
    std::string verifyLink(const std::string& token, const std::string& type, const std::string& redirectTo);
    Result<std::string> authorize(const std::string& provider, const std::string& redirectTo, const std::string& scopes,
                                  const std::string& codeChallenge, const std::string& codeChallengeMethod);
    // Has no ApiError branch, unlike authorize, so a refusal has to be told through the returned
    // address. An OAuth provider sends back either a code or an error, hence both parameters.
    std::string providerCallback(const std::string& state, const std::string& code, const std::string& error);

    Result<Principal> authenticate(const std::optional<std::string>& accessToken);
    Result<nlohmann::json> user(const Principal& principal);
    Result<nlohmann::json> updateUser(const Principal& principal, const nlohmann::json& body);
    Result<void> logout(const Principal& principal, const std::string& scope);

    // Removes the user with everything that hangs off them (sessions, codes, generations).
    bool deleteUser(const std::string& userId);

    std::string redirectOrDefault(const std::string& requested) const;
    // An exact, case-sensitive lookup that adds no entry for an unknown name, as operator[] would.
    bool hasProvider(const std::string& name) const { return providers_.contains(name); }

private:
    std::string tokenHash(const std::string& kind, const std::string& scope, const std::string& token) const;
    // The lock parameter means the caller already holds the database lock.
    void issueSignupCode(const DatabaseLock& lock, const UserRecord& user, const nlohmann::json& body,
                         const std::string& redirectTo);
    std::string issueAuthCode(const DatabaseLock& lock, const std::string& userId, const std::string& provider,
                              const std::string& challenge, const std::string& method, const std::string& redirectTo,
                              const std::string& authMethod);

    Outbox& outbox_;
    AuthSettings settings_;
    std::map<std::string, std::shared_ptr<OAuthProvider>> providers_;
    Clock now_;
    // Must stay declared before sessions_: Sessions is constructed with a reference to a
    // UserStore, and members are built in declaration order and destroyed in reverse.
    UserStore users_;
    Sessions sessions_;
    SignInLimiter signIns_;
    PasswordHasher passwords_;
};

}  // namespace kivora::services
