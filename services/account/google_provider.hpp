// Google sign-in through OpenID Connect: the authorisation code flow with PKCE of our own, the code
// redeemed server-side at the token endpoint, and the profile read from the userinfo endpoint.
// Any other OpenID provider with the same three endpoints works too.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "services.hpp"

namespace kivora::services {

struct OpenIdSettings {
    std::string clientId;
    std::string clientSecret;  // empty for clients that have none
    std::string authUrl = "https://accounts.google.com/o/oauth2/v2/auth";
    std::string tokenUrl = "https://oauth2.googleapis.com/token";
    std::string userinfoUrl = "https://openidconnect.googleapis.com/v1/userinfo";
    std::chrono::seconds timeout{15};  // per request to the provider
};

class GoogleProvider final : public OAuthProvider {
public:
    explicit GoogleProvider(OpenIdSettings settings);

    // Why these settings cannot be used, if they cannot: no client id, or an endpoint that is
    // neither https nor on this machine (the secret and the user's tokens must not travel in clear).
    static std::optional<std::string> problem(const OpenIdSettings& settings);

    std::string name() const override { return "google"; }
    std::string authorizationUrl(const std::string& state, const std::string& scopes,
                                 const std::string& callbackUrl) const override;
    std::expected<Identity, std::string> exchange(const std::string& code, const std::string& state,
                                                  const std::string& callbackUrl) override;

private:
    // The PKCE verifier of a sign-in, derived from its state so that nothing has to be stored.
    std::string verifierFor(const std::string& state) const;
    std::expected<std::string, std::string> accessToken(const std::string& code, const std::string& state,
                                                        const std::string& callbackUrl) const;
    std::expected<Identity, std::string> identity(const std::string& accessToken) const;

    OpenIdSettings settings_;
    std::string pkceKey_;  // random for each run; a sign-in does not outlive a restart
};

}  // namespace kivora::services
