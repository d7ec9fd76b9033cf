/*
 * Checks the command table from applicationCommands() by loading it into a CommandDispatcher: once
 * for the names it holds, and once for how the window's callback changes the answer of a command.
 * Parts that do not matter to a test are default-constructed.
 */
#include <string>

#include <gtest/gtest.h>

#include "app_commands.hpp"
#include "dispatcher.hpp"

using namespace kivora;

namespace {

// An updater with default settings and an empty second member, just enough to build the table.
UpdaterWiring noUpdates() {
    return {std::make_shared<updater::Updater>(updater::UpdaterSettings{}), {}};
}

TEST(ApplicationCommands, HoldEveryCommandTheInterfaceCallsOnce) {
    EventHub events;
    // The dispatcher refuses a table that names a command twice.
    const CommandDispatcher commands(applicationCommands(events, WindowControl{}, noUpdates()), CommandContext{});
    // Asks for each name in turn, so a command missing from the table fails with its name, while
    // an extra command goes unnoticed.
    for (const std::string name :
         {"read_data", "write_data", "delete_data", "backup_pre_migration_data", "open_external", "pick_image",
          "pick_csv", "pick_kivora_file", "read_dropped_file", "pick_apkg", "parse_anki_decks", "parse_dropped_apkg",
          "parse_apkg_bytes", "events_ready", "is_fullscreen", "set_fullscreen",
          "is_notification_permission_granted", "check_update", "download_and_install_update", "restart_app"})
        EXPECT_TRUE(commands.has(name)) << name;
}

// The window shows the page's notifications itself; in browser mode the browser decides.
TEST(ApplicationCommands, NotificationPermissionIsGrantedByTheWindowOnly) {
    EventHub events;
    // This WindowControl leaves notificationsAllowed unset, as in browser mode; the expected
    // answer is a plain false, not an error.
    CommandDispatcher browser(applicationCommands(events, WindowControl{}, noUpdates()), CommandContext{});
    EXPECT_EQ(browser.call("is_notification_permission_granted", Json::object()), CommandResult(Json(false)));
    WindowControl window;
    window.notificationsAllowed = [] { return true; };
    CommandDispatcher desktop(applicationCommands(events, window, noUpdates()), CommandContext{});
    EXPECT_EQ(desktop.call("is_notification_permission_granted", Json::object()), CommandResult(Json(true)));
}

}  // namespace
