#pragma once
// Desktop services for commands: the open-file dialog and the default handler.

#include <gtk/gtk.h>

#include "command_table.hpp"

namespace kivora {

// `parent` returns the window that owns dialogs, or nullptr (browser mode).
// Without a display, pickFile always answers nullopt.
ShellServices desktopServices(bool haveDisplay, std::function<GtkWindow*()> parent);

}  // namespace kivora
