/*
 * Joins the core, import, shell and updater commands, in that order, into one table by moving each
 * part's entries.
 */
#include "app_commands.hpp"

#include <iterator>

#include "core_commands.hpp"
#include "import_commands.hpp"

namespace kivora {

std::vector<NamedCommand> applicationCommands(EventHub& events, WindowControl window, UpdaterWiring updates) {
    std::vector<NamedCommand> commands = coreCommands();
    const auto append = [&commands](std::vector<NamedCommand> part) {
        commands.insert(commands.end(), std::make_move_iterator(part.begin()), std::make_move_iterator(part.end()));
    };
    append(importCommands());
    append(shellCommands(events, std::move(window)));
    // The event callback keeps a reference to `events`, so the hub must outlive the returned
    // commands.
    append(updater::updaterCommands(
        std::move(updates.updater),
        [&events](const std::string& event, Json payload) { events.emit(event, std::move(payload)); },
        std::move(updates.restart)));
    return commands;
}

}  // namespace kivora
