/*
 * Joins the core commands with the import commands into one table, the latter only when
 * KIVORA_HAS_PICKERS is defined.
 */
#include "command_list.hpp"

#include "core_commands.hpp"
#ifdef KIVORA_HAS_PICKERS
#include "import_commands.hpp"
#endif

namespace kivora {

std::vector<NamedCommand> applicationCommands() {
    std::vector<NamedCommand> commands = coreCommands();
#ifdef KIVORA_HAS_PICKERS
    for (auto& command : importCommands()) commands.push_back(std::move(command));
#endif
    return commands;
}

}  // namespace kivora
