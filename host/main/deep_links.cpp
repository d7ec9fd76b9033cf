/*
 * Scans the arguments in order for the exact, case-sensitive prefix and returns a copy of the
 * match, or nullopt when there is none.
 */
#include "deep_links.hpp"

#include <algorithm>

namespace kivora {

std::optional<std::string> firstDeepLink(std::span<const std::string> args) {
    const auto found = std::ranges::find_if(args, [](const std::string& arg) { return arg.starts_with("kivora://"); });
    if (found == args.end()) return std::nullopt;
    return *found;
}

}  // namespace kivora
