// Where the optional language model is: an OpenAI-compatible chat-completions endpoint.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "common/environment.hpp"

namespace kivora::services {

struct ModelSettings {
    std::string url;    // the chat-completions address; empty: no model, the offline generator makes the cards
    std::string model;  // the model name sent with each request
    std::string key;    // sent as a bearer token; never shown to the interface or written to a log
    std::chrono::seconds timeout{60};

    bool enabled() const { return !url.empty(); }
};

// The "model" object of the services' file (a variable set empty counts as unset) ({"url", "name", "key",
// "timeoutSeconds"}), each member overridden by KIVORA_MODEL_URL, KIVORA_MODEL_NAME, KIVORA_MODEL_KEY and
// KIVORA_MODEL_TIMEOUT.
ModelSettings modelSettings(const nlohmann::json& servicesFile, const Environment& environment);

// "http://host:8080" and "http://host:8080/v1" become "http://host:8080/v1/chat/completions"; an address that
// already ends in "/chat/completions" stays as it is.
std::string chatCompletionsUrl(std::string_view address);

}  // namespace kivora::services
