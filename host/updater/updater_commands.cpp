/*
 * Offers the updater to the page as three commands that return failures as an {error} object. The
 * check and install commands share one Updater, so an install takes the offer that an earlier
 * check stored. During an install, download callbacks feed a ProgressReport on the command's
 * stack, which merges small pieces into fewer events.
 */
#include "updater_commands.hpp"

#include <unistd.h>

#include <chrono>

namespace kivora::updater {

namespace {

Json errorResult(const std::string& message) { return Json{{"error", message}}; }

// Progress goes to the page in pieces of at least 64 KiB or every 100 ms, not once
// per network read: the page only adds the lengths up.
class ProgressReport {
public:
    explicit ProgressReport(const EmitEvent& emit) : emit_(emit) {}

    void started(std::optional<std::uint64_t> length) {
        Json data = Json::object();
        // With an unknown length the data stays an empty object, so the page can tell that apart
        // from a length of zero.
        if (length) data["contentLength"] = *length;
        emit_(kProgressEvent, {{"event", "Started"}, {"data", data}});
        last_ = Clock::now();
    }
    void received(std::uint64_t chunk) {
        // Four pieces of 16 KiB add up to 65536, which is kMinChunk, and go out as one event at
        // the fourth. The interval is tested only when a piece arrives; no timer runs.
        pending_ += chunk;
        if (pending_ >= kMinChunk || Clock::now() - last_ >= kInterval) flush();
    }
    void finished() {
        // Sends the remainder first, so the lengths the page has added up equal the whole body
        // before Finished arrives.
        flush();
        emit_(kProgressEvent, {{"event", "Finished"}});
    }

private:
    using Clock = std::chrono::steady_clock;
    static constexpr std::uint64_t kMinChunk = 64 << 10;
    static constexpr auto kInterval = std::chrono::milliseconds(100);

    void flush() {
        if (pending_ == 0) return;
        emit_(kProgressEvent, {{"event", "Progress"}, {"data", {{"chunkLength", pending_}}}});
        pending_ = 0;
        last_ = Clock::now();
    }

    // Held by reference, so the report must not outlive the function it was given.
    const EmitEvent& emit_;
    std::uint64_t pending_ = 0;
    Clock::time_point last_ = Clock::now();
};

}  // namespace

std::vector<NamedCommand> updaterCommands(std::shared_ptr<Updater> updater, EmitEvent emit, RestartHooks restart) {
    std::vector<NamedCommand> commands;
    commands.push_back({"check_update", [updater](const Json&, const CommandContext&) -> CommandResult {
                            auto offer = updater->check();
                            if (!offer) return errorResult(offer.error());
                            // No update becomes JSON null, which the page can tell from an error
                            // object.
                            return *offer ? (*offer)->record() : Json(nullptr);
                        }});
    commands.push_back(
        {"download_and_install_update", [updater, emit](const Json&, const CommandContext&) -> CommandResult {
             // The callbacks below refer to this local, which works because downloadAndInstall
             // returns only after the transfer has ended. Finished marks the end of the body,
             // before the file is verified, so an error can still follow it.
             ProgressReport report(emit);
             const DownloadProgress progress{
                 .started = [&report](std::optional<std::uint64_t> length) { report.started(length); },
                 .received = [&report](std::uint64_t chunk) { report.received(chunk); },
                 .finished = [&report] { report.finished(); },
             };
             auto installed = updater->downloadAndInstall(progress);
             if (!installed) return errorResult(installed.error());
             return Json(true);
         }});
    commands.push_back({"restart_app", [restart](const Json&, const CommandContext&) -> CommandResult {
                            // Tested first, so a missing or non-executable file is reported while
                            // the session is still running and no restart has been requested.
                            if (::access(restart.executable.c_str(), X_OK) != 0)
                                return errorResult("Kivora cannot restart: " + restart.executable.string() +
                                                   " is not an executable file.");
                            // Has to precede the restart request, since queued data-file writes
                            // would otherwise still be waiting when the session ends.
                            restart.finishPendingWrites();
                            restart.requestRestart();
                            return Json(true);
                        }});
    return commands;
}

}  // namespace kivora::updater
