/*
 * Keeps a queue of failure times per key, oldest first, and compares its length with the limit
 * under one mutex.
 */
#include "account/rate_limiter.hpp"

namespace kivora::services {

// With a window of 900,000 ms and a time of 1,000,000, entries at 100,000 or earlier go. Stopping
// at the first younger entry relies on the queue being in time order.
void FailureLimiter::prune(std::deque<std::int64_t>& times, std::int64_t nowMillis) const {
    while (!times.empty() && times.front() <= nowMillis - window_) times.pop_front();
}

bool FailureLimiter::blocked(const std::string& key) {
    const std::int64_t nowMillis = now_();
    std::scoped_lock lock(mutex_);
    const auto it = failures_.find(key);
    if (it == failures_.end()) return false;
    prune(it->second, nowMillis);
    return static_cast<int>(it->second.size()) >= max_;
}

void FailureLimiter::recordFailure(const std::string& key) {
    const std::int64_t nowMillis = now_();
    std::scoped_lock lock(mutex_);
    // Keep memory bounded when many different keys fail: drop keys whose failures have aged out.
    if (failures_.size() > 10000) {
        for (auto it = failures_.begin(); it != failures_.end();) {
            prune(it->second, nowMillis);
            it = it->second.empty() ? failures_.erase(it) : std::next(it);
        }
    }
    auto& times = failures_[key];
    prune(times, nowMillis);
    times.push_back(nowMillis);
    // The newest max_ times are enough to decide blocking, so a key under constant failure cannot
    // grow its queue.
    if (times.size() > static_cast<std::size_t>(max_)) times.pop_front();
}

void FailureLimiter::clear(const std::string& key) {
    std::scoped_lock lock(mutex_);
    failures_.erase(key);
}

}  // namespace kivora::services
