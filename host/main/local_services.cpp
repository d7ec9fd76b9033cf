/*
 * Starts the embedded server for a data folder and turns its outgoing mail into log lines and
 * desktop notifications. The options first get the build's key, an allowed origin and the mail
 * callback; then the external configuration is applied, and last they are moved into the server,
 * whose result or error goes back unchanged.
 */
#include "local_services.hpp"

#include <iostream>
#include <string_view>

#include "desktop_notifications.hpp"
#include "external_config.hpp"

namespace kivora {

namespace {

constexpr std::string_view kLocal = "local";
constexpr const char* kDesktopOrigin = "kivora-app://app";

}  // namespace

// One of the two addresses being "local" is enough, and the match is case-sensitive.
bool localServicesConfigured() {
    return std::string_view(KIVORA_ACCOUNT_URL) == kLocal || std::string_view(KIVORA_BACKEND_URL) == kLocal;
}

// For a kind other than the two named here the line holds the subject and leaves the secret out.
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
        // Best effort: the message is in the outbox and the log either way.
        sendDesktopNotification(text, message.recipient);
    };
    for (const auto& line : services::applyExternalConfig(options)) std::cerr << "[services] " << line << std::endl;
    return services::Server::start(std::move(options));
}

}  // namespace kivora
