#pragma once
#include <filesystem>

#include "app_assets.hpp"

namespace kivora {

// Installs the desktop entry (and its icon) that makes Kivora the handler of
// kivora:// addresses, when it is missing or names another executable.
void registerDesktopEntry(const std::filesystem::path& executable, AppAssets& assets);

}  // namespace kivora
