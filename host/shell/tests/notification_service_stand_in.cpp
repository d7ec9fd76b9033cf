/*
 * Plays the desktop's notification service on a given bus, so tests can see what a client sends
 * and answer as a desktop would. Incoming calls go through the vtable to answer(), which records
 * them in received or closed, replies, and then runs the matching hook. In the other direction
 * activate() and dismiss() send signals through emit(). Calls and name ownership are handled by
 * the main context, so a test must keep iterating it.
 */
#include "notification_service_stand_in.hpp"

namespace kivora::testing {

namespace {

constexpr const char* kName = "org.freedesktop.Notifications";
constexpr const char* kPath = "/org/freedesktop/Notifications";
constexpr const char* kInterface = "org.freedesktop.Notifications";

// GDBus checks incoming calls against this description and rejects unknown methods or wrong
// argument types itself, so answer() can unpack parameters without checking them.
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
    <signal name="ActivationToken"><arg type="u"/><arg type="s"/></signal>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
  </interface>
</node>)";

constexpr std::uint32_t kFirstId = 41;

}  // namespace

NotificationServiceStandIn::NotificationServiceStandIn(const std::string& busAddress)
    : bus_(g_dbus_connection_new_for_address_sync(busAddress.c_str(),
                                                  GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                       G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                                  nullptr, nullptr, nullptr)) {
    // Without a connection there is nothing to register, and the name is never owned.
    if (!bus_) return;
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kIntrospection, nullptr);
    static const GDBusInterfaceVTable vtable{
        +[](GDBusConnection*, const char*, const char*, const char*, const char* method, GVariant* parameters,
            GDBusMethodInvocation* invocation,
            gpointer self) { static_cast<NotificationServiceStandIn*>(self)->answer(method, parameters, invocation); },
        nullptr,
        nullptr,
        {}};
    // The object is registered before the name is requested, so a client that sees the name can
    // already call it. Registration holds its own reference to the interface, which allows the
    // node to be released right after.
    registration_ =
        g_dbus_connection_register_object(bus_.get(), kPath, node->interfaces[0], &vtable, this, nullptr, nullptr);
    g_dbus_node_info_unref(node);
    nameOwner_ = g_bus_own_name_on_connection(
        bus_.get(), kName, G_BUS_NAME_OWNER_FLAGS_NONE,
        +[](GDBusConnection*, const char*, gpointer data) {
            auto* self = static_cast<NotificationServiceStandIn*>(data);
            self->owned_ = true;
            if (self->onOwned) self->onOwned();
        },
        nullptr, this, nullptr);
}

NotificationServiceStandIn::~NotificationServiceStandIn() {
    // Both registrations carry this object as their user data, so they have to end before it is
    // gone.
    if (nameOwner_) g_bus_unown_name(nameOwner_);
    if (registration_) g_dbus_connection_unregister_object(bus_.get(), registration_);
}

void NotificationServiceStandIn::activate(std::uint32_t id, const std::string& action, const std::string& token) {
    // The token goes out ahead of the action, so the client already holds it when the activation
    // arrives. The id is not checked against received, which lets a test signal for a notification
    // that isn't the client's.
    if (!token.empty()) emit("ActivationToken", g_variant_new("(us)", id, token.c_str()));
    emit("ActionInvoked", g_variant_new("(us)", id, action.c_str()));
}

void NotificationServiceStandIn::dismiss(std::uint32_t id) {
    emit("NotificationClosed", g_variant_new("(uu)", id, 2u));
}

void NotificationServiceStandIn::emit(const char* signal, GVariant* parameters) {
    g_dbus_connection_emit_signal(bus_.get(), nullptr, kPath, kInterface, signal, parameters, nullptr);
    // Flushing puts the signal on the wire before the call returns, without waiting for the main
    // context.
    g_dbus_connection_flush_sync(bus_.get(), nullptr, nullptr);
}

void NotificationServiceStandIn::answer(const std::string& method, GVariant* parameters,
                                        GDBusMethodInvocation* invocation) {
    if (method == "Notify") {
        const char *summary = nullptr, *body = nullptr;
        GVariantIter* actions = nullptr;
        GVariant* hints = nullptr;
        // The "&s" strings borrow from parameters and are not freed, while the iterator and the
        // hints are owned here and released below.
        g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", nullptr, nullptr, nullptr, &summary, &body, &actions, &hints,
                      nullptr);
        // The id is taken before the note is stored, so the first notification gets 41 + 0 = 41
        // and the second 42.
        Received note{kFirstId + std::uint32_t(received.size()), summary, body, {}, {}};
        const char* action = nullptr;
        while (g_variant_iter_next(actions, "&s", &action)) note.actions.emplace_back(action);
        g_variant_iter_free(actions);
        const char* entry = nullptr;
        if (g_variant_lookup(hints, "desktop-entry", "&s", &entry)) note.desktopEntry = entry;
        g_variant_unref(hints);
        received.push_back(note);
        g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", note.id));
        if (onNotify) onNotify(note);
        return;
    }
    // CloseNotification is the only other method described. It is recorded and answered, but no
    // NotificationClosed signal follows; a test sends that with dismiss().
    std::uint32_t id = 0;
    g_variant_get(parameters, "(u)", &id);
    closed.push_back(id);
    g_dbus_method_invocation_return_value(invocation, nullptr);
    if (onClose) onClose(id);
}

}  // namespace kivora::testing
