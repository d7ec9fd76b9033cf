/*
 * Runs a callback on a background thread once no work has been reported for the quiet time.
 * Reporting work stores the time and a pending flag under the mutex; the thread waits for the
 * flag, then for the deadline, and starts over if the deadline has moved.
 */
#include "idle_trim.hpp"

#include <malloc.h>

namespace kivora {

IdleTrim::IdleTrim(std::chrono::milliseconds quiet, std::function<void()> trim)
    : quiet_(quiet), trim_(std::move(trim)), thread_([this](std::stop_token stop) { run(stop); }) {}

IdleTrim::~IdleTrim() {
    // Both waits take the stop token, so this wakes them and the join need not sit out the quiet
    // time.
    thread_.request_stop();
    thread_.join();
}

void IdleTrim::workDone() {
    {
        std::lock_guard lock(mutex_);
        lastWork_ = std::chrono::steady_clock::now();
        pending_ = true;
    }
    wake_.notify_one();
}

void IdleTrim::releaseFreeHeap() { malloc_trim(0); }

void IdleTrim::run(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        if (!pending_) {
            wake_.wait(lock, stop, [this] { return pending_; });
            continue;
        }
        // Sleep until the quiet spell would end; later work moves its end.
        const auto due = lastWork_ + quiet_;
        if (wake_.wait_until(lock, stop, due, [this, due] { return lastWork_ + quiet_ != due; })) continue;
        if (stop.stop_requested()) break;
        // Cleared before unlocking, so work reported while the trim runs counts towards a new
        // spell.
        pending_ = false;
        lock.unlock();
        trim_();
        lock.lock();
    }
}

}  // namespace kivora
