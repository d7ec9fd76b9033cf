// Google sign-in and SMTP settings from kivora-services.conf and the environment.
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "account/smtp_mailer.hpp"
#include "external_config.hpp"
#include "temp_folder.hpp"

using namespace kivora::services;
using test_support::TempFolder;

namespace {

class ExternalConfigTest : public ::testing::Test {
protected:
    void writeFile(const std::string& text, std::filesystem::perms perms = std::filesystem::perms::owner_read |
                                                                           std::filesystem::perms::owner_write) {
        const auto file = folder_.path() / kExternalConfigFile;
        std::ofstream(file) << text;
        std::filesystem::permissions(file, perms);
    }

    // Applies the configuration to fresh options whose own onMail counts its calls.
    std::string apply() {
        options_ = Options{};
        options_.dataDir = folder_.path();
        options_.onMail = [this](const OutboxMessage&) { ++notified_; };
        const auto notes = applyExternalConfig(options_, [this](const std::string& name) -> std::optional<std::string> {
            const auto it = env_.find(name);
            return it == env_.end() ? std::nullopt : std::optional(it->second);
        });
        std::string joined;
        for (const auto& note : notes) joined += note + "\n";
        return joined;
    }

    TempFolder folder_{"kivora-config"};
    std::map<std::string, std::string> env_;
    Options options_;
    int notified_ = 0;
};

TEST_F(ExternalConfigTest, NothingConfiguredKeepsTheOfflineDefault) {
    EXPECT_EQ(apply(), "");
    EXPECT_TRUE(options_.oauthProviders.empty());
    options_.onMail(OutboxMessage{});
    EXPECT_EQ(notified_, 1);
}

TEST_F(ExternalConfigTest, TheEnvironmentWinsOverTheFile) {
    writeFile(
        "# Google desktop client\n"
        "KIVORA_GOOGLE_CLIENT_ID = file-client\n"
        "KIVORA_GOOGLE_CLIENT_SECRET=\"file secret\"\n"
        "\n"
        "KIVORA_GOOGLE_AUTH_URL='http://127.0.0.1:9/auth'\n");
    env_ = {{"KIVORA_GOOGLE_CLIENT_ID", "env-client"}};
    const std::string notes = apply();

    ASSERT_EQ(options_.oauthProviders.size(), 1u);
    const auto& google = *options_.oauthProviders.front();
    EXPECT_EQ(google.name(), "google");
    const std::string consent =
        google.authorizationUrl("the-state", "openid email profile extra", "http://127.0.0.1:5/auth/v1/callback");
    EXPECT_TRUE(consent.starts_with("http://127.0.0.1:9/auth?client_id=env-client&")) << consent;
    for (const char* part :
         {"redirect_uri=http%3A%2F%2F127.0.0.1%3A5%2Fauth%2Fv1%2Fcallback", "response_type=code",
          "scope=openid%20email%20profile%20extra&", "state=the-state", "code_challenge_method=S256"})
        EXPECT_NE(consent.find(part), std::string::npos) << part << " in " << consent;
    EXPECT_EQ(consent.find("secret"), std::string::npos);
    EXPECT_NE(notes.find("Google sign-in is on for client env-client"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("file secret"), std::string::npos) << notes;

    // A variable set empty turns off what the file turns on.
    env_ = {{"KIVORA_GOOGLE_CLIENT_ID", ""}, {"KIVORA_GOOGLE_CLIENT_SECRET", ""}, {"KIVORA_GOOGLE_AUTH_URL", ""}};
    EXPECT_EQ(apply(), "");
    EXPECT_TRUE(options_.oauthProviders.empty());
}

TEST_F(ExternalConfigTest, RefusesSettingsThatCannotWorkOrWouldSendSecretsInClear) {
    const std::string secret = "pa55-word";
    const std::vector<std::pair<std::map<std::string, std::string>, std::string>> cases = {
        {{{"KIVORA_GOOGLE_CLIENT_SECRET", secret}}, "Google sign-in is off: no client id"},
        {{{"KIVORA_GOOGLE_CLIENT_ID", "id"},
          {"KIVORA_GOOGLE_CLIENT_SECRET", secret},
          {"KIVORA_GOOGLE_TOKEN_URL", "http://oauth.example/token"}},
         "Google sign-in is off: the address http://oauth.example/token is neither https nor on this machine"},
        {{{"KIVORA_SMTP_URL", "http://mail.example"}, {"KIVORA_SMTP_FROM", "a@kivora.test"}},
         "e-mail delivery is off: KIVORA_SMTP_URL must start with smtp:// or smtps://"},
        {{{"KIVORA_SMTP_URL", "smtps://mail.example"},
          {"KIVORA_SMTP_FROM", "Kivora"},
          {"KIVORA_SMTP_PASSWORD", secret}},
         "e-mail delivery is off: KIVORA_SMTP_FROM must be an e-mail address"},
        {{{"KIVORA_SMTP_URL", "smtps://mail.example"},
          {"KIVORA_SMTP_FROM", "a@kivora.test"},
          {"KIVORA_SMTP_TIMEOUT", "soon"}},
         "e-mail delivery is off: KIVORA_SMTP_TIMEOUT must be a positive number of seconds"},
    };
    for (const auto& [variables, expected] : cases) {
        env_ = variables;
        const std::string notes = apply();
        EXPECT_NE(notes.find(expected), std::string::npos) << notes;
        EXPECT_EQ(notes.find(secret), std::string::npos) << notes;
        EXPECT_TRUE(options_.oauthProviders.empty()) << expected;
        options_.onMail(OutboxMessage{});
        EXPECT_EQ(notified_, 1) << "the outbox notifier is kept as it was: " << expected;
        notified_ = 0;
    }
}

TEST_F(ExternalConfigTest, NotesFileProblemsByLineWithoutTheirValues) {
    writeFile(
        "KIVORA_SMTP_PASSWORD=hunter2\n"
        "KIVORA_SMTP_PASS=hunter3\n"
        "just some words\n",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::others_read);
    const std::string notes = apply();
    EXPECT_NE(notes.find("kivora-services.conf line 2: unknown setting KIVORA_SMTP_PASS is ignored"), std::string::npos)
        << notes;
    EXPECT_NE(notes.find("kivora-services.conf line 3 is not NAME=value"), std::string::npos) << notes;
    EXPECT_NE(notes.find("other users may read it; restrict it with chmod 600"), std::string::npos) << notes;
    EXPECT_EQ(notes.find("hunter"), std::string::npos) << notes;
}

TEST_F(ExternalConfigTest, SmtpDeliveryGoesBesideTheOutboxNotifier) {
    // A closed port on this machine: the delivery fails at once, in the background.
    env_ = {{"KIVORA_SMTP_URL", "smtps://kivora:pa55@127.0.0.1:1"},
            {"KIVORA_SMTP_FROM", "Kivora <no-reply@kivora.test>"},
            {"KIVORA_SMTP_TIMEOUT", "1"}};
    const std::string notes = apply();
    EXPECT_EQ(notes, "e-mail is sent through smtps://127.0.0.1:1/ from Kivora <no-reply@kivora.test>\n");
    options_.onMail(OutboxMessage{
        .recipient = "a@b.example", .subject = "s", .body = "b", .kind = "", .secret = "", .file = "x.txt"});
    EXPECT_EQ(notified_, 1);
}

TEST(SmtpMessage, KeepsHeadersOnTheirLinesAndEndsLinesWithCrlf) {
    const SmtpSettings settings{
        .url = "smtp://127.0.0.1:25", .user = "", .password = "", .from = "Kivora <k@kivora.test>"};
    const OutboxMessage message{.recipient = "ada@example.test",
                                .subject = "Hello\r\nBcc: eve@example.test",
                                .body = "Line one\nLine two",
                                .kind = "signup-code",
                                .secret = "",
                                .file = {}};
    const std::string text = smtpMessage(settings, message, 1'715'083'200'000);  // 2024-05-07 12:00 UTC
    EXPECT_NE(text.find("Date: Tue, 07 May 2024 12:00:00 +0000\r\n"), std::string::npos) << text;
    EXPECT_NE(
        text.find("From: Kivora <k@kivora.test>\r\nTo: ada@example.test\r\nSubject: Hello  Bcc: eve@example.test\r\n"),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("@kivora.test>\r\n"), std::string::npos) << "Message-ID in the sender's domain: " << text;
    EXPECT_TRUE(text.ends_with("\r\n\r\nLine one\r\nLine two\r\n")) << text;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_EQ(text[at - 1], '\r') << "bare line feed at " << at;
}

}  // namespace
