/*
 * Posts one JSON body with libcurl and blocks until an answer, a timeout or a failure. Every call
 * has its own handle, header list and Received, which receive fills during curl_easy_perform and
 * postJson reads afterwards. HTTP error statuses are not failures here: a 404 or 500 comes back as
 * a PostAnswer for the caller to judge.
 */
#include "backend/model/json_post.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>

namespace kivora::services {

namespace {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

struct Received {
    std::string body;
    std::size_t limit;
    bool overflow = false;
};

// libcurl calls this once for each piece of the answer, and the data has no terminating zero.
// Returning fewer bytes than were given aborts the transfer.
std::size_t receive(char* data, std::size_t size, std::size_t count, void* user) {
    auto* received = static_cast<Received*>(user);
    const std::size_t bytes = size * count;
    // The check comes before the append, so body never grows past limit: with a limit of 10 and 8
    // bytes held, 2 more fit and 3 are refused.
    if (received->body.size() + bytes > received->limit) {
        received->overflow = true;
        return 0;  // stops the transfer
    }
    received->body.append(data, bytes);
    return bytes;
}

}  // namespace

std::expected<PostAnswer, PostFailure> postJson(const std::string& url, const std::string& body,
                                                const std::string& bearer, std::chrono::milliseconds timeout,
                                                std::size_t answerLimit) {
    using Kind = PostFailure::Kind;
    const std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
    if (!curl) return std::unexpected(PostFailure{Kind::Failed, "libcurl could not start"});

    std::unique_ptr<curl_slist, ListDeleter> headers(curl_slist_append(nullptr, "Content-Type: application/json"));
    if (!headers) return std::unexpected(PostFailure{Kind::Failed, "out of memory"});
    if (!bearer.empty()) {
        // Appending returns the same head, or null (leaving the list as it was) when memory runs out.
        const std::string authorization = "Authorization: Bearer " + bearer;
        if (!curl_slist_append(headers.get(), authorization.c_str()))
            return std::unexpected(PostFailure{Kind::Failed, "out of memory"});
    }

    Received received{.body = {}, .limit = answerLimit};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // Another scheme makes the transfer fail with CURLE_UNSUPPORTED_PROTOCOL, reported below as
    // Unreachable.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect is not followed; its 3xx status goes back to the caller.
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);  // several requests may run on server threads at once
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
    // libcurl keeps this pointer without copying the data, so body must stay unchanged until the
    // transfer is over. The explicit size on the next line saves it from looking for a terminating
    // zero.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    // Connecting may take at most ten seconds of the whole time: a timeout of 30 s gives 10 s
    // here, one of 5 s gives 5 s.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min<std::int64_t>(timeout.count(), 10'000)));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &received);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OPERATION_TIMEDOUT) return std::unexpected(PostFailure{Kind::TimedOut, curl_easy_strerror(code)});
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_UNSUPPORTED_PROTOCOL ||
        code == CURLE_URL_MALFORMAT)
        return std::unexpected(PostFailure{Kind::Unreachable, curl_easy_strerror(code)});
    // Must come before the general check: an overflow also ends with an error code, whose text
    // would speak of a write error and not of the size.
    if (received.overflow) return std::unexpected(PostFailure{Kind::Failed, "the answer was too large"});
    if (code != CURLE_OK) return std::unexpected(PostFailure{Kind::Failed, curl_easy_strerror(code)});
    long status = 0;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    return PostAnswer{status, std::move(received.body)};
}

}  // namespace kivora::services
