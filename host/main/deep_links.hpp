#pragma once
#include <optional>
#include <span>
#include <string>

namespace kivora {

// The first argument that begins with "kivora://", unchanged.
std::optional<std::string> firstDeepLink(std::span<const std::string> args);

}  // namespace kivora
