/*
 * Works out the per-user data folder from environment variables on each call and keeps no state,
 * so a changed variable takes effect at the next call.
 */
#include "data_folder.hpp"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>

namespace kivora {

namespace fs = std::filesystem;

namespace {

const char* nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path homeFolder() {
    if (const char* home = nonEmptyEnv("HOME")) return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
    return fs::temp_directory_path();
}

}  // namespace

bool dataFolderOverridden() { return nonEmptyEnv("KIVORA_DATA_DIR") != nullptr; }

fs::path dataFolder() {
    if (const char* overridden = nonEmptyEnv("KIVORA_DATA_DIR")) return fs::absolute(overridden).lexically_normal();
    const char* xdg = nonEmptyEnv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored: with HOME=/home/u and XDG_DATA_HOME=data the result is
    // /home/u/.local/share/com.kivora.app.
    const fs::path base = xdg && fs::path(xdg).is_absolute() ? fs::path(xdg) : homeFolder() / ".local" / "share";
    return base / "com.kivora.app";
}

}  // namespace kivora
