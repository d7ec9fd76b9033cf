#pragma once
// A stand-in for the desktop's notification service on a given bus, for tests:
// numbers each notification from 41 up, records what it was sent, and emits
// the service's signals on request.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "gobject_ptr.hpp"

namespace kivora::testing {

class NotificationServiceStandIn {
public:
    struct Received {
        std::uint32_t id = 0;
        std::string summary;
        std::string body;
        std::vector<std::string> actions;
        std::string desktopEntry;
    };

    // Connects and asks for the service's name; ready() once the bus granted it.
    explicit NotificationServiceStandIn(const std::string& busAddress);
    NotificationServiceStandIn(const NotificationServiceStandIn&) = delete;
    NotificationServiceStandIn& operator=(const NotificationServiceStandIn&) = delete;
    ~NotificationServiceStandIn();

    bool ready() const { return owned_; }
    // Sends the activation token first when one is given, as services do that support it.
    void activate(std::uint32_t id, const std::string& action = "default", const std::string& token = {});
    void dismiss(std::uint32_t id);

    std::vector<Received> received;
    std::vector<std::uint32_t> closed;  // ids withdrawn by their sender
    std::function<void()> onOwned;
    std::function<void(const Received&)> onNotify;
    std::function<void(std::uint32_t)> onClose;

private:
    void answer(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation);
    void emit(const char* signal, GVariant* parameters);

    GObjectPtr<GDBusConnection> bus_;
    guint registration_ = 0;
    guint nameOwner_ = 0;
    bool owned_ = false;
};

}  // namespace kivora::testing
