#include "open_external.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace kivora {

bool isWebAddress(std::string_view url) {
    constexpr std::array<std::string_view, 2> prefixes{"https://", "http://"};
    return std::ranges::any_of(prefixes, [url](std::string_view prefix) {
        return url.size() >= prefix.size() &&
               std::ranges::equal(url.substr(0, prefix.size()), prefix,
                                  [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
    });
}

}  // namespace kivora
