#pragma once
// The shell's own bridge commands: event readiness and the window's full screen.

#include <functional>
#include <vector>

#include "command_table.hpp"
#include "event_hub.hpp"

namespace kivora {

// Window operations the shell can offer; empty functions in browser mode.
struct WindowControl {
    std::function<bool()> isFullscreen;
    std::function<void(bool)> setFullscreen;
};

// events_ready {event}, is_fullscreen, set_fullscreen {fullscreen: boolean}.
std::vector<NamedCommand> shellCommands(EventHub& events, WindowControl window);

}  // namespace kivora
