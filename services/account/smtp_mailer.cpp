#include "account/smtp_mailer.hpp"

#include <algorithm>
#include <ctime>
#include <iostream>

#include "account/auth_input.hpp"
#include "common/clock.hpp"
#include "common/crypto.hpp"
#include "common/curl.hpp"

namespace kivora::services {

namespace {

constexpr long kConnectTimeoutSeconds = 10;

// The bare address of "Name <address>" or of "address".
std::string envelopeAddress(const std::string& from) {
    const auto open = from.rfind('<');
    const auto close = from.rfind('>');
    if (open != std::string::npos && close != std::string::npos && open < close)
        return from.substr(open + 1, close - open - 1);
    return from;
}

// A header value on one line, whatever the text held.
std::string headerValue(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// "Tue, 07 May 2024 12:00:00 +0000", spelled out by hand: strftime would follow the locale.
std::string mailDate(std::int64_t millis) {
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d +0000", days[utc.tm_wday], utc.tm_mday,
                  months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::string withCrlf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 40);
    for (char c : text) {
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

struct Upload {
    std::string data;
    std::size_t sent = 0;
};

std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* source) {
    auto& upload = *static_cast<Upload*>(source);
    const std::size_t bytes = std::min(size * count, upload.data.size() - upload.sent);
    std::copy_n(upload.data.data() + upload.sent, bytes, buffer);
    upload.sent += bytes;
    return bytes;
}

void log(const std::string& line) { std::cerr << "[services] " << line << std::endl; }

}  // namespace

std::optional<std::string> SmtpSettings::problem(const SmtpSettings& settings) {
    if (!settings.url.starts_with("smtp://") && !settings.url.starts_with("smtps://"))
        return "KIVORA_SMTP_URL must start with smtp:// or smtps://";
    if (!validEmail(envelopeAddress(settings.from)))
        return "KIVORA_SMTP_FROM must be an e-mail address, optionally as \"Name <address>\"";
    if (settings.timeout.count() <= 0) return "KIVORA_SMTP_TIMEOUT must be a positive number of seconds";
    return std::nullopt;
}

std::string smtpMessage(const SmtpSettings& settings, const OutboxMessage& message, std::int64_t millis) {
    const std::string sender = envelopeAddress(settings.from);
    const std::string domain = sender.substr(sender.find('@') + 1);
    const std::string headers = "Date: " + mailDate(millis) + "\nFrom: " + headerValue(settings.from) +
                                "\nTo: " + headerValue(message.recipient) +
                                "\nSubject: " + headerValue(message.subject) + "\nMessage-ID: <" +
                                crypto::randomToken(18) + "@" + headerValue(domain) +
                                ">\nMIME-Version: 1.0\nContent-Type: text/plain; charset=UTF-8"
                                "\nContent-Transfer-Encoding: 8bit\n\n";
    return withCrlf(headers + message.body + "\n");
}

SmtpMailer::SmtpMailer(SmtpSettings settings) : settings_(std::move(settings)), worker_([this] { run(); }) {}

SmtpMailer::~SmtpMailer() {
    {
        std::scoped_lock lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    for (const auto& message : queue_)
        log("mail to " + message.recipient + " was not sent before the service stopped; it stays in " +
            message.file.string());
}

void SmtpMailer::deliver(OutboxMessage message) {
    {
        std::scoped_lock lock(mutex_);
        queue_.push_back(std::move(message));
    }
    wake_.notify_one();
}

void SmtpMailer::run() {
    for (;;) {
        OutboxMessage message;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            message = std::move(queue_.front());
            queue_.pop_front();
        }
        const auto sent = send(message);
        if (sent) {
            log("mail to " + message.recipient + " sent: " + message.subject);
        } else {
            log("mail to " + message.recipient + " could not be sent (" + sent.error() + "); it stays in " +
                message.file.string());
        }
    }
}

std::expected<void, std::string> SmtpMailer::send(const OutboxMessage& message) const {
    const curl::Easy easy = curl::makeEasy();
    if (!easy) return std::unexpected("cannot start a connection");
    CURL* handle = easy.get();
    curl::List recipients;
    if (!curl::append(recipients, "<" + message.recipient + ">")) return std::unexpected("out of memory");
    Upload upload{.data = smtpMessage(settings_, message, unixMillis()), .sent = 0};
    char problem[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_URL, settings_.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // smtp:// must switch to TLS before the password is sent, except to a relay on this machine.
    curl_easy_setopt(handle, CURLOPT_USE_SSL,
                     static_cast<long>(curl::isLoopbackHost(settings_.url) ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    if (!settings_.user.empty()) {
        curl_easy_setopt(handle, CURLOPT_USERNAME, settings_.user.c_str());
        curl_easy_setopt(handle, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    const std::string sender = "<" + envelopeAddress(settings_.from) + ">";
    curl_easy_setopt(handle, CURLOPT_MAIL_FROM, sender.c_str());
    curl_easy_setopt(handle, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(handle, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(handle, CURLOPT_READDATA, &upload);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT,
                     std::min(kConnectTimeoutSeconds, static_cast<long>(settings_.timeout.count())));
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(settings_.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, problem);
    curl::abortWhen(handle, stopping_);

    const CURLcode result = curl_easy_perform(handle);
    if (result == CURLE_OK) return {};
    return std::unexpected(problem[0] ? std::string(problem) : std::string(curl_easy_strerror(result)));
}

}  // namespace kivora::services
