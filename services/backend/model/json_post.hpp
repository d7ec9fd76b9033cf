// One HTTP POST of a JSON body, with a time limit, through libcurl.
#pragma once

#include <chrono>
#include <expected>
#include <string>

namespace kivora::services {

struct PostAnswer {
    long status;
    std::string body;
};

struct PostFailure {
    enum class Kind { TimedOut, Unreachable, Failed } kind;
    std::string detail;  // libcurl's description; holds no request header
};

// Posts `body` to `url` ("http" or "https" only, redirects not followed, so the key goes nowhere else), with
// "Authorization: Bearer `bearer`" when `bearer` is not empty. Answers larger than `answerLimit` bytes fail.
std::expected<PostAnswer, PostFailure> postJson(const std::string& url, const std::string& body,
                                                const std::string& bearer, std::chrono::milliseconds timeout,
                                                std::size_t answerLimit);

}  // namespace kivora::services
