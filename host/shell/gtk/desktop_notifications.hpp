#pragma once
// Notifications through the desktop's notification service
// (org.freedesktop.Notifications on the session bus): shown, closed, and
// reported back when the user activates one or it goes away.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <gio/gio.h>

#include "gobject_ptr.hpp"

namespace kivora {

class DesktopNotifications {
public:
    using Handle = std::uint64_t;

    struct Callbacks {
        // The user clicked it (its default action); the token, when the service sent
        // one, lets the window come forward under focus-stealing prevention.
        std::function<void(const std::string& activationToken)> activated;
        std::function<void()> closed;  // it went away: dismissed, expired or closed
    };

    // Talks to the bus at `busAddress`, or to the session bus when it is empty;
    // connects on the first notification. Replies and signals arrive on the
    // main context of the thread that shows the first notification.
    explicit DesktopNotifications(std::string busAddress = {});
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;
    ~DesktopNotifications();

    // Sends a notification; 0 when there is no bus to send it on.
    Handle show(const std::string& summary, const std::string& body, Callbacks callbacks);
    // Withdraws a notification that is still shown; unknown handles are ignored.
    void close(Handle handle);

private:
    struct Shown {
        std::uint32_t serverId = 0;  // 0 until the service answers
        bool closeRequested = false;
        std::string activationToken;  // sent by the service just before an activation
        Callbacks callbacks;
    };

    // What replies and signals reach; outlives this object while calls are in flight.
    struct State {
        GDBusConnection* bus = nullptr;
        std::map<Handle, Shown> shown;
        void onSignal(const char* name, GVariant* parameters);
        void onReply(Handle handle, std::uint32_t serverId);
        void closeOnServer(std::uint32_t serverId) const;
    };

    bool connect();

    std::string busAddress_;
    GObjectPtr<GDBusConnection> bus_;
    GObjectPtr<GCancellable> cancellable_{g_cancellable_new()};
    std::shared_ptr<State> state_ = std::make_shared<State>();
    guint subscription_ = 0;
    Handle next_ = 1;
};

// Sends one notification on the session bus and forgets it; best effort.
void sendDesktopNotification(const std::string& summary, const std::string& body);

}  // namespace kivora
