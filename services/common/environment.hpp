// The process environment as a function, so that configuration can be read from a
// test's own table instead.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kivora::services {

// Reads one variable; nullopt when it is not set.
using Environment = std::function<std::optional<std::string>(const std::string& name)>;

// The process's own environment.
Environment processEnvironment();

}  // namespace kivora::services
