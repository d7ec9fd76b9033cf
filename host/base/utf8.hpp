#pragma once
// The one UTF-8 check of the host: documents, file names and imported text.

#include <cstddef>
#include <string_view>

namespace kivora {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence. Runs of ASCII are skipped eight
// bytes at a time, since documents of many megabytes pass through it.
bool isValidUtf8(std::string_view text);

// The length of the well-formed UTF-8 sequence that starts at `pos` (1 to 4),
// or 0 when the bytes there are not one.
std::size_t utf8SequenceAt(std::string_view text, std::size_t pos);

}  // namespace kivora
