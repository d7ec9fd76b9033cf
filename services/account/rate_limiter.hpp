// Counts failures per key in a sliding window; a key with too many is blocked until they age out.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

#include "common/clock.hpp"

namespace kivora::services {

class FailureLimiter {
public:
    FailureLimiter(int maxFailures, std::chrono::milliseconds window, Clock clock)
        : max_(maxFailures), window_(window.count()), now_(std::move(clock)) {}

    bool blocked(const std::string& key);
    void recordFailure(const std::string& key);
    void clear(const std::string& key);

private:
    void prune(std::deque<std::int64_t>& times, std::int64_t nowMillis) const;

    int max_;
    std::int64_t window_;
    Clock now_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::deque<std::int64_t>> failures_;
};

}  // namespace kivora::services
