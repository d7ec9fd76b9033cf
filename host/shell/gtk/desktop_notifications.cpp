/*
 * Talks to the notification service over D-Bus without waiting for replies to its calls. show
 * records an entry under a local handle and calls Notify; the reply gives the entry its server id,
 * by which later signals find it. close also works before that reply, by leaving a mark that
 * onReply acts on. The entries live in a State that callbacks reach through weak pointers, so a
 * callback that comes after the object is gone does nothing.
 */
#include "desktop_notifications.hpp"

#include <utility>

namespace kivora {

namespace {

constexpr const char* kService = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";
// The desktop entry registered at first start; the service takes the name and icon from it.
constexpr const char* kDesktopEntry = "com.kivora.app";
constexpr const char* kDefaultAction = "default";

// The arguments of Notify: a new notification, with a default action when it
// can be activated.
GVariant* notifyParameters(const std::string& summary, const std::string& body, bool activatable) {
    // g_variant_new consumes both builders through their addresses, so neither is cleared here.
    // Actions are a flat list of key and label pairs.
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
    if (activatable) {
        g_variant_builder_add(&actions, "s", kDefaultAction);
        g_variant_builder_add(&actions, "s", "Open");
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(kDesktopEntry));
    // The 0u replaces no earlier notification, and the -1 leaves the expiry time to the service.
    return g_variant_new("(susssasa{sv}i)", "Kivora", 0u, kDesktopEntry, summary.c_str(), body.c_str(), &actions,
                         &hints, -1);
}

}  // namespace

DesktopNotifications::DesktopNotifications(std::string busAddress) : busAddress_(std::move(busAddress)) {}

DesktopNotifications::~DesktopNotifications() {
    // Pending Notify calls then end with an error. Their callbacks still run and free their Call,
    // but find no State to report to.
    g_cancellable_cancel(cancellable_.get());
    if (subscription_ != 0) g_dbus_connection_signal_unsubscribe(bus_.get(), subscription_);
}

bool DesktopNotifications::connect() {
    // Only a successful connection is kept; after a failure the next show tries again.
    if (bus_) return true;
    GError* raw = nullptr;
    GDBusConnection* bus = busAddress_.empty()
                               ? g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw)
                               : g_dbus_connection_new_for_address_sync(
                                     busAddress_.c_str(),
                                     GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                     nullptr, nullptr, &raw);
    GErrorPtr error(raw);
    if (!bus) return false;
    bus_.reset(bus);
    // A borrowed pointer: bus_ holds the reference.
    state_->bus = bus;
    // Signals are matched on interface and path; each is checked against the ids this object was given.
    subscription_ = g_dbus_connection_signal_subscribe(
        bus, nullptr, kInterface, nullptr, kPath, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        +[](GDBusConnection*, const char*, const char*, const char*, const char* name, GVariant* parameters,
            gpointer data) {
            // The locked pointer keeps the State alive for the whole call, even if a user callback
            // destroys the DesktopNotifications object.
            if (auto state = static_cast<std::weak_ptr<State>*>(data)->lock()) state->onSignal(name, parameters);
        },
        std::make_unique<std::weak_ptr<State>>(state_).release(),  // freed with the subscription
        [](gpointer data) { std::unique_ptr<std::weak_ptr<State>>(static_cast<std::weak_ptr<State>*>(data)); });
    return true;
}

DesktopNotifications::Handle DesktopNotifications::show(const std::string& summary, const std::string& body,
                                                        Callbacks callbacks) {
    if (!connect()) return 0;
    // Handles start at 1, which keeps 0 free to mean that nothing was sent.
    const Handle handle = next_++;
    // The entry exists before the call is made, so that onReply and an early close can find it.
    state_->shown[handle] = Shown{0, false, {}, std::move(callbacks)};

    struct Call {
        std::weak_ptr<State> state;
        Handle handle;
    };
    g_dbus_connection_call(
        bus_.get(), kService, kPath, kInterface, "Notify", notifyParameters(summary, body, true), G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NONE, -1, cancellable_.get(),
        +[](GObject* source, GAsyncResult* result, gpointer data) {
            std::unique_ptr<Call> call(static_cast<Call*>(data));
            GError* raw = nullptr;
            GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw);
            GErrorPtr error(raw);
            // Stays 0 when the call fails or the reply is not of the "(u)" type asked for; onReply
            // takes that as not shown.
            std::uint32_t serverId = 0;
            if (reply) {
                g_variant_get(reply, "(u)", &serverId);
                g_variant_unref(reply);
            }
            if (auto state = call->state.lock()) state->onReply(call->handle, serverId);
        },
        std::make_unique<Call>(Call{state_, handle}).release());  // reclaimed by the reply
    return handle;
}

