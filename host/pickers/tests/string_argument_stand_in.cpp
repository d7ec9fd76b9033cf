// Used by these tests only while the command library that provides
// stringArgument is not part of the build.
#include "command_table.hpp"

namespace kivora {

std::expected<std::string, std::string> stringArgument(const Json& args, const std::string& name) {
    const auto value = args.find(name);
    if (value == args.end()) return std::unexpected("missing required key " + name);
    if (!value->is_string()) return std::unexpected("invalid type for key " + name + ": expected a string");
    return value->get<std::string>();
}

}  // namespace kivora
