#pragma once
#include <vector>

#include "command_table.hpp"

namespace kivora {

// Every application command: the data file service, the link opener and, when
// built, the import commands. The shell adds its own window commands.
std::vector<NamedCommand> applicationCommands();

}  // namespace kivora
