#include "large_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace kivora {

namespace {

constexpr std::size_t kLargeBytes = 2u << 20;

#ifndef MADV_POPULATE_WRITE
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it and fault lazily
#endif

}  // namespace

void reserveLarge(std::string& text, std::size_t capacity) {
    const std::size_t used = text.size();
    text.reserve(capacity);
    if (capacity - std::min(capacity, used) < kLargeBytes) return;
    // Only whole pages inside the unused part: advice never reaches memory that is not ours.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto begin = reinterpret_cast<std::uintptr_t>(text.data() + used);
    auto end = reinterpret_cast<std::uintptr_t>(text.data() + capacity);
    begin = (begin + page - 1) & ~(page - 1);
    end &= ~(page - 1);
    if (end <= begin) return;
    // Both are hints: a kernel without them leaves the memory as it was.
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

}  // namespace kivora
