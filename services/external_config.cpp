/*
 * Turns settings from the configuration file and the environment into changes to Options: an extra
 * sign-in provider and a wrapped onMail callback. applyExternalConfig merges both sources into one
 * map, then hands it to the Google step and the SMTP step, which do not depend on each other. A
 * refused setup leaves Options as it was and adds a line to the shared notes, so a bad setting
 * turns a link off without stopping the program.
 */
#include "external_config.hpp"

#include <sys/stat.h>

#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string_view>

#include "account/google_provider.hpp"
#include "account/smtp_mailer.hpp"
#include "common/curl.hpp"

namespace kivora::services {

namespace {

// A name missing here is reported as unknown in the file and never looked up in the environment,
// so a new setting must be added to this list first.
constexpr std::array kKnownNames = {
    "KIVORA_GOOGLE_CLIENT_ID", "KIVORA_GOOGLE_CLIENT_SECRET", "KIVORA_GOOGLE_AUTH_URL",
    "KIVORA_GOOGLE_TOKEN_URL", "KIVORA_GOOGLE_USERINFO_URL",  "KIVORA_SMTP_URL",
    "KIVORA_SMTP_USER",        "KIVORA_SMTP_PASSWORD",        "KIVORA_SMTP_FROM",
    "KIVORA_SMTP_TIMEOUT",
};
constexpr std::array kSecretNames = {"KIVORA_GOOGLE_CLIENT_SECRET", "KIVORA_SMTP_PASSWORD"};

bool known(const std::string& name) {
    return std::find(kKnownNames.begin(), kKnownNames.end(), std::string_view(name)) != kKnownNames.end();
}

std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r");
    return std::string(text.substr(first, last - first + 1));
}

// Runs after trim, so quotes are the way to keep leading or trailing spaces. A lone quote or a
// mismatched pair stays as it is.
std::string unquote(std::string value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

using Values = std::map<std::string, std::string>;

// NAME=value lines; blank lines and lines starting with # are skipped. Problems are noted by line
// number and name only, never with the value.
Values readFile(const std::filesystem::path& file, std::vector<std::string>& notes) {
    Values values;
    std::ifstream in(file);
    if (!in) return values;
    const std::string shown = file.filename().string();
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        const std::string text = trim(line);
        if (text.empty() || text.front() == '#') continue;
        // Splits at the first equals sign, so a value may contain more of them: NAME=a=b gives
        // a=b.
        const auto equals = text.find('=');
        const std::string name = equals == std::string::npos ? "" : trim(std::string_view(text).substr(0, equals));
        if (name.empty()) {
            notes.push_back(shown + " line " + std::to_string(number) + " is not NAME=value; it is ignored");
        } else if (!known(name)) {
            notes.push_back(shown + " line " + std::to_string(number) + ": unknown setting " + name + " is ignored");
        } else {
            values[name] = unquote(trim(std::string_view(text).substr(equals + 1)));
        }
    }

    struct stat info {};
    const bool holdsSecret =
        std::any_of(kSecretNames.begin(), kSecretNames.end(), [&](const char* name) { return values.contains(name); });
    // The mask covers the group and other bits: mode 0640 leaves 040 and is noted, 0600 leaves 0.
    // The values are used either way.
    if (holdsSecret && ::stat(file.c_str(), &info) == 0 && (info.st_mode & 077) != 0)
        notes.push_back(shown + " holds a secret but other users may read it; restrict it with chmod 600");
    return values;
}

Values readValues(const std::filesystem::path& dataDir, const Environment& environment,
                  std::vector<std::string>& notes) {
    Values values = dataDir.empty() ? Values{} : readFile(dataDir / kExternalConfigFile, notes);
    // The environment is read second so that it overwrites the file; an empty string returned by
    // the lookup replaces the file's value too.
    for (const char* name : kKnownNames)
        if (auto value = environment(name)) values[name] = *value;
    return values;
}

std::string valueOf(const Values& values, const char* name) {
    const auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

void configureGoogle(Options& options, const Values& values, std::vector<std::string>& notes) {
    OpenIdSettings settings;
    settings.clientId = valueOf(values, "KIVORA_GOOGLE_CLIENT_ID");
    settings.clientSecret = valueOf(values, "KIVORA_GOOGLE_CLIENT_SECRET");
    for (auto [name, target] : {std::pair{"KIVORA_GOOGLE_AUTH_URL", &settings.authUrl},
                                std::pair{"KIVORA_GOOGLE_TOKEN_URL", &settings.tokenUrl},
                                std::pair{"KIVORA_GOOGLE_USERINFO_URL", &settings.userinfoUrl}}) {
        if (const std::string value = valueOf(values, name); !value.empty()) *target = value;
    }
    // With no non-empty Google setting the step ends silently; a partial setup, such as a client
    // id alone, goes on to the check so that any problem is logged.
    const bool anyGiven = std::any_of(values.begin(), values.end(), [](const auto& entry) {
        return entry.first.starts_with("KIVORA_GOOGLE_") && !entry.second.empty();
    });
    if (!anyGiven) return;
    if (const auto problem = GoogleProvider::problem(settings)) {
        notes.push_back("Google sign-in is off: " + *problem);
        return;
    }
    options.oauthProviders.push_back(std::make_shared<GoogleProvider>(settings));
    notes.push_back("Google sign-in is on for client " + settings.clientId + " at " + settings.authUrl);
}

void configureSmtp(Options& options, const Values& values, std::vector<std::string>& notes) {
    SmtpSettings settings{.url = valueOf(values, "KIVORA_SMTP_URL"),
                          .user = valueOf(values, "KIVORA_SMTP_USER"),
                          .password = valueOf(values, "KIVORA_SMTP_PASSWORD"),
                          .from = valueOf(values, "KIVORA_SMTP_FROM"),
                          .timeout = SmtpSettings{}.timeout};
    // The URL alone decides whether SMTP is wanted; without it the other SMTP settings are ignored
    // with no note.
    if (settings.url.empty()) return;
    if (const std::string timeout = valueOf(values, "KIVORA_SMTP_TIMEOUT"); !timeout.empty()) {
        long long seconds = 0;
        const auto [end, error] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), seconds);
        // The whole text must be a number: 30 gives 30 seconds, while 30s or an overflowing value
        // gives 0, which SmtpSettings::problem then judges.
        settings.timeout =
            std::chrono::seconds(error == std::errc() && end == timeout.data() + timeout.size() ? seconds : 0);
    }
    if (const auto problem = SmtpSettings::problem(settings)) {
        notes.push_back("e-mail delivery is off: " + *problem);
        return;
    }
    notes.push_back("e-mail is sent through " + curl::withoutCredentials(settings.url) + " from " + settings.from);
    auto mailer = std::make_shared<SmtpMailer>(std::move(settings));
    // The earlier callback moves into the new one only after the last early return, so a refused
    // setup keeps it in place. The shared pointer keeps the mailer alive as long as the callback.
    options.onMail = [mailer, notify = std::move(options.onMail)](const OutboxMessage& message) {
        mailer->deliver(message);
        if (notify) notify(message);
    };
}

}  // namespace

std::vector<std::string> applyExternalConfig(Options& options, const Environment& environment) {
    std::vector<std::string> notes;
    const Values values = readValues(options.dataDir, environment, notes);
    configureGoogle(options, values, notes);
    configureSmtp(options, values, notes);
    return notes;
}

}  // namespace kivora::services
