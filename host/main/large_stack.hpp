#pragma once
#include <cstddef>
#include <functional>

#include <pthread.h>

namespace kivora {

// A thread with a stack of the given size running `work`; joined at the latest
// when destroyed. Not joinable when the thread could not be created.
class LargeStackThread {
public:
    LargeStackThread(std::size_t stackBytes, std::function<void()> work);
    LargeStackThread(const LargeStackThread&) = delete;
    LargeStackThread& operator=(const LargeStackThread&) = delete;
    ~LargeStackThread() { join(); }

    bool joinable() const { return started_; }
    void join();

private:
    std::function<void()> work_;
    pthread_t thread_{};
    bool started_ = false;
};

}  // namespace kivora
