#include "account/sign_in_limiter.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace kivora::services {

namespace {

// Every local client reaches the service from the loopback address, so counting failures there
// would let one mistyping (or hostile) local program lock every account; the per-account limit
// still guards each account.
bool countsPerAddress(const std::string& address) { return !SignInLimiter::isLoopback(address); }

}  // namespace

SignInLimiter::SignInLimiter(Limits limits, Clock clock)
    : accounts_(limits.failuresPerAccount, limits.window, clock),
      addresses_(limits.failuresPerAddress, limits.window, std::move(clock)) {}

bool SignInLimiter::isLoopback(const std::string& address) {
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, address.c_str(), bytes.data()) == 1) return bytes[0] == 127;
    if (inet_pton(AF_INET6, address.c_str(), bytes.data()) != 1) return false;
    static constexpr std::array<unsigned char, 16> kIpv6Loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static constexpr std::array<unsigned char, 12> kIpv4MappedPrefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (bytes == kIpv6Loopback) return true;
    return std::equal(kIpv4MappedPrefix.begin(), kIpv4MappedPrefix.end(), bytes.begin()) && bytes[12] == 127;
}

bool SignInLimiter::blocked(const std::string& email, const std::string& address) {
    return accounts_.blocked(email) || (countsPerAddress(address) && addresses_.blocked(address));
}

void SignInLimiter::recordFailure(const std::string& email, const std::string& address) {
    accounts_.recordFailure(email);
    if (countsPerAddress(address)) addresses_.recordFailure(address);
}

void SignInLimiter::recordSuccess(const std::string& email) { accounts_.clear(email); }

}  // namespace kivora::services
