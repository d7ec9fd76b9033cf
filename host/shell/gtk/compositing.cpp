/*
 * Decides by precedence: an override of "on" or "off", then WebKit's own switch, then the presence
 * of a render node.
 */
#include "compositing.hpp"

#include <glib.h>

namespace kivora {

bool acceleratedCompositing(const CompositingChoice& choice) {
    if (choice.override == "on") return true;
    if (choice.override == "off" || choice.disabledForWebKit) return false;
    std::error_code error;
    // With `error` passed, a folder that cannot be opened gives an empty loop, not an exception.
    for (const auto& entry : std::filesystem::directory_iterator(choice.driDirectory, error))
        if (entry.path().filename().string().starts_with("renderD")) return true;
    return false;
}

CompositingChoice compositingChoiceFromEnvironment() {
    CompositingChoice choice;
    if (const char* value = g_getenv("KIVORA_COMPOSITING")) choice.override = value;
    choice.disabledForWebKit = g_getenv("WEBKIT_DISABLE_COMPOSITING_MODE") != nullptr;
    return choice;
}

}  // namespace kivora
