/*
 * Signs one set of claims, checks that they verify, then hands the verifier expired, wrongly
 * keyed, altered, unsigned and malformed tokens, each of which must come back as an error.
 */
#include <gtest/gtest.h>

#include "common/crypto.hpp"
#include "common/jwt.hpp"

using namespace kivora::services;

namespace {

TEST(Jwt, RoundTripsClaimsAndRefusesTamperingOrExpiry) {
    crypto::initialise();
    const std::string secret = "0123456789abcdef0123456789abcdef";
    const nlohmann::json claims = {{"sub", "user-1"}, {"exp", 2000}, {"role", "authenticated"}};
    const std::string token = jwt::sign(claims, secret);

    const auto verified = jwt::verify(token, secret, 1999);
    ASSERT_TRUE(verified.has_value());
    EXPECT_EQ((*verified)["sub"], "user-1");

    // Expiry is exclusive: with exp 2000 the token passes at 1999 and is refused at 2000. The
    // later checks use 1000, so expiry cannot be what refuses them.
    EXPECT_EQ(jwt::verify(token, secret, 2000).error(), jwt::VerifyError::Expired);
    EXPECT_EQ(jwt::verify(token, "another secret of the same length!", 1000).error(), jwt::VerifyError::BadSignature);

    // A payload swapped for another user's keeps the old signature and must fail.
    const auto dot = token.find('.');
    // The first dot ends the header and the last one starts the signature, so the splice replaces
    // just the payload between them.
    const auto lastDot = token.rfind('.');
    const std::string forged =
        token.substr(0, dot + 1) + crypto::base64UrlEncode(R"({"sub":"admin","exp":2000})") + token.substr(lastDot);
    EXPECT_EQ(jwt::verify(forged, secret, 1000).error(), jwt::VerifyError::BadSignature);

    // An unsigned token ("alg": "none") is never accepted.
    const std::string unsigned_ = crypto::base64UrlEncode(R"({"alg":"none"})") + "." +
                                  crypto::base64UrlEncode(R"({"sub":"admin","exp":2000})") + ".";
    EXPECT_FALSE(jwt::verify(unsigned_, secret, 1000).has_value());

    for (const char* junk : {"", "a", "a.b", "a.b.c.d", "!!!.???.###", "e30.e30.e30"})
        EXPECT_FALSE(jwt::verify(junk, secret, 1000).has_value()) << junk;
}

}  // namespace
