#include "local_services.hpp"

#include <iostream>
#include <string_view>

#include <gio/gio.h>

namespace kivora {

namespace {

constexpr std::string_view kLocal = "local";
constexpr const char* kDesktopOrigin = "kivora-app://app";

// Sends a notification over the session bus, if there is one. Best effort:
// the message is in the outbox and the log either way.
void notifyDesktop(const std::string& summary, const std::string& body) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return;
    }
    g_dbus_connection_call(
        bus, "org.freedesktop.Notifications", "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
        "Notify",
        g_variant_new("(susssasa{sv}i)", "Kivora", 0u, "", summary.c_str(), body.c_str(), nullptr, nullptr, -1),
        nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr, nullptr);
    g_object_unref(bus);
}

}  // namespace

bool localServicesConfigured() {
    return std::string_view(KIVORA_ACCOUNT_URL) == kLocal || std::string_view(KIVORA_BACKEND_URL) == kLocal;
}

std::string mailNotificationText(const services::OutboxMessage& message) {
    if (message.kind == "signup-code") return "Kivora: your confirmation code is " + message.secret;
    if (message.kind == "recovery-link") return "Kivora: your password reset link is " + message.secret;
    return "Kivora: " + message.subject;
}

std::expected<std::unique_ptr<services::Server>, std::string> startLocalServices(const std::filesystem::path& dataDir) {
    services::Options options;
    options.dataDir = dataDir;
    options.publishableKey = KIVORA_ACCOUNT_KEY;
    options.allowedOrigins = {kDesktopOrigin};
    options.onMail = [](const services::OutboxMessage& message) {
        const std::string text = mailNotificationText(message);
        std::cerr << "[services] mail to " << message.recipient << " saved in " << message.file.string() << "\n"
                  << text << std::endl;
        notifyDesktop(text, message.recipient);
    };
    return services::Server::start(std::move(options));
}

}  // namespace kivora
