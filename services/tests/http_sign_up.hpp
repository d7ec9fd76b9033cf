// Signs a new user up over the account service's HTTP interface and confirms the
// address with the code the service mailed, as the interface would.
#pragma once

#include <string>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "services.hpp"

namespace kivora::services::test_support {

// `mail` is the message the server's onMail callback last stored; it is read after
// the sign-up has sent the code. Returns the verify reply (the session).
inline nlohmann::json signUpOverHttp(httplib::Client& http, const std::string& publishableKey,
                                     const std::string& email, const OutboxMessage& mail) {
    const httplib::Headers keyed = {{"apikey", publishableKey}};
    http.Post("/auth/v1/signup", keyed, nlohmann::json{{"email", email}, {"password", "long enough"}}.dump(),
              "application/json");
    const auto verified =
        http.Post("/auth/v1/verify", keyed,
                  nlohmann::json{{"email", email}, {"token", mail.secret}, {"type", "signup"}}.dump(),
                  "application/json");
    return verified ? nlohmann::json::parse(verified->body, nullptr, false) : nlohmann::json();
}

}  // namespace kivora::services::test_support
