/*
 * Queues events under a mutex and hands them over once nothing holds them back. Each public call
 * changes one piece of state and then runs the same flush, so an event emitted early leaves when
 * the missing delivery or ready mark arrives.
 */
#include "event_hub.hpp"

#include <vector>

namespace kivora {

bool EventHub::held(const std::string& event) const {
    return !deliver_ || (event == kDeepLinkEvent && !ready_.contains(event));
}

void EventHub::attach(Delivery deliver) {
    std::unique_lock lock(mutex_);
    deliver_ = std::move(deliver);
    flush(lock);
}

void EventHub::emit(const std::string& event, nlohmann::json payload) {
    std::unique_lock lock(mutex_);
    pending_.emplace_back(event, std::move(payload));
    flush(lock);
}

void EventHub::markReady(const std::string& event) {
    std::unique_lock lock(mutex_);
    ready_.insert(event);
    flush(lock);
}

// Hands out every pending event that may go now, in order of emission.
void EventHub::flush(std::unique_lock<std::mutex>& lock) {
    std::vector<std::pair<std::string, nlohmann::json>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (held(it->first)) {
            ++it;
        } else {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        }
    }
    // The callback runs from a copy and without the mutex, so it may call back into the hub
    // without deadlock.
    const Delivery deliver = deliver_;
    lock.unlock();
    for (const auto& [event, payload] : due) deliver(event, payload);
    lock.lock();
}

}  // namespace kivora
