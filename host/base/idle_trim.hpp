#pragma once
// Gives freed heap memory back to the system once work has been quiet for a
// while. The host keeps freed blocks for the next command (first touches of
// fresh pages are slow), but a document read or written in tens of megabytes
// should not stay resident for the rest of the run: after `quiet` without new
// work, `trim` runs once.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kivora {

class IdleTrim {
public:
    explicit IdleTrim(std::chrono::milliseconds quiet, std::function<void()> trim = releaseFreeHeap);
    IdleTrim(const IdleTrim&) = delete;
    IdleTrim& operator=(const IdleTrim&) = delete;
    ~IdleTrim();

    // Work has just finished: trim after the next quiet spell.
    void workDone();

    // Returns the free memory of every heap arena to the system.
    static void releaseFreeHeap();

private:
    void run(std::stop_token stop);

    const std::chrono::milliseconds quiet_;
    const std::function<void()> trim_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::chrono::steady_clock::time_point lastWork_;
    bool pending_ = false;
    std::jthread thread_;  // last: starts once the members above exist
};

}  // namespace kivora
