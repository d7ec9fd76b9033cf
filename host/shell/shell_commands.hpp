#pragma once
// The shell's own bridge commands: event readiness, the window's full screen,
// and the host's answer on notifications.

#include <functional>
#include <vector>

#include "command_table.hpp"
#include "event_hub.hpp"

namespace kivora {

// Window operations the shell can offer; empty functions in browser mode.
struct WindowControl {
    std::function<bool()> isFullscreen;
    std::function<void(bool)> setFullscreen;
    // Whether the host shows the page's notifications itself; empty where the browser decides.
    std::function<bool()> notificationsAllowed;
};

// events_ready {event}, is_fullscreen, set_fullscreen {fullscreen: boolean},
// is_notification_permission_granted.
std::vector<NamedCommand> shellCommands(EventHub& events, WindowControl window);

}  // namespace kivora
