#pragma once
#include <filesystem>

namespace kivora {

// KIVORA_DATA_DIR when set, else $XDG_DATA_HOME/com.kivora.app, else
// ~/.local/share/com.kivora.app. Absolute, not created here.
std::filesystem::path dataFolder();

// True when KIVORA_DATA_DIR chooses the folder (tests, portable runs).
bool dataFolderOverridden();

}  // namespace kivora
