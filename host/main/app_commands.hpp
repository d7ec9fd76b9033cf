#pragma once
// The command table of the running application, put together here from the
// libraries that provide its parts.

#include <memory>
#include <vector>

#include "command_table.hpp"
#include "event_hub.hpp"
#include "shell_commands.hpp"
#include "updater_commands.hpp"

namespace kivora {

// What the updater's commands need from the running application.
struct UpdaterWiring {
    std::shared_ptr<updater::Updater> updater;
    updater::RestartHooks restart;
};

// The data file service and the link opener, the import commands, the shell's
// own commands for `window` (empty functions in browser mode) and the updater's.
std::vector<NamedCommand> applicationCommands(EventHub& events, WindowControl window, UpdaterWiring updates);

}  // namespace kivora
