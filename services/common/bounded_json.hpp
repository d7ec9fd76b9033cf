// JSON parsing with a bound on nesting, so that a body of brackets costs a scan, not a tree.
#pragma once

#include <cstddef>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kivora::services {

inline constexpr std::size_t kMaxJsonDepth = 64;

// The parsed value, or a discarded value (`is_discarded()`) when `text` is not JSON or nests arrays and
// objects deeper than `maxDepth`.
nlohmann::json parseBoundedJson(std::string_view text, std::size_t maxDepth = kMaxJsonDepth);

}  // namespace kivora::services
