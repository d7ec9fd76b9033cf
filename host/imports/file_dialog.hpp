#pragma once
// Asks the user for one file through the shell's open-file dialog.
//
// For automation the environment variable KIVORA_PICK_FILE answers every
// dialog without showing anything: its value is the chosen path, an empty
// value is a dismissed dialog, and an address such as "https://host/x" stands
// for a selection that is not a local file.

#include <filesystem>

#include "command_table.hpp"

namespace kivora {

struct DialogAnswer {
    enum class Kind { dismissed, localFile, notLocal };
    Kind kind;
    std::filesystem::path path;  // set for localFile
};

DialogAnswer askForFile(const CommandContext& context, const OpenFileRequest& request);

}  // namespace kivora
