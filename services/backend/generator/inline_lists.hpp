// Enumerations inside a sentence: "The three types of rock are igneous, sedimentary and metamorphic."
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace kivora::services::generator {

struct InlineList {
    std::string_view lead;  // "The three types of rock are"
    std::string_view list;  // "igneous, sedimentary and metamorphic", as written
    std::size_t listAt;
    std::vector<std::string_view> items;  // each within `list`
};

// A list of three to eight short items after "are", "include", "such as", "consists of" or a colon.
std::optional<InlineList> findInlineList(std::string_view sentence);

}  // namespace kivora::services::generator
