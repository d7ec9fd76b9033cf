/*
 * Moves a callable to the heap and has GLib run it once on the default main context, within this
 * call if the caller's thread already owns that context.
 */
#include "main_thread.hpp"

#include <memory>

#include <glib.h>

namespace kivora {

void runOnMainThread(std::function<void()> work) {
    auto owned = std::make_unique<std::function<void()>>(std::move(work));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        owned.release(),
        [](gpointer data) { std::unique_ptr<std::function<void()>>(static_cast<std::function<void()>*>(data)); });
}

}  // namespace kivora
