#pragma once
// The one UTF-8 check of the host: documents, file names and imported text.

#include <string_view>

namespace kivora {

// True when `text` is well-formed UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence. Runs of ASCII are skipped eight
// bytes at a time, since documents of many megabytes pass through it.
bool isValidUtf8(std::string_view text);

}  // namespace kivora
