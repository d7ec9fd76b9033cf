#pragma once
// The command table of the running application, put together here from the
// libraries that provide its parts.

#include <vector>

#include "command_table.hpp"
#include "event_hub.hpp"
#include "shell_commands.hpp"

namespace kivora {

// The data file service and the link opener, the backups, the import commands, and the
// shell's own commands for `window` (empty functions in browser mode).
std::vector<NamedCommand> applicationCommands(EventHub& events, WindowControl window);

}  // namespace kivora
