/*
 * Starts a POSIX thread with a chosen stack size, which std::thread has no way to set, and runs
 * the stored callable on it.
 */
#include "large_stack.hpp"

namespace kivora {

LargeStackThread::LargeStackThread(std::size_t stackBytes, std::function<void()> work) : work_(std::move(work)) {
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    // The new thread reaches work_ through its address, so this object must stay in place until
    // join() returns.
    started_ = pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
               pthread_create(
                   &thread_, &attributes,
                   [](void* data) -> void* {
                       (*static_cast<std::function<void()>*>(data))();
                       return nullptr;
                   },
                   &work_) == 0;
    pthread_attr_destroy(&attributes);
}

void LargeStackThread::join() {
    if (!started_) return;
    pthread_join(thread_, nullptr);
    // A second join(), such as the destructor's, now returns at once; joining a pthread twice is
    // undefined.
    started_ = false;
}

}  // namespace kivora
