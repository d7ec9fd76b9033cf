/*
 * Writes each message to its own private file, then hands it to the callback or, without one,
 * prints it to the log.
 */
#include "account/outbox.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "common/clock.hpp"
#include "common/crypto.hpp"

namespace kivora::services {

Outbox::Outbox(std::filesystem::path folder, std::function<void(const OutboxMessage&)> onMail)
    : folder_(std::move(folder)), onMail_(std::move(onMail)) {
    std::filesystem::create_directories(folder_);
    // Applied even when the folder already existed, so earlier, wider permissions are narrowed to
    // the owner.
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
}

void Outbox::send(OutboxMessage message) {
    // Names sort by time; the random part keeps two messages in one millisecond apart.
    std::string stamp = rfc3339(unixMillis());
    // Shortens the file name: a time starting "2024-05-01T10:20:30" becomes "20240501T102030".
    std::erase_if(stamp, [](char c) { return c == ':' || c == '-'; });
    message.file = folder_ / (stamp + "-" + crypto::hex(crypto::sha256(crypto::randomToken(8))).substr(0, 8) + ".txt");

    const std::string text =
        "To: " + message.recipient + "\nSubject: " + message.subject + "\n\n" + message.body + "\n";
    // O_EXCL makes a name clash an error instead of overwriting an earlier message, and 0600 keeps
    // the file to its owner.
    const int fd = ::open(message.file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("cannot write " + message.file.string());
    // A short write counts as failure, so the callback below runs only for a completely written
    // file.
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    if (!written) throw std::runtime_error("cannot write " + message.file.string());

    if (onMail_) {
        onMail_(message);
    } else {
        std::cerr << "[services] mail to " << message.recipient << " (" << message.file.string()
                  << "): " << message.subject << "\n"
                  << message.body << std::endl;
    }
}

}  // namespace kivora::services
