// An AuthService over a real SQLite database in a temporary folder, with a clock the test moves.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "account/auth_service.hpp"
#include "temp_folder.hpp"

namespace kivora::services::test_support {

class AuthFixture : public ::testing::Test {
protected:
    // Builds the service; call again from a test to start over with other settings.
    void start(AuthSettings settings = defaultSettings()) {
        auth_.reset();
        db_ = std::move(*Database::open(folder_.path() / "services.db"));
        outbox_ =
            std::make_unique<Outbox>(folder_.path() / "outbox", [this](const OutboxMessage& m) { lastMail_ = m; });
        auth_ = std::make_unique<AuthService>(*db_, *outbox_, std::move(settings),
                                              std::vector<std::shared_ptr<OAuthProvider>>{}, [this] { return now_; });
    }
    void SetUp() override { start(); }

    static AuthSettings defaultSettings() {
        return AuthSettings{.baseUrl = "http://127.0.0.1:1",
                            .jwtSecret = std::string(64, 'k'),
                            .allowedRedirects = {"kivora://auth/callback"}};
    }

    // Signs up and confirms with the e-mailed code.
    void confirmedUser(const std::string& email, const std::string& password) {
        ASSERT_TRUE(auth_->signUp({{"email", email}, {"password", password}}, "").has_value());
        ASSERT_TRUE(auth_->verifyCode({{"email", email}, {"token", lastMail_.secret}, {"type", "signup"}}).has_value());
    }

    TempFolder folder_{"kivora-auth"};
    std::int64_t now_ = 1'700'000'000'000;
    OutboxMessage lastMail_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<Outbox> outbox_;
    std::unique_ptr<AuthService> auth_;
};

}  // namespace kivora::services::test_support
