/*
 * Builds the handlers through which the page reports that it is ready for an event and reads or
 * changes its window. Each handler checks what it needs first and reports a failure as an error
 * value; commands without a result answer JSON null.
 */
#include "shell_commands.hpp"

namespace kivora {

std::vector<NamedCommand> shellCommands(EventHub& events, WindowControl window) {
    std::vector<NamedCommand> commands;
    // Holds the hub by reference, so the hub must outlive the returned commands; the window
    // functions are copied.
    commands.push_back({"events_ready", [&events](const Json& args, const CommandContext&) -> CommandResult {
                            auto event = stringArgument(args, "event");
                            if (!event) return std::unexpected(event.error());
                            events.markReady(*event);
                            return Json(nullptr);
                        }});
    commands.push_back({"is_fullscreen", [window](const Json&, const CommandContext&) -> CommandResult {
                            // Calling an empty std::function would throw.
                            if (!window.isFullscreen) return std::unexpected(std::string("no window to query"));
                            return Json(window.isFullscreen());
                        }});
    commands.push_back({"set_fullscreen", [window](const Json& args, const CommandContext&) -> CommandResult {
                            // The key is looked up first because operator[] on a const object must
                            // not be given a missing one.
                            if (!args.is_object() || !args.contains("fullscreen") || !args["fullscreen"].is_boolean())
                                return std::unexpected(
                                    std::string("invalid type for argument fullscreen: expected a boolean"));
                            if (!window.setFullscreen) return std::unexpected(std::string("no window to change"));
                            window.setFullscreen(args["fullscreen"].get<bool>());
                            return Json(nullptr);
                        }});
    commands.push_back(
        {"is_notification_permission_granted", [window](const Json&, const CommandContext&) -> CommandResult {
             // Without a host function the answer is false, not an error.
             return Json(window.notificationsAllowed ? window.notificationsAllowed() : false);
         }});
    return commands;
}

}  // namespace kivora
