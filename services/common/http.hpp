// Helpers shared by the route tables: JSON bodies, bearer tokens, error bodies.
#pragma once

#include <optional>
#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "common/api_error.hpp"

namespace kivora::services::http {

inline constexpr const char* kApiVersionHeader = "X-Supabase-Api-Version";
inline constexpr const char* kApiVersion = "2024-01-01";

void sendJson(httplib::Response& res, int status, const nlohmann::json& body);

// Auth error body: {code, message} for clients that announce the 2024-01-01 API, otherwise the
// older {code: status, error_code, msg}.
void sendAuthError(const httplib::Request& req, httplib::Response& res, const ApiError& error);

// Parses the body as a JSON object; on failure writes a 400 in the auth error shape and returns nullopt.
std::optional<nlohmann::json> jsonObjectBody(const httplib::Request& req, httplib::Response& res);

// The token of "Authorization: Bearer <token>", if present.
std::optional<std::string> bearerToken(const httplib::Request& req);

// Reads an optional string member; a member of another type is treated as absent.
std::string stringField(const nlohmann::json& object, const char* name);

// Percent-encodes a query or fragment value.
std::string urlEncode(const std::string& value);

}  // namespace kivora::services::http
