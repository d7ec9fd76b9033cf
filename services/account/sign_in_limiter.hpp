// Password sign-in limits: failures per account and per client address, each in a sliding window.
#pragma once

#include <chrono>
#include <string>

#include "account/rate_limiter.hpp"
#include "common/clock.hpp"

namespace kivora::services {

class SignInLimiter {
public:
    struct Limits {
        int failuresPerAccount = 10;
        int failuresPerAddress = 30;
        std::chrono::milliseconds window{15 * 60 * 1000};
    };

    SignInLimiter(Limits limits, Clock clock);

    // True when either the account or the address has failed too often within the window.
    bool blocked(const std::string& email, const std::string& address);
    void recordFailure(const std::string& email, const std::string& address);
    // The right password clears the account's failures; the address keeps its own.
    void recordSuccess(const std::string& email);

    static bool isLoopback(const std::string& address);

private:
    FailureLimiter accounts_;
    FailureLimiter addresses_;
};

}  // namespace kivora::services
