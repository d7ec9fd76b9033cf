#pragma once
// Host-to-page events. Deep links may arrive before the page listens (an address
// given to the first launch), so they wait until the page reports, through the
// `events_ready` command, that it listens to them; each is delivered once.

#include <deque>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace kivora {

inline constexpr const char* kDeepLinkEvent = "deep-link";

class EventHub {
public:
    using Delivery = std::function<void(const std::string& event, const nlohmann::json& payload)>;

    // Until a delivery is attached, every event waits.
    void attach(Delivery deliver);
    void emit(const std::string& event, nlohmann::json payload);
    void markReady(const std::string& event);

private:
    bool held(const std::string& event) const;
    void flush(std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    Delivery deliver_;
    std::set<std::string> ready_;
    std::deque<std::pair<std::string, nlohmann::json>> pending_;
};

}  // namespace kivora
