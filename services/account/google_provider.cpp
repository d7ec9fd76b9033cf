/*
 * Signs a user in at an OpenID provider in two halves. The first builds the address the browser is
 * sent to; the second, after the browser returns, trades the code for an access token and that
 * token for the user's profile. The halves share nothing stored: both derive the PKCE verifier
 * from the state and a key held by the provider object, so they must run on the same object with
 * the same state. Provider failures are logged in detail and reported to the caller in a short
 * general sentence.
 */
#include "account/google_provider.hpp"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/crypto.hpp"
#include "common/curl.hpp"
#include "common/http.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

// The profile the account needs is always asked for; a caller may ask for more.
std::string scopeList(const std::string& requested) {
    // The required scopes come first and set the order: a request for "email calendar" gives
    // "openid email profile calendar".
    std::vector<std::string> scopes = {"openid", "email", "profile"};
    std::istringstream words(requested);
    // Extraction splits on any whitespace, so an empty request leaves the three defaults.
    // Searching the growing list also drops words the caller repeats.
    for (std::string word; words >> word;)
        if (std::find(scopes.begin(), scopes.end(), word) == scopes.end()) scopes.push_back(word);
    std::string joined;
    for (const auto& scope : scopes) joined += (joined.empty() ? "" : " ") + scope;
    return joined;
}

bool secureOrLocal(const std::string& url) {
    return url.starts_with("https://") || (url.starts_with("http://") && curl::isLoopbackHost(url));
}

// OpenID allows the boolean claim as a string too.
bool claimIsTrue(const json& claims, const char* name) {
    // A missing claim, the number 1 or the string "True" all count as false, so an address is
    // taken as verified only on a plain yes.
    const auto it = claims.find(name);
    if (it == claims.end()) return false;
    return (it->is_boolean() && it->get<bool>()) || (it->is_string() && it->get<std::string>() == "true");
}

// What an OAuth error answer says about itself: "invalid_grant: Bad Request".
std::string describeRefusal(const curl::HttpResponse& response) {
    // With exceptions turned off, a body that is not JSON parses to a discarded value. It fails
    // is_object, and the answer is then described by its status alone.
    const json body = json::parse(response.body, nullptr, false);
    std::string what = body.is_object() ? http::stringField(body, "error") : std::string();
    const std::string detail = body.is_object() ? http::stringField(body, "error_description") : std::string();
    if (!detail.empty()) what += (what.empty() ? "" : ": ") + detail;
    // A 400 with both fields reads "status 400 (invalid_grant: Bad Request)"; a 502 with an HTML
    // page reads "status 502".
    return "status " + std::to_string(response.status) + (what.empty() ? "" : " (" + what + ")");
}

// Keeps the two audiences apart: the log gets the technical cause, the caller gets the sentence
// fit to show. The result converts to any std::expected whose error is a string, so both request
// steps can return it directly.
std::unexpected<std::string> failure(const std::string& logged, std::string shown) {
    std::cerr << "[services] google sign-in failed: " << logged << std::endl;
    return std::unexpected(std::move(shown));
}

}  // namespace

// The key is drawn once here, and a sign-in begun on one object cannot be finished on another
// because the verifiers would differ.
GoogleProvider::GoogleProvider(OpenIdSettings settings)
    : settings_(std::move(settings)), pkceKey_(crypto::randomToken(32)) {}

// Reports the first problem found, and nullopt when there is none. An empty client secret is not a
// problem, since accessToken leaves it out of the form. The constructor does not run this check.
std::optional<std::string> GoogleProvider::problem(const OpenIdSettings& settings) {
    if (settings.clientId.empty()) return "no client id";
    for (const auto* url : {&settings.authUrl, &settings.tokenUrl, &settings.userinfoUrl})
        if (!secureOrLocal(*url)) return "the address " + *url + " is neither https nor on this machine";
    return std::nullopt;
}

std::string GoogleProvider::verifierFor(const std::string& state) const {
    // The state travels through the browser, but without the key it does not reveal the verifier.
    // The 32-byte HMAC encodes to 43 base64url characters before any padding, the shortest
    // verifier PKCE permits.
    return crypto::base64UrlEncode(crypto::hmacSha256(pkceKey_, "pkce:" + state));
}

