/*
 * Returns freed heap memory to the system after large requests; without glibc both functions do
 * nothing.
 */
#include "common/memory_release.hpp"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kivora::services {

MemoryRelease::~MemoryRelease() {
#if defined(__GLIBC__)
    if (received_ > threshold_) malloc_trim(0);
#endif
}

void releaseLargeBlocksEagerly() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
}

}  // namespace kivora::services
