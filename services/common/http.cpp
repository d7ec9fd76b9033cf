/*
 * Turns requests into checked values and results into JSON responses for the route handlers. The
 * error path runs from jsonObjectBody through sendAuthError to sendJson, so such errors share one
 * writer. The functions keep no state between calls.
 */
#include "common/http.hpp"

#include "common/bounded_json.hpp"

namespace kivora::services::http {

using nlohmann::json;

void sendJson(httplib::Response& res, int status, const json& body) {
    res.status = status;
    // Invalid UTF-8 in a string is replaced instead of making dump throw, so a response still goes
    // out.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void sendAuthError(const httplib::Request& req, httplib::Response& res, const ApiError& error) {
    json body;
    if (req.has_header(kApiVersionHeader)) {
        body = {{"code", error.code}, {"message", error.message}};
    } else {
        body = {{"code", error.status}, {"error_code", error.code}, {"msg", error.message}};
    }
    // Merged last, so an extra member replaces a standard one of the same name.
    for (const auto& [key, value] : error.extra.items()) body[key] = value;
    sendJson(res, error.status, body);
}

// After nullopt the response is already written, and the caller should just return.
std::optional<json> jsonObjectBody(const httplib::Request& req, httplib::Response& res) {
    json body = parseBoundedJson(req.body);
    if (body.is_discarded() || !body.is_object()) {
        sendAuthError(req, res,
                      ApiError::make(400, "bad_json", "Could not parse request body as JSON: expected a JSON object"));
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> bearerToken(const httplib::Request& req) {
    const std::string header = req.get_header_value("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    // The prefix has 7 characters: "Bearer " alone gives nullopt, "Bearer x" gives "x". A missing
    // header reads as empty and ends here too.
    if (header.size() <= prefix.size()) return std::nullopt;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The scheme name matches in any letter case.
        if (std::tolower(static_cast<unsigned char>(header[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return std::nullopt;
    }
    return header.substr(prefix.size());
}

// A missing member and an empty string look the same to the caller.
std::string stringField(const json& object, const char* name) {
    const auto it = object.find(name);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string urlEncode(const std::string& value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Works on unsigned bytes, so that c >> 4 stays within 0 to 15. A space (0x20) gives digits 2
    // and 0, "%20"; a multi-byte UTF-8 character becomes one escape per byte.
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

}  // namespace kivora::services::http
