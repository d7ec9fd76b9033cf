#pragma once
#include <string_view>

namespace kivora {

// Only web addresses leave the application: "http://" or "https://", any case.
bool isWebAddress(std::string_view url);

}  // namespace kivora
