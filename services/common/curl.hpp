// libcurl for the services' outgoing connections: owned handles and one time-limited HTTP exchange.
#pragma once

#include <atomic>
#include <chrono>
#include <expected>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <curl/curl.h>

namespace kivora::services::curl {

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using Easy = std::unique_ptr<CURL, EasyDeleter>;
using List = std::unique_ptr<curl_slist, ListDeleter>;

// A new easy handle, after libcurl's one-time global set-up; null when libcurl cannot make one.
Easy makeEasy();

// Appends one line to a list (headers, recipients), keeping ownership in `list`.
bool append(List& list, const std::string& line);

// True for plain-text addresses that never leave the machine: 127.0.0.1, [::1] and localhost.
bool isLoopbackHost(const std::string& url);

// The address with any "user:password@" removed, for the log.
std::string withoutCredentials(const std::string& url);

// Makes a transfer give up once `cancelled` becomes true (checked about once a second).
void abortWhen(CURL* handle, const std::atomic<bool>& cancelled);

struct HttpResponse {
    long status = 0;
    std::string body;
};

struct HttpRequest {
    std::string url;
    std::vector<std::string> headers;
    std::string form;  // non-empty: sent as a POST with application/x-www-form-urlencoded
    std::chrono::seconds timeout{15};
};

// One HTTP(S) exchange without following redirects; the answer's body is capped at 1 MiB.
// Fails with libcurl's description of the problem (which never repeats the request's headers).
std::expected<HttpResponse, std::string> perform(const HttpRequest& request);

// "a=1&b=x%20y" with every value percent-encoded.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace kivora::services::curl
