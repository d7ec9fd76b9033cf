// Hands the memory of a large request back to the system once the request is done with it.
#pragma once

#include <cstddef>

namespace kivora::services {

// Declared before the large buffers of a request, so that it is destroyed after them: if more than
// `threshold` bytes were received, the allocator's free memory (in every thread's arena) is returned.
// Without it, each server thread keeps the peak of its largest request for the life of the process.
class MemoryRelease {
public:
    explicit MemoryRelease(std::size_t threshold = 1024 * 1024) : threshold_(threshold) {}
    ~MemoryRelease();
    MemoryRelease(const MemoryRelease&) = delete;
    MemoryRelease& operator=(const MemoryRelease&) = delete;

    void received(std::size_t bytes) { received_ += bytes; }

private:
    std::size_t threshold_;
    std::size_t received_ = 0;
};

// Makes the allocator give blocks of half a megabyte and more straight back to the system when they are freed,
// in every thread. By default it raises that threshold to the largest block freed so far (up to 32 MB per
// thread), so one large request would leave its size resident in each server thread. Set once at start.
void releaseLargeBlocksEagerly();

}  // namespace kivora::services
