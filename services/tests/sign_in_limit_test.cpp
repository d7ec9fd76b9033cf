// Sign-in failure limits against a clock the test moves: window expiry, per account, per address,
// and the shared loopback address.
#include <gtest/gtest.h>

#include "account/rate_limiter.hpp"
#include "account/sign_in_limiter.hpp"
#include "auth_fixture.hpp"

using namespace kivora::services;
using namespace std::chrono_literals;

namespace {

// Holds the time as a plain number of milliseconds that a test moves by hand, so window edges can
// be hit exactly and without sleeping.
class Clocked : public ::testing::Test {
protected:
    Clock clock() {
        // Reads now_ through the fixture at each call, so a limiter that was built earlier sees
        // later changes. The fixture must outlive the limiter.
        return [this] { return now_; };
    }
    std::int64_t now_ = 1'700'000'000'000;
};

using FailureWindow = Clocked;

TEST_F(FailureWindow, EachFailureAgesOutOnItsOwn) {
    // Three failures within 1000 ms block a key. Counting from the start, they fall at 0, 0 and
    // 400.
    FailureLimiter limiter(3, 1000ms, clock());
    limiter.recordFailure("k");
    limiter.recordFailure("k");
    now_ += 400;
    limiter.recordFailure("k");
    EXPECT_TRUE(limiter.blocked("k"));
    EXPECT_FALSE(limiter.blocked("other"));

    now_ += 599;  // 999 ms after the first two
    EXPECT_TRUE(limiter.blocked("k"));
    now_ += 1;  // the first two are out of the window; the third is not
    // At 1000 only the failure from 400 is left. A failure exactly as old as the window no longer
    // counts.
    EXPECT_FALSE(limiter.blocked("k"));

    limiter.recordFailure("k");
    limiter.recordFailure("k");
    // The failures counted now are those from 400, 1000 and 1000. At 1400 the first of them leaves
    // and two remain, one short of the limit.
    EXPECT_TRUE(limiter.blocked("k"));
    now_ += 400;  // the one from 400 ms ages out
    EXPECT_FALSE(limiter.blocked("k"));

    limiter.recordFailure("k");
    EXPECT_TRUE(limiter.blocked("k"));
    limiter.clear("k");
    EXPECT_FALSE(limiter.blocked("k"));
}

class SignInLimits : public Clocked {
protected:
    // The base class is built first, so now_ is already set when the limiter receives its clock.
    SignInLimiter limiter_{{.failuresPerAccount = 3, .failuresPerAddress = 5, .window = 60s}, clock()};
};

TEST_F(SignInLimits, AccountLimitHoldsFromEveryAddressUntilTheWindowPasses) {
    limiter_.recordFailure("a@example.com", "192.0.2.1");
    limiter_.recordFailure("a@example.com", "192.0.2.2");
    EXPECT_FALSE(limiter_.blocked("a@example.com", "192.0.2.1"));
    // A failure from loopback still counts against the account: it is the third one, after two
    // from different remote addresses.
    limiter_.recordFailure("a@example.com", "127.0.0.1");

    for (const char* address : {"192.0.2.1", "192.0.2.9", "127.0.0.1", "::1"})
        EXPECT_TRUE(limiter_.blocked("a@example.com", address)) << address;
    EXPECT_FALSE(limiter_.blocked("b@example.com", "192.0.2.1"));
    EXPECT_FALSE(limiter_.blocked("b@example.com", "127.0.0.1"));

    now_ += 60'000;
    EXPECT_FALSE(limiter_.blocked("a@example.com", "192.0.2.1"));

    limiter_.recordFailure("a@example.com", "192.0.2.1");
    limiter_.recordFailure("a@example.com", "192.0.2.1");
    limiter_.recordSuccess("a@example.com");
    // Without the success in between, this would be the third failure and would block the account.
    // With it, the count is one.
    limiter_.recordFailure("a@example.com", "192.0.2.1");
    EXPECT_FALSE(limiter_.blocked("a@example.com", "192.0.2.1")) << "the right password clears the account's count";
}

TEST_F(SignInLimits, AddressLimitBlocksEveryAccountFromThatAddressOnly) {
    // Each of the five accounts fails once, far from the account limit of three, so only the
    // address limit can cause the block that follows.
    for (int i = 0; i < 5; ++i) limiter_.recordFailure("user" + std::to_string(i) + "@example.com", "192.0.2.7");
    EXPECT_TRUE(limiter_.blocked("untouched@example.com", "192.0.2.7"));
    EXPECT_FALSE(limiter_.blocked("untouched@example.com", "192.0.2.8"));
    EXPECT_FALSE(limiter_.blocked("untouched@example.com", "127.0.0.1"));

    now_ += 59'999;
    EXPECT_TRUE(limiter_.blocked("untouched@example.com", "192.0.2.7"));
    now_ += 1;
    EXPECT_FALSE(limiter_.blocked("untouched@example.com", "192.0.2.7"));
}

TEST_F(SignInLimits, LoopbackFailuresNeverLockOtherAccounts) {
    // Forty failures from local clients, two per account: far past the address limit, under the account one.
    const char* loopback[] = {"127.0.0.1", "::1", "::ffff:127.0.0.1", "127.1.2.3"};
    // Dividing by two gives user0 to user19 two failures each, and the remainder gives each of the
    // four spellings ten, twice the address limit.
    for (int i = 0; i < 40; ++i)
        limiter_.recordFailure("user" + std::to_string(i / 2) + "@example.com", loopback[i % 4]);
    for (const char* address : loopback) {
        EXPECT_FALSE(limiter_.blocked("untouched@example.com", address)) << address;
        EXPECT_FALSE(limiter_.blocked("user0@example.com", address)) << address;
    }
    // The third failure for user0 reaches the account limit, while user1 stays at two.
    limiter_.recordFailure("user0@example.com", "127.0.0.1");
    EXPECT_TRUE(limiter_.blocked("user0@example.com", "127.0.0.1")) << "the account limit still holds on loopback";
    EXPECT_FALSE(limiter_.blocked("user1@example.com", "127.0.0.1"));
}

// Covers the whole 127 block, its IPv4-mapped form and both spellings of the IPv6 loopback. Near
// misses must not match: a neighbouring block, a host name, trailing characters or an empty
// string.
TEST(SignInLimiter, RecognisesLoopbackAddresses) {
    for (const char* address : {"127.0.0.1", "127.255.0.9", "::1", "::ffff:127.0.0.1", "0:0:0:0:0:0:0:1"})
        EXPECT_TRUE(SignInLimiter::isLoopback(address)) << address;
    for (const char* address : {"", "192.0.2.7", "10.0.0.1", "128.0.0.1", "::ffff:192.0.2.7", "::2", "2001:db8::1",
                                "localhost", "127.0.0.1x"})
        EXPECT_FALSE(SignInLimiter::isLoopback(address)) << address;
}

// The service reads its own clock for the limits: a test can move past the window.
class PasswordSignIn : public test_support::AuthFixture {
protected:
    void SetUp() override {
        // Lowers the limits before the service starts, so a few attempts reach them: three for an
        // account, four for an address.
        AuthSettings settings = defaultSettings();
        settings.failuresPerEmail = 3;
        settings.failuresPerAddress = 4;
        settings.failureWindow = 60s;
        start(std::move(settings));
    }
    AuthService::Result<nlohmann::json> signIn(const std::string& email, const std::string& password,
                                               const std::string& address) {
        return auth_->passwordGrant({{"email", email}, {"password", password}}, address);
    }
};

TEST_F(PasswordSignIn, LockedAccountOpensAgainAfterTheWindowAndLocalFailuresSpareOthers) {
    confirmedUser("a@example.com", "right password");
    confirmedUser("b@example.com", "right password");
    // The attempt that reaches the limit is still answered as a wrong password. Only the next one
    // gets 429, even though its password is right.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(signIn("a@example.com", "wrong password", "127.0.0.1").error().code, "invalid_credentials");
    const auto blocked = signIn("a@example.com", "right password", "127.0.0.1");
    ASSERT_FALSE(blocked.has_value());
    EXPECT_EQ(blocked.error().status, 429);

    // Seven failures from the loopback address so far, past the address limit of four.
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(signIn("nobody@example.com", "wrong password", "127.0.0.1").has_value());
    EXPECT_FALSE(signIn("c@example.com", "wrong password", "::1").has_value());
    // The lock on the first account does not spread: another account signs in from the very
    // address that was used for those failures.
    EXPECT_TRUE(signIn("b@example.com", "right password", "127.0.0.1").has_value());

    // The clock has stood still since the failures, so the lock must hold at 59,999 ms and be gone
    // at 60,000.
    now_ += 59'999;
    EXPECT_EQ(signIn("a@example.com", "right password", "127.0.0.1").error().status, 429);
    now_ += 1;
    EXPECT_TRUE(signIn("a@example.com", "right password", "127.0.0.1").has_value());
}

TEST_F(PasswordSignIn, RemoteAddressPastItsLimitIsRefusedForEveryAccount) {
    confirmedUser("b@example.com", "right password");
    // One failure for each of four accounts fills the address limit without locking any account.
    // The right password is then refused from this address but accepted from the next one.
    for (int i = 0; i < 4; ++i) signIn("user" + std::to_string(i) + "@example.com", "wrong password", "192.0.2.7");
    EXPECT_EQ(signIn("b@example.com", "right password", "192.0.2.7").error().status, 429);
    EXPECT_TRUE(signIn("b@example.com", "right password", "192.0.2.8").has_value());
}

}  // namespace
