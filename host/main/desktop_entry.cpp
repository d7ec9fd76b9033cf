/*
 * Writes a launcher entry and its icon beside the data folder, then asks GIO to make that entry
 * the default for the kivora scheme. The text of the entry is built first and compared with the
 * file on disk, so an unchanged entry ends the call before anything is written. Failures are not
 * reported to the caller.
 */
#include "desktop_entry.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gio/gdesktopappinfo.h>

#include "data_folder.hpp"

namespace kivora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kEntryName = "com.kivora.app.desktop";
constexpr const char* kSchemeType = "x-scheme-handler/kivora";

// A file that cannot be opened reads as an empty string, which differs from the entry's text and
// so leads to a write.
std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Desktop entry Exec values quote paths that hold spaces or special characters.
std::string quotedExec(const fs::path& executable) {
    std::string out = "\"";
    for (char c : executable.string()) {
        // These four characters keep a special meaning inside double quotes: /opt/a$b becomes
        // "/opt/a\$b".
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

void registerDesktopEntry(const fs::path& executable, AppAssets& assets) {
    // For ~/.local/share/com.kivora.app this is ~/.local/share, where desktops look for
    // applications and icons.
    const fs::path dataHome = dataFolder().parent_path();
    const fs::path entry = dataHome / "applications" / kEntryName;
    const std::string text =
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Kivora\n"
        "Comment=Flashcards with spaced repetition\n"
        "Exec=" +
        quotedExec(executable) +
        " %u\n"
        "Icon=com.kivora.app\n"
        "Terminal=false\n"
        "Categories=Education;\n"
        "StartupWMClass=kivora\n"
        "MimeType=" +
        kSchemeType + ";\n";
    if (readText(entry) == text) return;

    std::error_code ignored;
    fs::create_directories(entry.parent_path(), ignored);
    // The temporary stream is closed at the end of this condition, so the text is on disk before
    // GIO reads the file below.
    if (!(std::ofstream(entry, std::ios::binary | std::ios::trunc) << text)) return;
    if (auto icon = assets.get("/logo-mark.png")) {
        const fs::path iconFile = dataHome / "icons" / "hicolor" / "256x256" / "apps" / "com.kivora.app.png";
        fs::create_directories(iconFile.parent_path(), ignored);
        std::ofstream(iconFile, std::ios::binary | std::ios::trunc) << *icon->body;
    }
    if (GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str())) {
        g_app_info_set_as_default_for_type(G_APP_INFO(info), kSchemeType, nullptr);
        g_object_unref(info);
    }
}

}  // namespace kivora
