#pragma once
// The embedded account service and backend, started when the build names no
// hosted addresses ("local"). Mail they would send is logged and, when a
// desktop session exists, shown as a notification; Google sign-in and SMTP
// delivery are added when the environment or the data folder's
// kivora-services.conf configures them.

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "services.hpp"

namespace kivora {

// True when the build asks for the embedded services.
bool localServicesConfigured();

std::expected<std::unique_ptr<services::Server>, std::string> startLocalServices(const std::filesystem::path& dataDir);

// The short line shown for a message of the local services.
std::string mailNotificationText(const services::OutboxMessage& message);

}  // namespace kivora
