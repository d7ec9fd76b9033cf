// E-mailed sign-up codes: lifetime and the limit on wrong tries, with a controllable clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "auth_fixture.hpp"

using namespace kivora::services;

namespace {

class SignupCodes : public test_support::AuthFixture {
protected:
    std::string signUp(const std::string& email) {
        EXPECT_TRUE(auth_->signUp({{"email", email}, {"password", "long enough"}}, "").has_value());
        return lastMail_.secret;
    }
    AuthService::Result<nlohmann::json> verify(const std::string& email, const std::string& code) {
        return auth_->verifyCode({{"email", email}, {"token", code}, {"type", "signup"}});
    }
    static std::string wrongCode(const std::string& code) { return code == "00000000" ? "11111111" : "00000000"; }
};

TEST_F(SignupCodes, CodeIsEightDigitsAndWrittenToTheOutbox) {
    const std::string code = signUp("a@example.com");
    EXPECT_TRUE(std::regex_match(code, std::regex("[0-9]{8}")));
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path() / "outbox"), {}), 1);
    std::ifstream file(std::filesystem::directory_iterator(folder_.path() / "outbox")->path());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(text.find("To: a@example.com"), std::string::npos);
    EXPECT_NE(text.find(code), std::string::npos);
}

TEST_F(SignupCodes, ExpiresAfterOneHour) {
    const std::string code = signUp("late@example.com");
    now_ += AuthService::kCodeLifetimeMillis;
    const auto result = verify("late@example.com", code);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, "otp_expired");
    EXPECT_EQ(result.error().status, 403);
}

TEST_F(SignupCodes, WorksJustBeforeExpiryAndOnlyOnce) {
    const std::string code = signUp("edge@example.com");
    now_ += AuthService::kCodeLifetimeMillis - 1;
    const auto session = verify("edge@example.com", code);
    ASSERT_TRUE(session.has_value());
    EXPECT_TRUE(session->contains("access_token"));
    EXPECT_FALSE(verify("edge@example.com", code).has_value());
}

TEST_F(SignupCodes, FiveWrongTriesVoidTheCodeUntilANewOneIsSent) {
    const std::string code = signUp("guess@example.com");
    for (int i = 0; i < AuthService::kCodeMaxFailures - 1; ++i)
        EXPECT_FALSE(verify("guess@example.com", wrongCode(code)).has_value());
    // Four wrong tries still leave the code usable...
    const std::string second = signUp("guess2@example.com");
    for (int i = 0; i < AuthService::kCodeMaxFailures; ++i)
        EXPECT_FALSE(verify("guess2@example.com", wrongCode(second)).has_value());
    // ...the fifth voids it.
    EXPECT_FALSE(verify("guess2@example.com", second).has_value());
    EXPECT_TRUE(verify("guess@example.com", code).has_value());

    ASSERT_TRUE(auth_->resend({{"email", "guess2@example.com"}, {"type", "signup"}}, "").has_value());
    EXPECT_TRUE(verify("guess2@example.com", lastMail_.secret).has_value());
}

}  // namespace
