// The error every service operation can end with, and how each API family writes it.
#pragma once

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace kivora::services {

struct ApiError {
    int status = 500;
    std::string code;                                 // machine-readable, e.g. "invalid_credentials"
    std::string message;                              // shown to people, e.g. "Invalid login credentials"
    nlohmann::json extra = nlohmann::json::object();  // merged into the body (e.g. weak_password)

    static ApiError make(int status, std::string code, std::string message) {
        return ApiError{status, std::move(code), std::move(message), nlohmann::json::object()};
    }
};

}  // namespace kivora::services
