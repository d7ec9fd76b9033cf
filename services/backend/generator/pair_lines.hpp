// Lines that pair a short term with what it means: "Osmosis: the movement of water ...",
// "Mitosis — division of the nucleus", "**ATP** - the energy currency", "1914 – the war begins".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace kivora::services::generator {

struct PairLine {
    std::string_view term;
    std::size_t termAt;
    std::string_view meaning;
    std::size_t meaningAt;
};

std::optional<PairLine> splitPairLine(std::string_view line);

}  // namespace kivora::services::generator
