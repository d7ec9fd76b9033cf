#pragma once
// The updater's bridge commands:
//   check_update                -> the update record, null when there is none, or {error}
//   download_and_install_update -> true once the new executable is in place, or {error};
//                                  emits `updater-progress` {event: "Started"|"Progress"|"Finished", data}
//   restart_app                 -> true once pending data-file writes are done, then the
//                                  process replaces itself; or {error}

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "command_table.hpp"
#include "updater.hpp"

namespace kivora::updater {

inline constexpr const char* kProgressEvent = "updater-progress";

using EmitEvent = std::function<void(const std::string& event, Json payload)>;

struct RestartHooks {
    std::filesystem::path executable = {};           // what the restarted process runs
    std::function<void()> finishPendingWrites = {};  // returns once queued data-file writes have landed
    std::function<void()> requestRestart = {};       // ends the running session and re-executes
};

std::vector<NamedCommand> updaterCommands(std::shared_ptr<Updater> updater, EmitEvent emit, RestartHooks restart);

}  // namespace kivora::updater
