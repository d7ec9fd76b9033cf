#pragma once
// The automatic backups as named commands: list_backups, restore_backup {name},
// set_aside_data_file and open_backups_folder.

#include <vector>

#include "command_table.hpp"

namespace kivora {

std::vector<NamedCommand> backupCommands();

}  // namespace kivora
