/*
 * Looks each name up when asked, returning a copy and telling an unset variable from an empty one.
 */
#include "common/environment.hpp"

#include <cstdlib>

namespace kivora::services {

Environment processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
}

}  // namespace kivora::services
