#include <malloc.h>

#include <string>
#include <vector>

#include "application.hpp"

int main(int argc, char** argv) {
    // Freed memory stays with the process for the next command rather than going
    // back to the system at once (blocks under 32 MiB come from the heaps, which
    // keep up to 64 MiB free): on virtual machines each first touch of a page
    // costs about 12 µs, so reading a 20,000-note Anki package into memory given
    // back by the previous one took a quarter longer. Once commands have been
    // quiet for a while, the dispatcher gives it back (IdleTrim).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return kivora::runApplication(argv[0], std::vector<std::string>(argv + 1, argv + argc));
}