void DesktopNotifications::close(Handle handle) {
    auto found = state_->shown.find(handle);
    if (found == state_->shown.end()) return;
    if (found->second.serverId == 0) {
        found->second.closeRequested = true;  // withdrawn once the service tells its id
        return;
    }
    // The entry goes at once, so the closing signal that the service sends afterwards finds no
    // match and `closed` does not run for this withdrawal.
    state_->closeOnServer(found->second.serverId);
    state_->shown.erase(found);
}

// A service id of 0 means the notification could not be shown.
void DesktopNotifications::State::onReply(Handle handle, std::uint32_t serverId) {
    auto found = shown.find(handle);
    if (found == shown.end()) return;
    if (serverId == 0 || found->second.closeRequested) {
        // The callbacks are moved out and the entry erased before `closed` runs, because the
        // callback may itself call show or close and change the map.
        auto callbacks = std::move(found->second.callbacks);
        shown.erase(found);
        if (serverId != 0)
            closeOnServer(serverId);
        else if (callbacks.closed)
            callbacks.closed();
        return;
    }
    found->second.serverId = serverId;
}

void DesktopNotifications::State::onSignal(const char* name, GVariant* parameters) {
    const std::string signal = name ? name : "";
    std::uint32_t serverId = 0;
    // Captures serverId by reference, so each branch has to read the id from the signal before it
    // searches. The signals go to everyone on the bus, and an id without an entry belongs to
    // another program or to a notification already dropped.
    auto byServerId = [&] {
        auto it = shown.begin();
        while (it != shown.end() && it->second.serverId != serverId) ++it;
        return it;
    };
    // The type is checked first because g_variant_get requires a value that matches its format
    // string.
    if (signal == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        const char* action = nullptr;
        // The "&s" borrows the string from `parameters`, so it is not freed and must be copied to
        // be kept.
        g_variant_get(parameters, "(u&s)", &serverId, &action);
        auto found = byServerId();
        if (found == shown.end() || std::string(action) != kDefaultAction) return;
        // Copied, not moved, since the entry stays until the service reports it closed. The copy
        // also lets the callback close this notification, which erases the entry.
        auto activated = found->second.callbacks.activated;
        // The token is taken out of the entry, so a second activation cannot reuse it.
        const std::string token = std::exchange(found->second.activationToken, {});
        if (activated) activated(token);
    } else if (signal == "ActivationToken" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        const char* token = nullptr;
        g_variant_get(parameters, "(u&s)", &serverId, &token);
        auto found = byServerId();
        if (found != shown.end()) found->second.activationToken = token;
    } else if (signal == "NotificationClosed" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        std::uint32_t reason = 0;
        g_variant_get(parameters, "(uu)", &serverId, &reason);
        auto found = byServerId();
        if (found == shown.end()) return;
        auto callbacks = std::move(found->second.callbacks);
        shown.erase(found);
        if (callbacks.closed) callbacks.closed();
    }
}

void DesktopNotifications::State::closeOnServer(std::uint32_t serverId) const {
    // No callback is given: the callers have dropped the entry already, and a failure would change
    // nothing.
    g_dbus_connection_call(bus, kService, kPath, kInterface, "CloseNotification", g_variant_new("(u)", serverId),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

void sendDesktopNotification(const std::string& summary, const std::string& body) {
    GError* raw = nullptr;
    GObjectPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw));
    GErrorPtr error(raw);
    if (!bus) return;
    // No default action is offered, as nothing here listens for an activation.
    g_dbus_connection_call(bus.get(), kService, kPath, kInterface, "Notify", notifyParameters(summary, body, false),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr, nullptr);
}

}  // namespace kivora