std::string GoogleProvider::authorizationUrl(const std::string& state, const std::string& scopes,
                                             const std::string& callbackUrl) const {
    // The S256 method hashes the encoded verifier text, not the raw HMAC bytes. The provider
    // repeats this over the code_verifier sent by accessToken, so both sides must use the same
    // string.
    const std::string challenge = crypto::base64UrlEncode(crypto::sha256(verifierFor(state)));
    // A configured address may already carry a query, which must be extended with '&' rather than
    // started again with '?'.
    const char separator = settings_.authUrl.find('?') == std::string::npos ? '?' : '&';
    return settings_.authUrl + separator +
           curl::formEncode({{"client_id", settings_.clientId},
                             {"redirect_uri", callbackUrl},
                             {"response_type", "code"},
                             {"scope", scopeList(scopes)},
                             {"state", state},
                             {"code_challenge", challenge},
                             {"code_challenge_method", "S256"}});
}

// The state and callback address must be those given to authorizationUrl: the state reproduces the
// verifier, and OAuth requires the redirect_uri to match the one the code was issued for.
std::expected<std::string, std::string> GoogleProvider::accessToken(const std::string& code, const std::string& state,
                                                                    const std::string& callbackUrl) const {
    std::vector<std::pair<std::string, std::string>> form = {{"grant_type", "authorization_code"},
                                                             {"code", code},
                                                             {"redirect_uri", callbackUrl},
                                                             {"client_id", settings_.clientId},
                                                             {"code_verifier", verifierFor(state)}};
    if (!settings_.clientSecret.empty()) form.emplace_back("client_secret", settings_.clientSecret);
    const auto response = curl::perform({.url = settings_.tokenUrl,
                                         .headers = {"Accept: application/json"},
                                         .form = curl::formEncode(form),
                                         .timeout = settings_.timeout});
    // No response at all means the request itself failed, which is told apart from a provider that
    // answered and refused.
    if (!response) return failure("token endpoint unreachable: " + response.error(), "Google could not be reached");
    if (response->status != 200)
        return failure("token endpoint answered " + describeRefusal(*response), "Google refused the sign-in");
    const json body = json::parse(response->body, nullptr, false);
    const std::string token = body.is_object() ? http::stringField(body, "access_token") : std::string();
    // A 200 whose body is not a JSON object, or lacks the token, ends here too, so identity is not
    // called with an empty token.
    if (token.empty()) return failure("token endpoint gave no access token", "Google refused the sign-in");
    return token;
}

std::expected<OAuthProvider::Identity, std::string> GoogleProvider::identity(const std::string& accessToken) const {
    const auto response =
        curl::perform({.url = settings_.userinfoUrl,
                       .headers = {"Accept: application/json", "Authorization: Bearer " + accessToken},
                       .form = {},
                       .timeout = settings_.timeout});
    if (!response) return failure("userinfo endpoint unreachable: " + response.error(), "Google could not be reached");
    if (response->status != 200)
        return failure("userinfo endpoint answered " + describeRefusal(*response),
                       "Google did not share the account's profile");
    const json claims = json::parse(response->body, nullptr, false);
    // The subject is the one claim that must be present, because it is the provider's stable
    // identifier for the user. Email, name and picture may be empty.
    if (!claims.is_object() || http::stringField(claims, "sub").empty())
        return failure("userinfo endpoint gave no subject", "Google did not share the account's profile");

    Identity identity{.subject = http::stringField(claims, "sub"),
                      .email = http::stringField(claims, "email"),
                      .emailVerified = claimIsTrue(claims, "email_verified"),
                      .metadata = json::object()};
    const std::string name = http::stringField(claims, "name");
    const std::string picture = http::stringField(claims, "picture");
    // Each value is stored under two keys so that readers of either find it. An empty one is left
    // out instead of being stored as a blank.
    if (!name.empty()) {
        identity.metadata["full_name"] = name;
        identity.metadata["name"] = name;
    }
    if (!picture.empty()) {
        identity.metadata["avatar_url"] = picture;
        identity.metadata["picture"] = picture;
    }
    return identity;
}

// Authorisation codes are meant for a single use, so a failure in the profile step calls for a new
// sign-in, not a second call with the same code.
std::expected<OAuthProvider::Identity, std::string> GoogleProvider::exchange(const std::string& code,
                                                                             const std::string& state,
                                                                             const std::string& callbackUrl) {
    const auto token = accessToken(code, state, callbackUrl);
    if (!token) return std::unexpected(token.error());
    return identity(*token);
}

}  // namespace kivora::services
