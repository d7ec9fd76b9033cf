// Desktop notifications against a private D-Bus daemon with a stand-in for the
// desktop's notification service on it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_notifications.hpp"
#include "notification_service_stand_in.hpp"

using namespace kivora;
using kivora::testing::NotificationServiceStandIn;

namespace {

constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// Runs the default main context until `done` holds or `limit` passes.
bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Lets messages in flight arrive.
void settle() {
    spinUntil([] { return false; }, std::chrono::milliseconds(200));
}

// A dbus-daemon of this test's own, stopped when the test ends.
class PrivateBus {
public:
    PrivateBus() {
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address", nullptr};
        gint out = -1;
        GError* raw = nullptr;
        started_ = g_spawn_async_with_pipes(
            nullptr, const_cast<char**>(argv), nullptr,
            GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDERR_TO_DEV_NULL), nullptr, nullptr,
            &pid_, nullptr, &out, nullptr, &raw);
        GErrorPtr error(raw);
        if (!started_) return;
        char c = 0;
        while (read(out, &c, 1) == 1 && c != '\n') address_ += c;
        close(out);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    ~PrivateBus() {
        if (!started_) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        g_spawn_close_pid(pid_);
    }
    const std::string& address() const { return address_; }

private:
    bool started_ = false;
    GPid pid_ = 0;
    std::string address_;
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().empty()) GTEST_FAIL() << "dbus-daemon did not start";
    }
    // A stand-in service that has its name on the bus.
    std::unique_ptr<NotificationServiceStandIn> standIn() {
        auto service = std::make_unique<NotificationServiceStandIn>(bus.address());
        EXPECT_TRUE(spinUntil([&] { return service->ready(); }));
        return service;
    }
    PrivateBus bus;
};

TEST_F(DesktopNotificationsTest, ShowsThroughTheServiceAndReportsActivationThenClosing) {
    auto service = standIn();
    DesktopNotifications notifications(bus.address());
    std::vector<std::string> activations;
    int closed = 0;
    const auto handle =
        notifications.show("Time to review", "You have 3 cards due today. Keep your streak going!",
                           {[&](const std::string& token) { activations.push_back(token); }, [&] { ++closed; }});
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(spinUntil([&] { return service->received.size() == 1; }));
    EXPECT_EQ(service->received[0].summary, "Time to review");
    EXPECT_EQ(service->received[0].body, "You have 3 cards due today. Keep your streak going!");
    EXPECT_EQ(service->received[0].actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(service->received[0].desktopEntry, "com.kivora.app");

    // Another program's notification and another action of ours are not an activation.
    service->activate(7, "default", "not-ours");
    service->activate(41, "snooze");
    service->activate(41, "default", "xdg-token-41");
    ASSERT_TRUE(spinUntil([&] { return activations.size() == 1; }));
    EXPECT_EQ(activations[0], "xdg-token-41");
    service->activate(41);  // a service without tokens
    ASSERT_TRUE(spinUntil([&] { return activations.size() == 2; }));
    EXPECT_EQ(activations[1], "");
    service->dismiss(41);
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    // Once closed it is forgotten: a late activation and a withdrawal do nothing.
    service->activate(41);
    notifications.close(handle);
    settle();
    EXPECT_EQ(activations.size(), 2u);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(service->closed.empty());
}

TEST_F(DesktopNotificationsTest, WithdrawsANotificationBeforeAndAfterTheServiceNumbersIt) {
    auto service = standIn();
    DesktopNotifications notifications(bus.address());
    int closedCallbacks = 0;
    const auto early = notifications.show("early", "", {{}, [&] { ++closedCallbacks; }});
    notifications.close(early);  // before the reply with its id
    ASSERT_TRUE(spinUntil([&] { return service->closed.size() == 1; }));
    EXPECT_EQ(service->closed[0], 41u);

    const auto late = notifications.show("late", "", {{}, [&] { ++closedCallbacks; }});
    ASSERT_TRUE(spinUntil([&] { return service->received.size() == 2; }));
    settle();  // the reply with its id lands
    notifications.close(late);
    ASSERT_TRUE(spinUntil([&] { return service->closed.size() == 2; }));
    EXPECT_EQ(service->closed[1], 42u);
    // The page withdrew them itself: it is not told again.
    EXPECT_EQ(closedCallbacks, 0);
}

TEST_F(DesktopNotificationsTest, ANotificationNoServiceTakesIsReportedClosed) {
    DesktopNotifications notifications(bus.address());
    bool closed = false;
    ASSERT_NE(notifications.show("Time to review", "", {{}, [&] { closed = true; }}), 0u);
    EXPECT_TRUE(spinUntil([&] { return closed; }));

    DesktopNotifications nowhere("unix:path=/nonexistent/kivora-test-bus");
    EXPECT_EQ(nowhere.show("Time to review", "", {}), 0u);
}

}  // namespace
