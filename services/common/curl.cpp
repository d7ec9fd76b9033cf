/*
 * Runs HTTP exchanges through libcurl and offers helpers for URLs, header lists and form bodies.
 * perform makes a handle with makeEasy, builds its headers with append and lets collect gather the
 * body in a local Collected, so separate calls share only libcurl's global set-up. abortWhen
 * serves handles that a caller drives itself. libcurl keeps the plain pointers it is given for
 * callbacks, buffers and form data, so their targets must live until the transfer ends.
 */
#include "common/curl.hpp"

#include <mutex>

#include "common/http.hpp"

namespace kivora::services::curl {

namespace {

constexpr std::size_t kMaxResponseBytes = 1024 * 1024;
constexpr long kConnectTimeoutSeconds = 10;

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// The overflow flag lets perform tell a body that was refused for its size from any other failed
// transfer.
struct Collected {
    std::string body;
    bool overflow = false;
};

// The size is checked before appending, so a body of exactly 1048576 bytes passes and one byte
// more sets overflow.
std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
    auto& collected = *static_cast<Collected*>(target);
    const std::size_t bytes = size * count;
    if (collected.body.size() + bytes > kMaxResponseBytes) {
        collected.overflow = true;
        return 0;  // stops the transfer
    }
    collected.body.append(data, bytes);
    return bytes;
}

// A non-zero result makes libcurl abort the transfer.
int checkCancelled(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0;
}

}  // namespace

Easy makeEasy() {
    // Concurrent first callers wait here until the global set-up is done.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    return Easy(curl_easy_init());
}

bool append(List& list, const std::string& line) {
    // On failure libcurl returns null and leaves the old list intact, so `list` still owns it.
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    (void)list.release();  // the old head is now part of `grown`
    // Without the release above, reset would free the nodes that `grown` still contains.
    list.reset(grown);
    return true;
}

// Compares the whole parsed host, so a longer name that starts with "localhost" does not match,
// nor does a user name placed before another host. An unparsable URL gives false.
bool isLoopbackHost(const std::string& url) {
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
    char* raw = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_HOST, &raw, 0) != CURLUE_OK) return false;
    const std::unique_ptr<char, TextDeleter> host(raw);
    const std::string name = host.get();
    return name == "127.0.0.1" || name == "[::1]" || name == "localhost";
}

std::string withoutCredentials(const std::string& url) {
    const std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return "(an address that cannot be read)";
    // Setting a part to null removes it; path and query stay in the result.
    curl_url_set(parsed.get(), CURLUPART_USER, nullptr, 0);
    curl_url_set(parsed.get(), CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(parsed.get(), CURLUPART_OPTIONS, nullptr, 0);
    char* raw = nullptr;
    if (curl_url_get(parsed.get(), CURLUPART_URL, &raw, 0) != CURLUE_OK) return "(an address that cannot be read)";
    const std::unique_ptr<char, TextDeleter> text(raw);
    return text.get();
}

void abortWhen(CURL* handle, const std::atomic<bool>& cancelled) {
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkCancelled);
    // The option takes a non-const pointer, but checkCancelled only reads the flag.
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancelled));
    // libcurl calls the progress callback only when NOPROGRESS is off.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

std::expected<HttpResponse, std::string> perform(const HttpRequest& request) {
    const Easy easy = makeEasy();
    if (!easy) return std::unexpected("cannot start a connection");
    CURL* handle = easy.get();
    List headers;
    for (const auto& line : request.headers)
        if (!append(headers, line)) return std::unexpected("out of memory");
    Collected collected;
    char problem[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, problem);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "kivora-services");
    if (!request.form.empty()) {
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.form.size()));
        // POSTFIELDS is not copied; request.form outlives the transfer.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.form.c_str());
    }

    const CURLcode result = curl_easy_perform(handle);
    // Tested first, because an overflow also surfaces as a write error whose text would hide the
    // cause.
    if (collected.overflow) return std::unexpected("the answer is too large");
    // The buffer starts zeroed, so an empty one means libcurl gave no detail.
    if (result != CURLE_OK) return std::unexpected(problem[0] ? std::string(problem) : curl_easy_strerror(result));
    HttpResponse response;
    // Statuses such as 404 or 500 count as a response, not as a failure.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(collected.body);
    return response;
}

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        // Names are encoded too, so a '&' or '=' inside a field cannot be mistaken for a
        // separator.
        out += http::urlEncode(name) + "=" + http::urlEncode(value);
    }
    return out;
}

}  // namespace kivora::services::curl
