#pragma once
// The data file service and the link opener as named commands.

#include <string_view>
#include <vector>

#include "command_table.hpp"

namespace kivora {

std::vector<NamedCommand> coreCommands();

// The commands that touch the data file; they run one at a time in arrival order.
bool isDataFileCommand(std::string_view name);

}  // namespace kivora
