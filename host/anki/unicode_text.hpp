#pragma once
// The white-space rules used for field text and tags.

#include <string>
#include <string_view>
#include <vector>

namespace kivora::anki {

// The Unicode White_Space property.
bool isWhiteSpace(char32_t codePoint);

// `text` without white space at either end. `text` must be valid UTF-8.
std::string_view trimWhiteSpace(std::string_view text);

// The pieces of `text` between runs of white space; empty pieces are dropped.
std::vector<std::string> splitAtWhiteSpace(std::string_view text);

}  // namespace kivora::anki
