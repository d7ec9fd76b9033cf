#pragma once
// Room for documents of many megabytes. Touching fresh memory one 4 KiB page at a
// time costs a fault per page, which on virtual machines adds up to more than the
// copy itself (about 30 ms per 10 MB); large buffers are instead backed by huge
// pages where the system allows and mapped in one call before they are filled.

#include <cstddef>
#include <string>

namespace kivora {

// Reserves room for `capacity` bytes in `text`; above a few megabytes the room is
// also prepared as described above. The contents are unchanged.
void reserveLarge(std::string& text, std::size_t capacity);

}  // namespace kivora
