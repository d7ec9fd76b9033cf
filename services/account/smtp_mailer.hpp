// E-mail delivery over SMTP beside the outbox: each message the outbox has written is queued and
// sent by one background thread, so a slow or absent mail server never holds up a request. A
// failed delivery is logged; the message stays in the outbox either way.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <expected>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "services.hpp"

namespace kivora::services {

struct SmtpSettings {
    std::string url;  // smtp://host:587 (STARTTLS) or smtps://host:465
    std::string user;
    std::string password;
    std::string from;  // "no-reply@example.com" or "Kivora <no-reply@example.com>"
    std::chrono::seconds timeout{30};

    // Why these settings cannot be used, if they cannot.
    static std::optional<std::string> problem(const SmtpSettings& settings);
};

// The message as it goes over the wire: headers, a blank line and the body, with CRLF line ends.
std::string smtpMessage(const SmtpSettings& settings, const OutboxMessage& message, std::int64_t unixMillis);

class SmtpMailer {
public:
    explicit SmtpMailer(SmtpSettings settings);
    // Stops at once: a transfer under way is abandoned, queued messages stay only in the outbox.
    ~SmtpMailer();
    SmtpMailer(const SmtpMailer&) = delete;
    SmtpMailer& operator=(const SmtpMailer&) = delete;

    // Queues the message; returns without waiting for the server.
    void deliver(OutboxMessage message);

private:
    void run();
    std::expected<void, std::string> send(const OutboxMessage& message) const;

    SmtpSettings settings_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<OutboxMessage> queue_;
    std::atomic<bool> stopping_{false};
    std::thread worker_;  // declared last: it starts once everything it uses exists
};

}  // namespace kivora::services
