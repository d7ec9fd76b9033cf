#pragma once
// JSON string literals written straight into text, for replies that are written
// out directly rather than built as a tree of values first.

#include <string>
#include <string_view>

namespace kivora {

// Appends `text` as a JSON string literal: quotes, backslashes and control
// characters escaped, everything else as it is. Bytes that are not UTF-8 cannot
// travel in JSON text; each becomes U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace kivora
