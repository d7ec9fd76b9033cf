// Time helpers: the services' clock, unix times and RFC 3339 text as the protocol writes them.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>

namespace kivora::services {

inline std::int64_t unixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

inline std::int64_t unixSeconds() { return unixMillis() / 1000; }

// The time a service reads, in unix milliseconds; tests pass one they can move.
using Clock = std::function<std::int64_t()>;

inline Clock systemClock() { return unixMillis; }

// "2024-05-01T12:00:00.123Z"
inline std::string rfc3339(std::int64_t millis) {
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char fraction[8];
    std::snprintf(fraction, sizeof fraction, ".%03dZ", static_cast<int>(millis % 1000));
    return std::string(text) + fraction;
}

}  // namespace kivora::services
