/*
 * Runs every download through one blocking routine that checks the address, sets libcurl's limits
 * and passes the body on piece by piece. Fetching text and downloading to a file differ in the
 * write function they supply and in whether progress is reported. A Transfer on that routine's
 * stack carries the byte count, the callbacks and any stop reason between the routine and
 * libcurl's body callback. A stop reason set there wins over libcurl's own error code.
 */
#include "update_download.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace kivora::updater {

namespace {

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlTextDeleter {
    void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

bool curlReady() {
    // The static is initialised once, with concurrent first callers waiting for it, and a failed
    // initialisation is remembered for the life of the process.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

std::optional<std::string> urlPart(CURLU* url, CURLUPart part) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return std::nullopt;
    // libcurl allocated this text, so curl_free must release it. Taking ownership before the copy
    // frees it even if the copy throws.
    CurlText owned(text);
    return std::string(text);
}

bool loopbackHost(std::string_view host) {
    // libcurl's URL functions return an IPv6 host with its brackets, hence "[::1]".
    return host == "localhost" || host == "[::1]" || host.starts_with("127.");
}

// One transfer, its body handed to `write` piece by piece.
struct Transfer {
    std::function<bool(const char*, size_t)> write;  // false: stop, the write failed
    const DownloadLimits* limits = nullptr;
    const DownloadProgress* progress = nullptr;
    CURL* curl = nullptr;
    std::uint64_t total = 0;
    bool started = false;
    std::optional<std::string> stopReason = {};

    // Runs at the first piece of the body and again after the transfer; the flag makes the second
    // call do nothing. libcurl reports -1 for an unknown length, which becomes nullopt.
    void start() {
        if (started) return;
        started = true;
        curl_off_t length = -1;
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        if (progress && progress->started)
            progress->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                                          : std::nullopt);
    }

    // libcurl calls this with an element size of 1, so the third parameter alone is the byte
    // count. Returning a number other than that count makes libcurl abort the transfer.
    static size_t onBody(char* data, size_t, size_t size, void* self) {
        auto& transfer = *static_cast<Transfer*>(self);
        transfer.start();
        // Checked before writing, so the piece that would cross the limit is not stored. This also
        // covers a server that announced no length. The shift turns bytes into MiB: 268435456 >>
        // 20 is 256.
        if (transfer.total + size > transfer.limits->maxBytes) {
            transfer.stopReason = "The download is larger than the allowed " +
                                  std::to_string(transfer.limits->maxBytes >> 20) + " MiB.";
            return 0;
        }
        if (!transfer.write(data, size)) {
            transfer.stopReason = "The update could not be written to disk: " + std::string(std::strerror(errno));
            return 0;
        }
        transfer.total += size;
        if (transfer.progress && transfer.progress->received) transfer.progress->received(size);
        return size;
    }
};

std::string describe(CURLcode code, const char* detail, const DownloadLimits& limits) {
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT:
        return "The download stalled: less than " + std::to_string(limits.stallBytesPerSecond) +
               " bytes per second for " + std::to_string(limits.stallTime.count()) + " seconds.";
    case CURLE_FILESIZE_EXCEEDED:
        return "The download is larger than the allowed " + std::to_string(limits.maxBytes >> 20) + " MiB.";
    // The first address has passed refusedAddress by now, so a refused scheme at this point comes
    // from a redirect.
    case CURLE_UNSUPPORTED_PROTOCOL:
        return "The update server redirected to an address that is not https.";
    default:
        // The error buffer holds the more specific text but can be empty, in which case libcurl's
        // general message for the code is used.
        return std::string("The download failed: ") + (detail && *detail ? detail : curl_easy_strerror(code));
    }
}

Outcome<std::uint64_t> transfer(const std::string& url, const DownloadLimits& limits, const DownloadProgress* progress,
                                std::function<bool(const char*, size_t)> write) {
    if (auto refused = refusedAddress(url)) return Failure(*refused);
    if (!curlReady()) return Failure("The download could not start.");
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) return Failure("The download could not start.");
    // libcurl is given raw pointers to this object and to the error buffer, so both must stay in
    // place until curl_easy_perform returns.
    Transfer state{.write = std::move(write), .limits = &limits, .progress = progress, .curl = curl.get()};
    char detail[CURL_ERROR_SIZE] = {};
    CURL* handle = curl.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, detail);
    // Plain http is allowed here because refusedAddress has already limited it to loopback hosts;
    // redirects get the stricter list below.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 5L);
    // Turns HTTP statuses of 400 and above into failures; otherwise an error page would be taken
    // as the manifest or the executable.
    curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which is needed in a process with several
    // threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Kivora-updater");
    // Lets libcurl refuse a file whose announced size is too large before the body is read; onBody
    // counts the bytes that really arrive.
    curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connectTimeout.count()));
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, limits.stallBytesPerSecond);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stallTime.count()));
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &state);
    const CURLcode code = curl_easy_perform(handle);
    // Must come before the code check: stopping from onBody surfaces as a general write error that
    // would hide the real reason.
    if (state.stopReason) return Failure(*state.stopReason);
    if (code != CURLE_OK) return Failure(describe(code, detail, limits));
    state.start();  // an empty body still started
    if (progress && progress->finished) progress->finished();
    return state.total;
}

}  // namespace

// An empty result means the address may be used. https passes with any host, and http with
// localhost passes, but http with an ordinary host name is refused. An address without a scheme
// does not parse, because libcurl is not asked to guess one.
std::optional<std::string> refusedAddress(std::string_view given) {
    const std::string refused = "Updates are only downloaded over https.";
    std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, std::string(given).c_str(), 0) != CURLUE_OK)
        return "The update address is not valid: " + std::string(given);
    const auto scheme = urlPart(url.get(), CURLUPART_SCHEME);
    const auto host = urlPart(url.get(), CURLUPART_HOST);
    if (!scheme || !host) return "The update address is not valid: " + std::string(given);
    if (*scheme == "https") return std::nullopt;
    if (*scheme == "http" && loopbackHost(*host)) return std::nullopt;
    return refused;
}

Outcome<std::string> fetchText(const std::string& url, const DownloadLimits& limits) {
    std::string body;
    auto done = transfer(url, limits, nullptr, [&body](const char* data, size_t size) {
        body.append(data, size);
        return true;
    });
    if (!done) return Failure(done.error());
    return body;
}

Outcome<std::uint64_t> downloadToFile(const std::string& url, int fd, const DownloadLimits& limits,
                                      const DownloadProgress& progress) {
    return transfer(url, limits, &progress, [fd](const char* data, size_t size) {
        // write may take only part of a piece: if 4096 of 16384 bytes are written, the loop goes
        // on with the remaining 12288. An interrupted call is retried, and a result of zero counts
        // as failure so the loop cannot spin.
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            data += written;
            size -= static_cast<size_t>(written);
        }
        return true;
    });
}

}  // namespace kivora::updater
