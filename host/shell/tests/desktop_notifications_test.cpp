// Desktop notifications against a private D-Bus daemon with a stand-in for the
// desktop's notification service on it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "desktop_notifications.hpp"
#include "gobject_ptr.hpp"

using namespace kivora;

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
void settle() { spinUntil([] { return false; }, std::chrono::milliseconds(200)); }

// A dbus-daemon of this test's own, stopped when the test ends.
class PrivateBus {
public:
    PrivateBus() {
        const char* argv[] = {"dbus-daemon", "--session", "--nofork", "--print-address", nullptr};
        gint out = -1;
        GError* raw = nullptr;
        started_ = g_spawn_async_with_pipes(nullptr, const_cast<char**>(argv), nullptr,
                                            GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                                        G_SPAWN_STDERR_TO_DEV_NULL),
                                            nullptr, nullptr, &pid_, nullptr, &out, nullptr, &raw);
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

GDBusConnection* connectTo(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                             G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

constexpr const char* kIntrospection = R"(
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

// The desktop's notification service as far as Kivora uses it: numbers each
// notification from 41 up, records what it was sent, and emits its signals on request.
class StandInService {
public:
    struct Received {
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
        std::string desktopEntry;
    };

    explicit StandInService(const std::string& address) : bus_(connectTo(address)) {
        if (!bus_) return;
        GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
        static const GDBusInterfaceVTable vtable{+[](GDBusConnection*, const char*, const char*, const char*,
                                                     const char* method, GVariant* parameters,
                                                     GDBusMethodInvocation* invocation,
                                                     gpointer self) { static_cast<StandInService*>(self)->answer(method, parameters, invocation); },
                                                 nullptr, nullptr, {}};
        registration_ = g_dbus_connection_register_object(bus_.get(), kPath, node->interfaces[0], &vtable, this,
                                                          nullptr, nullptr);
        g_dbus_node_info_unref(node);
        nameOwner_ = g_bus_own_name_on_connection(
            bus_.get(), kInterface, G_BUS_NAME_OWNER_FLAGS_NONE,
            +[](GDBusConnection*, const char*, gpointer self) { static_cast<StandInService*>(self)->owned_ = true; },
            nullptr, this, nullptr);
        spinUntil([this] { return owned_; });
    }
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;
    ~StandInService() {
        if (nameOwner_) g_bus_unown_name(nameOwner_);
        if (registration_) g_dbus_connection_unregister_object(bus_.get(), registration_);
    }

    bool ready() const { return owned_; }
    void emit(const char* signal, GVariant* parameters) {
        g_dbus_connection_emit_signal(bus_.get(), nullptr, kPath, kInterface, signal, parameters, nullptr);
        g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
    }

    std::vector<Received> received;
    std::vector<std::uint32_t> closed;

private:
    void answer(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (method == "Notify") {
            const char *summary = nullptr, *body = nullptr;
            GVariantIter* actions = nullptr;
            GVariant* hints = nullptr;
            g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", nullptr, nullptr, nullptr, &summary, &body, &actions,
                          &hints, nullptr);
            Received note{summary, body, {}, {}};
            const char* action = nullptr;
            while (g_variant_iter_next(actions, "&s", &action)) note.actions.emplace_back(action);
            g_variant_iter_free(actions);
            const char* entry = nullptr;
            if (g_variant_lookup(hints, "desktop-entry", "&s", &entry)) note.desktopEntry = entry;
            g_variant_unref(hints);
            received.push_back(std::move(note));
            g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", 40 + std::uint32_t(received.size())));
        } else {
            std::uint32_t id = 0;
            g_variant_get(parameters, "(u)", &id);
            closed.push_back(id);
            g_dbus_method_invocation_return_value(invocation, nullptr);
        }
    }

    GObjectPtr<GDBusConnection> bus_;
    guint registration_ = 0;
    guint nameOwner_ = 0;
    bool owned_ = false;
};

class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (bus.address().empty()) GTEST_FAIL() << "dbus-daemon did not start";
    }
    PrivateBus bus;
};

TEST_F(DesktopNotificationsTest, ShowsThroughTheServiceAndReportsActivationThenClosing) {
    StandInService service(bus.address());
    ASSERT_TRUE(service.ready());
    DesktopNotifications notifications(bus.address());
    int activated = 0, closed = 0;
    const auto handle = notifications.show("Time to review", "You have 3 cards due today. Keep your streak going!",
                                           {[&] { ++activated; }, [&] { ++closed; }});
    ASSERT_NE(handle, 0u);
    ASSERT_TRUE(spinUntil([&] { return service.received.size() == 1; }));
    EXPECT_EQ(service.received[0].summary, "Time to review");
    EXPECT_EQ(service.received[0].body, "You have 3 cards due today. Keep your streak going!");
    EXPECT_EQ(service.received[0].actions, (std::vector<std::string>{"default", "Open"}));
    EXPECT_EQ(service.received[0].desktopEntry, "com.kivora.app");

    // Another program's notification and another action of ours are not an activation.
    service.emit("ActionInvoked", g_variant_new("(us)", 7u, "default"));
    service.emit("ActionInvoked", g_variant_new("(us)", 41u, "snooze"));
    service.emit("ActionInvoked", g_variant_new("(us)", 41u, "default"));
    ASSERT_TRUE(spinUntil([&] { return activated == 1; }));
    service.emit("NotificationClosed", g_variant_new("(uu)", 41u, 2u));
    ASSERT_TRUE(spinUntil([&] { return closed == 1; }));
    // Once closed it is forgotten: a late activation and a withdrawal do nothing.
    service.emit("ActionInvoked", g_variant_new("(us)", 41u, "default"));
    notifications.close(handle);
    settle();
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(service.closed.empty());
}

TEST_F(DesktopNotificationsTest, WithdrawsANotificationBeforeAndAfterTheServiceNumbersIt) {
    StandInService service(bus.address());
    ASSERT_TRUE(service.ready());
    DesktopNotifications notifications(bus.address());
    int closedCallbacks = 0;
    const auto early = notifications.show("early", "", {{}, [&] { ++closedCallbacks; }});
    notifications.close(early);  // before the reply with its id
    ASSERT_TRUE(spinUntil([&] { return service.closed.size() == 1; }));
    EXPECT_EQ(service.closed[0], 41u);

    const auto late = notifications.show("late", "", {{}, [&] { ++closedCallbacks; }});
    ASSERT_TRUE(spinUntil([&] { return service.received.size() == 2; }));
    settle();  // the reply with its id lands
    notifications.close(late);
    ASSERT_TRUE(spinUntil([&] { return service.closed.size() == 2; }));
    EXPECT_EQ(service.closed[1], 42u);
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
