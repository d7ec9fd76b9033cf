/*
 * Runs the updater's commands through a `CommandDispatcher`, the way a page would call them, and
 * checks the JSON they answer with. The fixture joins an old executable in a temporary folder, a
 * signing key and a loopback release server, and collects the progress events. The restart tests
 * replace the hooks with lambdas, so no process is really restarted.
 */
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core_commands.hpp"
#include "dispatcher.hpp"
#include "release_manifest.hpp"
#include "signing_key.hpp"
#include "temp_folder.hpp"
#include "update_server.hpp"
#include "updater_commands.hpp"

using namespace kivora;
using namespace kivora::updater;
using kivora::updater::testing::SigningKey;
using kivora::updater::testing::UpdateServer;

namespace fs = std::filesystem;

namespace {

class UpdaterCommandsTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Initialised from `folder`, which must therefore stay declared above it.
    fs::path executable = folder.path() / "kivora";
    SigningKey key;
    UpdateServer server;
    std::mutex mutex;
    std::vector<Json> events;

    void SetUp() override {
        std::ofstream(executable) << "old build";
        fs::permissions(executable, fs::perms::owner_all);
    }

    // Makes a new updater at each call, so an offer found through one command table is unknown to
    // another.
    std::shared_ptr<Updater> updater() {
        return std::make_shared<Updater>(UpdaterSettings{.manifestUrl = server.url("/latest.json"),
                                                         .publicKey = key.publicKeyBase64(),
                                                         .currentVersion = "0.9.7",
                                                         .platform = std::string(kPlatform),
                                                         .executable = executable});
    }

    std::vector<NamedCommand> commands(RestartHooks restart = {}) {
        return updaterCommands(
            updater(),
            [this](const std::string& event, Json payload) {
                // The test reads `events` under the same mutex, so the callback may come from
                // another thread.
                std::lock_guard lock(mutex);
                events.push_back({{"event", event}, {"payload", std::move(payload)}});
            },
            std::move(restart));
    }
};

// Follows one dispatcher from a refused install through the check to the finished install, because
// the offer found by `check_update` is what the second install call uses.
TEST_F(UpdaterCommandsTest, CheckThenInstallReportsProgressToThePage) {
    const std::string build(1 << 20, 'k');
    server.setFile("kivora", {.body = build});
    server.setManifest(Json{{"version", "0.9.8"},
                            {"pub_date", "2026-12-01T10:00:00Z"},
                            {"platforms",
                             {{"linux-x86_64",
                               {{"url", server.url("/files/kivora")},
                                {"signature", key.sign(build, "kivora 0.9.8 linux-x86_64")}}}}}}
                           .dump());
    CommandDispatcher dispatcher(commands(), CommandContext{folder.path(), {}});

    // Installing before anything was offered installs nothing.
    EXPECT_EQ(dispatcher.call("download_and_install_update", Json::object()).value(),
              Json({{"error", "There is no update to install."}}));

    const Json record = dispatcher.call("check_update", Json::object()).value();
    EXPECT_EQ(record["version"], "0.9.8");
    EXPECT_EQ(record["currentVersion"], "0.9.7");
    EXPECT_EQ(record["date"], "2026-12-01T10:00:00Z");
    // The manifest above has no notes, which the record shows as null.
    EXPECT_EQ(record["body"], nullptr);
    EXPECT_TRUE(record["rawJson"].is_object());

    EXPECT_EQ(dispatcher.call("download_and_install_update", Json::object()).value(), Json(true));
    EXPECT_EQ(fileText(executable), build);

    std::lock_guard lock(mutex);
    // At least a start, one piece of progress and the end.
    ASSERT_GE(events.size(), 3u);
    for (const auto& event : events) EXPECT_EQ(event["event"], "updater-progress");
    EXPECT_EQ(events.front()["payload"], Json({{"event", "Started"}, {"data", {{"contentLength", build.size()}}}}));
    EXPECT_EQ(events.back()["payload"], Json({{"event", "Finished"}}));
    std::uint64_t received = 0;
    // Skips the first and last events, which are checked above; the pieces between them must add
    // up to the whole 1 MiB build, 1048576 bytes.
    for (size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i]["payload"]["event"], "Progress");
        received += events[i]["payload"]["data"]["chunkLength"].get<std::uint64_t>();
    }
    EXPECT_EQ(received, build.size());
}

// The call itself succeeds and the failure travels inside its value as an `error` field, so a page
// handles it like an ordinary answer.
TEST_F(UpdaterCommandsTest, FailuresAreResultsNotRejections) {
    server.setManifest("not json");
    CommandDispatcher dispatcher(commands(), CommandContext{folder.path(), {}});
    const auto checked = dispatcher.call("check_update", Json::object());
    ASSERT_TRUE(checked);
    EXPECT_EQ(*checked, Json({{"error", "The update manifest is not a JSON object."}}));
}

// The restart is asked for only after every data-file write sent before it has landed.
TEST_F(UpdaterCommandsTest, RestartWaitsForPendingWrites) {
    // Declared before the hooks, which capture it by reference while it is still null. That works
    // because they use it when `restart_app` runs, after the dispatcher has been assigned below.
    std::unique_ptr<CommandDispatcher> dispatcher;
    std::optional<std::string> documentAtRestart;
    RestartHooks hooks{.executable = executable,
                       .finishPendingWrites = [&] { dispatcher->finishDataFileCommands(); },
                       .requestRestart = [&] { documentAtRestart = fileText(folder.path() / "kivora-data.json"); }};
    // The data-file and updater commands share one dispatcher, since `finishDataFileCommands` has
    // to wait for the writes sent through that same object.
    std::vector<NamedCommand> table = coreCommands();
    for (auto& command : commands(hooks)) table.push_back(std::move(command));
    dispatcher = std::make_unique<CommandDispatcher>(std::move(table), CommandContext{folder.path(), {}});

    // Five writes of 8 MiB take long enough that a restart which did not wait would probably find
    // an earlier document or none. The digit at the end tells them apart: the last one sent ends
    // in 4.
    const std::string large(8 << 20, 'x');
    for (int i = 0; i < 5; ++i) dispatcher->dispatch("write_data", {{"data", large + std::to_string(i)}}, [](auto) {});
    EXPECT_EQ(dispatcher->call("restart_app", Json::object()).value(), Json(true));
    ASSERT_TRUE(documentAtRestart);
    EXPECT_EQ(documentAtRestart->size(), large.size() + 1);
    EXPECT_EQ(documentAtRestart->back(), '4');
}

// The path "gone" is never created, so the command must answer with an error and must not reach
// `requestRestart`.
TEST_F(UpdaterCommandsTest, RestartRefusesAMissingExecutable) {
    bool restarted = false;
    CommandDispatcher dispatcher(commands({.executable = folder.path() / "gone",
                                           .finishPendingWrites = [] {},
                                           .requestRestart = [&] { restarted = true; }}),
                                 CommandContext{folder.path(), {}});
    const Json result = dispatcher.call("restart_app", Json::object()).value();
    EXPECT_TRUE(result.contains("error")) << result;
    EXPECT_FALSE(restarted);
}

}  // namespace
