/*
 * Merges the environment and the services' file into one ModelSettings, a non-empty variable
 * winning over the file's member. A member that is missing or of the wrong type counts as absent.
 * The address is completed on the way, so later code can post to `url` as it stands.
 */
#include "backend/model/model_settings.hpp"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace kivora::services {

using nlohmann::json;

std::string chatCompletionsUrl(std::string_view address) {
    std::string url(address);
    while (url.ends_with('/')) url.pop_back();
    // An empty address has to stay empty: enabled() tests for that, and "/v1/chat/completions"
    // alone would switch the model on.
    if (url.empty() || url.ends_with("/chat/completions")) return url;
    if (url.ends_with("/v1")) return url + "/chat/completions";
    return url + "/v1/chat/completions";
}

ModelSettings modelSettings(const json& servicesFile, const Environment& environment) {
    const auto variable = [&](const char* name) -> std::optional<std::string> {
        auto value = environment(name);
        return value && !value->empty() ? value : std::nullopt;
    };
    json file = json::object();
    if (servicesFile.is_object()) {
        if (const auto it = servicesFile.find("model"); it != servicesFile.end() && it->is_object()) file = *it;
    }
    const auto text = [&](const char* name, const char* member) {
        if (auto value = variable(name)) return *value;
        const auto it = file.find(member);
        return it != file.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    ModelSettings settings;
    settings.url = chatCompletionsUrl(text("KIVORA_MODEL_URL", "url"));
    settings.model = text("KIVORA_MODEL_NAME", "name");
    settings.key = text("KIVORA_MODEL_KEY", "key");

    long seconds = 0;
    // A variable that is set hides the file's value even if it does not parse: "90s" gives 90,
    // while "abc" leaves 0 and so the default.
    if (const auto value = variable("KIVORA_MODEL_TIMEOUT")) {
        std::from_chars(value->data(), value->data() + value->size(), seconds);
    } else if (const auto it = file.find("timeoutSeconds"); it != file.end() && it->is_number_integer()) {
        seconds = it->get<long>();
    }
    // Zero and negative values keep the default of 60 seconds; 900 is cut to 600.
    if (seconds > 0) settings.timeout = std::chrono::seconds(std::min(seconds, 600L));
    return settings;
}

}  // namespace kivora::services
