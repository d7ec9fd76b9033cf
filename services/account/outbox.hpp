// The local stand-in for sending e-mail: each message becomes a text file in outbox/.
#pragma once

#include <filesystem>
#include <functional>

#include "services.hpp"

namespace kivora::services {

class Outbox {
public:
    Outbox(std::filesystem::path folder, std::function<void(const OutboxMessage&)> onMail);
    void send(OutboxMessage message);

private:
    std::filesystem::path folder_;
    std::function<void(const OutboxMessage&)> onMail_;
};

}  // namespace kivora::services
