// Numbers and dates in running text, each with the kind of value it is.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivora::services::generator {

struct NumberToken {
    std::size_t begin;
    std::size_t end;
    std::string pool;  // "year", "decade", "percent", "money", "range", "number:<unit>", "number"
    int weight;        // how much the number says on its own: a year more than a bare "3"
};

// The numbers of `sentence` that stand as words of their own (not "H2O", not "Figure 3").
std::vector<NumberToken> numberTokens(std::string_view sentence);

// "year" when `text` is a year ("1914", "500 BC"), "date" for other dates and periods ("June 1944",
// "1914–1918", "c. 1500", "1960s"); nothing when it is not a date.
std::optional<std::string> datePool(std::string_view text);

}  // namespace kivora::services::generator
