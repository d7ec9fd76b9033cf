/*
 * Creates and checks HS256 tokens made of three base64url parts joined by dots. sign computes the
 * HMAC over the encoded header and claims, and verify recomputes it over the same characters of
 * the received token, so the JSON is never re-serialised for the comparison.
 */
#include "common/jwt.hpp"

#include "common/crypto.hpp"

namespace kivora::services::jwt {

using nlohmann::json;

std::string sign(const json& claims, const std::string& secret) {
    const json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const std::string signingInput =
        crypto::base64UrlEncode(header.dump()) + "." + crypto::base64UrlEncode(claims.dump());
    return signingInput + "." + crypto::base64UrlEncode(crypto::hmacSha256(secret, signingInput));
}

std::expected<json, VerifyError> verify(const std::string& token, const std::string& secret, std::int64_t now) {
    const auto firstDot = token.find('.');
    const auto lastDot = token.rfind('.');
    // Requires exactly two dots. In "a.b.c" they are at 1 and 3, so the payload has length 3 - 1 -
    // 1 = 1.
    if (firstDot == std::string::npos || firstDot == lastDot || token.find('.', firstDot + 1) != lastDot)
        return std::unexpected(VerifyError::Malformed);

    const auto headerText = crypto::base64UrlDecode(std::string_view(token).substr(0, firstDot));
    const auto payloadText =
        crypto::base64UrlDecode(std::string_view(token).substr(firstDot + 1, lastDot - firstDot - 1));
    const auto signature = crypto::base64UrlDecode(std::string_view(token).substr(lastDot + 1));
    if (!headerText || !payloadText || !signature) return std::unexpected(VerifyError::Malformed);

    // With exceptions off, bad JSON gives a discarded value, which the is_object test refuses.
    const json header = json::parse(*headerText, nullptr, false);
    const json claims = json::parse(*payloadText, nullptr, false);
    if (!header.is_object() || !claims.is_object()) return std::unexpected(VerifyError::Malformed);
    // Only HS256 is ever issued; anything else (including "none") is refused outright.
    if (header.value("alg", json()) != "HS256") return std::unexpected(VerifyError::BadSignature);

    const std::string expected = crypto::hmacSha256(secret, std::string_view(token).substr(0, lastDot));
    if (!crypto::constantTimeEqual(expected, *signature)) return std::unexpected(VerifyError::BadSignature);

    // Read only after the signature matched, so Expired is reported only for tokens signed with
    // this secret.
    const auto exp = claims.find("exp");
    if (exp == claims.end() || !exp->is_number_integer()) return std::unexpected(VerifyError::Malformed);
    // There is no leeway: with exp 1000, the token is valid at 999 and expired at 1000.
    if (exp->get<std::int64_t>() <= now) return std::unexpected(VerifyError::Expired);
    return claims;
}

}  // namespace kivora::services::jwt
