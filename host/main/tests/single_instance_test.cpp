/*
 * Plays both the running and the later launch in one process, over a real socket named after a
 * temporary folder, and checks how folders map to socket names.
 */
#include <condition_variable>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "../../commands/tests/temp_folder.hpp"
#include "single_instance.hpp"

using namespace kivora;

TEST(SingleInstance, ALaterLaunchHandsItsArgumentsToTheRunningOne) {
    TempFolder temp;
    const auto socket = instanceSocketPath(temp.path());
    // The handler runs on the listener thread, so the launches it records are shared with the test
    // under this mutex.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<nlohmann::json> launches;
    auto [first, primary] =
        SingleInstance::claim(socket, {{"args", nlohmann::json::array()}}, [&](const nlohmann::json& l) {
            std::lock_guard lock(mutex);
            launches.push_back(l);
            arrived.notify_all();
        });
    ASSERT_EQ(first, SingleInstance::Outcome::Primary);

    const nlohmann::json second{{"cwd", "/tmp"}, {"args", {"--x", "kivora://auth/callback?code=x"}}};
    // This handler must not run, since the second claim hands its launch over and starts no
    // listener.
    auto [outcome, none] = SingleInstance::claim(socket, second, [](const nlohmann::json&) { FAIL(); });
    EXPECT_EQ(outcome, SingleInstance::Outcome::HandedOff);
    EXPECT_EQ(none, nullptr);
    {
        std::unique_lock lock(mutex);
        // The predicate is tested before waiting, so a launch that has already arrived is not
        // missed.
        ASSERT_TRUE(arrived.wait_for(lock, std::chrono::seconds(5), [&] { return !launches.empty(); }));
        EXPECT_EQ(launches.front(), second);
    }

    // Once the running instance ends, the next launch becomes the running one.
    primary.reset();
    // The reset above returns only after the listener thread has ended and the socket file is
    // removed, so this claim finds nobody and binds.
    auto [third, next] = SingleInstance::claim(socket, second, [](const nlohmann::json&) {});
    EXPECT_EQ(third, SingleInstance::Outcome::Primary);
}

TEST(SingleInstance, EachDataFolderHasItsOwnChannel) {
    TempFolder a, b;
    EXPECT_NE(instanceSocketPath(a.path()), instanceSocketPath(b.path()));
    // "dir/." normalises to "dir/", and the trailing slash is dropped before hashing, so both
    // spellings give one name.
    EXPECT_EQ(instanceSocketPath(a.path()), instanceSocketPath(a.path() / "."));
}
