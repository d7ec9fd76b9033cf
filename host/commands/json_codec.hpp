#pragma once
// JSON text in and out of the bridge. A string argument may run to megabytes
// (a document sent as JSON rather than as text of its own), so strings are
// scanned and copied in runs rather than character by character; everything
// else matches nlohmann::json.

#include <optional>
#include <string>
#include <string_view>

#include "command_table.hpp"

namespace kivora {

// The value of a complete JSON text, or nullopt when it is not valid JSON (or not UTF-8).
std::optional<Json> parseJson(std::string_view text);

// Compact JSON text; strings are written as UTF-8 (invalid bytes become U+FFFD).
std::string dumpJson(const Json& value);

}  // namespace kivora
