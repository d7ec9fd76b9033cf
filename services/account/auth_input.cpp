/*
 * Normalises and checks what users and clients send when signing in: email addresses, passwords
 * and PKCE code challenges. The functions hold no state between calls and report a problem through
 * their return value.
 */
#include "account/auth_input.hpp"

#include <algorithm>
#include <regex>

#include <nlohmann/json.hpp>

#include "common/crypto.hpp"

namespace kivora::services {

namespace {

constexpr std::size_t kMinPasswordLength = 6;
constexpr std::size_t kMaxPasswordLength = 72;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string normaliseEmail(std::string email) { return lowerCase(std::move(email)); }

bool validEmail(const std::string& email) {
    static const std::regex pattern(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
    // Control characters (NUL, escape, DEL ...) never belong in an address; the pattern's \s misses most of them.
    const bool controls = std::ranges::any_of(email, [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    // The cheap tests come first, so the regular expression never runs on more than 255 bytes.
    return email.size() <= 255 && !controls && std::regex_match(email, pattern);
}

// Both limits are inclusive: sizes 6 and 72 pass, 5 and 73 do not. Only the short case carries a
// list of reasons.
std::optional<ApiError> passwordProblem(const std::string& password) {
    if (password.size() < kMinPasswordLength) {
        ApiError error = ApiError::make(422, "weak_password", "Password should be at least 6 characters.");
        error.extra["weak_password"] = {{"reasons", nlohmann::json::array({"length"})}};
        return error;
    }
    if (password.size() > kMaxPasswordLength)
        return ApiError::make(422, "validation_failed", "Password cannot be longer than 72 characters");
    return std::nullopt;
}

std::optional<std::string> normaliseChallengeMethod(const std::string& method) {
    const std::string lower = lowerCase(method);
    if (lower == "s256" || lower == "plain") return lower;
    return std::nullopt;
}

bool challengeMatches(const std::string& challenge, const std::string& method, const std::string& verifier) {
    const std::string lower = lowerCase(method);
    // The verifier is hashed and encoded before the comparison, whereas the plain method compares
    // it directly. An unknown method never matches.
    if (lower == "s256") return crypto::constantTimeEqual(crypto::base64UrlEncode(crypto::sha256(verifier)), challenge);
    if (lower == "plain") return crypto::constantTimeEqual(verifier, challenge);
    return false;
}

}  // namespace kivora::services
