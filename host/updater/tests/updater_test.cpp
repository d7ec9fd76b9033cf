/*
 * Exercises the updater from manifest to replaced executable against a loopback server, and the
 * address rule, environment settings and staged files on their own. In the fixture tests a release
 * is published, `check` turns the manifest into an offer, and `downloadAndInstall` on the same
 * `Updater` acts on that offer. Where an update is refused, the tests also look at the folder: the
 * old build must be intact, with no staged file beside it.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "release_manifest.hpp"
#include "signing_key.hpp"
#include "staged_executable.hpp"
#include "temp_folder.hpp"
#include "update_server.hpp"
#include "updater.hpp"

using namespace kivora::updater;
using kivora::updater::testing::SigningKey;
using kivora::updater::testing::UpdateServer;

namespace fs = std::filesystem;

namespace {

constexpr const char* kOldBuild = "#!/bin/sh\necho old build\n";

// An installed Kivora 0.9.7 in a folder of its own, and a release server.
class UpdaterTest : public ::testing::Test {
public:
    TempFolder folder;
    fs::path executable = folder.path() / "kivora";
    SigningKey key;
    UpdateServer server;
    // 25 bytes of script and 300 KiB of padding, 307225 bytes in total: more than the 100 KiB
    // limit of the oversize cases and more than the server sends in one write.
    std::string newBuild = "#!/bin/sh\necho new build\n" + std::string(300 << 10, '#');

    void SetUp() override {
        std::ofstream(executable) << kOldBuild;
        fs::permissions(executable, fs::perms::owner_all);
    }

    // Returns a new value at each call, so a test can spoil its own copy without affecting the
    // next one.
    UpdaterSettings settings() const {
        return {.manifestUrl = server.url("/latest.json"),
                .publicKey = key.publicKeyBase64(),
                .currentVersion = "0.9.7",
                .platform = std::string(kPlatform),
                .executable = executable};
    }

    // Publishes `body` as version `version`, signed with `comment` (by default the right one).
    void publish(const std::string& version, const std::string& body, const std::string& signature,
                 const std::string& url = "") {
        // The file is stored as "kivora" even when `url` points elsewhere, and the signature is
        // passed on unchecked, so a test can combine a body, signature and address that do not
        // belong together.
        server.setFile("kivora", {.body = body});
        server.setManifest(nlohmann::json{{"version", version},
                                          {"notes", "Faster reviews"},
                                          {"pub_date", "2026-12-01T10:00:00Z"},
                                          {"platforms",
                                           {{"linux-x86_64",
                                             {{"url", url.empty() ? server.url("/files/kivora") : url},
                                              {"signature", signature}}}}}}
                               .dump());
    }
    void publishSigned(const std::string& version) {
        publish(version, newBuild, key.sign(newBuild, trustedCommentFor(version, kPlatform)));
    }

    // The old executable is still in place and nothing was left beside it.
    void expectUntouched() {
        EXPECT_EQ(fileText(executable), kOldBuild);
        // The executable is the single entry expected; a staged file left behind would make it
        // two.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    }
};

TEST_F(UpdaterTest, InstallsASignedNewerBuildWithProgress) {
    // Newer than 0.9.7 only when the parts are compared as numbers: as text, "0.9.10" sorts before
    // "0.9.7".
    publishSigned("0.9.10");
    Updater updater(settings());
    const auto offer = updater.check();
    // Two layers: the outcome says whether the check worked, the optional inside it whether there
    // is an offer. The message asks for the error only when the check failed.
    ASSERT_TRUE(offer && *offer) << (offer ? "no offer" : offer.error());
    EXPECT_EQ((*offer)->version, "0.9.10");

    std::optional<std::uint64_t> announced;
    std::uint64_t received = 0;
    int finished = 0;
    const DownloadProgress progress{.started = [&](std::optional<std::uint64_t> length) { announced = length; },
                                    .received = [&](std::uint64_t chunk) { received += chunk; },
                                    .finished = [&] { ++finished; }};
    const auto installed = updater.downloadAndInstall(progress);
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(announced, newBuild.size());
    EXPECT_EQ(received, newBuild.size());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(fileText(executable), newBuild);
    // The download goes into a new file that takes the old one's place, so the execute permission
    // has to be set again and is not inherited from the old build.
    EXPECT_TRUE((fs::status(executable).permissions() & fs::perms::owner_exec) != fs::perms::none);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST_F(UpdaterTest, InstallsTheLegacySignatureFormAndADownloadOfUnknownLength) {
    // The last argument turns prehashing off, so the signature covers the build itself instead of
    // its hash.
    publish("0.9.8", newBuild, key.sign(newBuild, "kivora 0.9.8 linux-x86_64", false));
    // Replaces the file `publish` has just stored under this name with one sent in chunks, without
    // a Content-Length.
    server.setFile("kivora", {.body = newBuild, .announceLength = false});
    Updater updater(settings());
    // `value_or` treats a failed check like a missing offer; either one ends the test here.
    ASSERT_TRUE(updater.check().value_or(std::nullopt));
    // Starts with a value, so that finding it empty afterwards proves `started` was called and
    // reported no length.
    std::optional<std::uint64_t> announced = 1;
    // `received` and `finished` are left unset, so the updater has to cope with missing callbacks.
    const auto installed = updater.downloadAndInstall({.started = [&](auto length) { announced = length; }});
    ASSERT_TRUE(installed) << installed.error();
    EXPECT_EQ(announced, std::nullopt);
    EXPECT_EQ(fileText(executable), newBuild);
}

TEST_F(UpdaterTest, NoNewerVersionIsNoOffer) {
    // The same version and an older one. Both are properly signed, so the version is the sole
    // reason for not offering them.
    for (const char* version : {"0.9.7", "0.9.6"}) {
        publishSigned(version);
        Updater updater(settings());
        const auto offer = updater.check();
        ASSERT_TRUE(offer) << offer.error();
        EXPECT_FALSE(*offer) << version;
        const auto installed = updater.downloadAndInstall({});
        ASSERT_FALSE(installed);
        EXPECT_EQ(installed.error(), "There is no update to install.");
    }
    expectUntouched();
}

// The release is signed correctly and newer, so the refusal comes from the configured key alone.
// It is reported as an error, not as "no offer", which would look like being up to date.
TEST_F(UpdaterTest, WithoutAValidKeyNothingIsOfferedOrInstalled) {
    publishSigned("0.9.8");
    // This `key` hides the fixture's signing key inside the loop; the release was signed before
    // it.
    for (const std::string key : {"", "bm90IGEga2V5"}) {
        auto configured = settings();
        configured.publicKey = key;
        Updater updater(configured);
        const auto offer = updater.check();
        ASSERT_FALSE(offer);
        EXPECT_EQ(offer.error(), "No valid public key is configured for updates.");
        EXPECT_FALSE(updater.downloadAndInstall({}));
    }
    expectUntouched();
}

// Every way an offer can be wrong ends in an error with the old executable in place.
TEST_F(UpdaterTest, RefusedOffersLeaveTheOldExecutableUntouched) {
    struct Case {
        const char* name;
        // The lambdas capture nothing and get the fixture as an argument, so a case can change
        // what is published, the settings, or both.
        std::function<void(UpdaterTest&, UpdaterSettings&)> arrange;
        const char* message;  // the error's beginning
    };
    const Case cases[] = {
        {"bad signature",
         [](UpdaterTest& t, UpdaterSettings&) {
             // The right key and comment, but the signature was made over other bytes than those
             // served.
             t.publish("0.9.8", t.newBuild, t.key.sign("another build", "kivora 0.9.8 linux-x86_64"));
         },
         "The update's signature is not valid."},
        {"another key",
         [](UpdaterTest& t, UpdaterSettings&) {
             // A fresh key also has its own random id, so the mismatch can be named as a different
             // key; one from `impostor` would carry the expected id.
             t.publish("0.9.8", t.newBuild, SigningKey().sign(t.newBuild, "kivora 0.9.8 linux-x86_64"));
         },
         "The update was signed with a different key."},
        {"signed for another platform",
         [](UpdaterTest& t, UpdaterSettings&) {
             // The signature matches the build; only the signed comment gives the wrong platform
             // away.
             t.publish("0.9.8", t.newBuild, t.key.sign(t.newBuild, "kivora 0.9.8 windows-x86_64"));
         },
         "The update was signed for windows-x86_64"},
        {"an old build offered as a new version",
         [](UpdaterTest& t, UpdaterSettings&) {
             // 9.9.9 passes the check as newer than 0.9.7. The manifest's version is not signed,
             // but the comment is, and it still says 0.9.6.
             t.publish("9.9.9", t.newBuild, t.key.sign(t.newBuild, "kivora 0.9.6 linux-x86_64"));
         },
         "The update was signed as version 0.9.6, but offered as 9.9.9."},
        {"oversize",
         [](UpdaterTest& t, UpdaterSettings& s) {
             t.publishSigned("0.9.8");
             // 102400 bytes allowed against an announced length of 307225.
             s.downloadLimits.maxBytes = 100 << 10;
         },
         "The download is larger than the allowed"},
        {"oversize without a length",
         [](UpdaterTest& t, UpdaterSettings& s) {
             t.publishSigned("0.9.8");
             // Without a length there is nothing to compare beforehand, so the limit has to act on
             // the bytes as they arrive.
             t.server.setFile("kivora", {.body = t.newBuild, .announceLength = false});
             s.downloadLimits.maxBytes = 100 << 10;
         },
         "The download is larger than the allowed"},
        {"stalled",
         [](UpdaterTest& t, UpdaterSettings& s) {
             t.publishSigned("0.9.8");
             // The server sends 10 bytes and then holds the connection for up to 30 seconds, so
             // the client's own limit of 100 bytes per second over one second has to end the
             // download first.
             t.server.setFile("kivora", {.body = t.newBuild, .stallAfter = 10});
             s.downloadLimits.stallBytesPerSecond = 100;
             s.downloadLimits.stallTime = std::chrono::seconds(1);
         },
         "The download stalled"},
        {"not https",
         [](UpdaterTest& t, UpdaterSettings&) {
             // The manifest itself still comes from loopback and is accepted; the download address
             // inside it is what gets refused.
             t.publish("0.9.8", t.newBuild, t.key.sign(t.newBuild, "kivora 0.9.8 linux-x86_64"),
                       "http://updates.example.test/kivora");
         },
         "Updates are only downloaded over https."},
        {"missing file",
         [](UpdaterTest& t, UpdaterSettings&) {
             // The build is stored under another name, so this address answers 404.
             t.publish("0.9.8", t.newBuild, t.key.sign(t.newBuild, "kivora 0.9.8 linux-x86_64"),
                       t.server.url("/files/gone"));
         },
         "The download failed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto configured = settings();
        // Runs before the updater is built, because it may change the settings the updater is
        // given.
        c.arrange(*this, configured);
        Updater updater(configured);
        const auto offer = updater.check();
        // The check has to succeed in all these cases, which places the refusal in the install
        // step.
        ASSERT_TRUE(offer && *offer) << (offer ? "no offer" : offer.error());
        const auto installed = updater.downloadAndInstall({});
        ASSERT_FALSE(installed);
        // Compares the beginning only, as some messages go on with details such as the size limit.
        EXPECT_TRUE(installed.error().starts_with(c.message)) << installed.error();
        // The cases share one folder, so checking after each shows which of them left something
        // behind.
        expectUntouched();
    }
}

TEST(DownloadAddress, HttpsOnlyExceptForThisMachine) {
    for (const char* allowed : {"https://updates.example.test/k", "http://127.0.0.1:8080/k", "http://127.1.2.3/k",
                                "http://localhost:9/k", "http://[::1]:9/k"})
        EXPECT_EQ(refusedAddress(allowed), std::nullopt) << allowed;
    for (const char* refused : {"http://updates.example.test/k", "http://127.0.0.1.example.test/k",
                                "ftp://updates.example.test/k", "http://10.0.0.1/k"})
        EXPECT_EQ(refusedAddress(refused), "Updates are only downloaded over https.") << refused;
    // Neither names a host to download from; the test asks for some refusal and leaves its wording
    // open.
    for (const char* invalid : {"not an address", "file:///tmp/kivora"})
        EXPECT_NE(refusedAddress(invalid), std::nullopt) << invalid;
}

TEST_F(UpdaterTest, TheManifestMustComeOverHttps) {
    auto configured = settings();
    configured.manifestUrl = "http://updates.example.test/latest.json";
    const auto offer = Updater(configured).check();
    ASSERT_FALSE(offer);
    EXPECT_EQ(offer.error(), "Updates are only downloaded over https.");
}

TEST(UpdaterSettings, TheEnvironmentOverridesTheBuild) {
    UpdaterSettings built;
    built.manifestUrl = "https://kivora.app/updates/latest.json";
    built.publicKey = "built-in";
    const std::map<std::string, std::string> variables{
        {"KIVORA_UPDATE_MANIFEST_URL", "http://127.0.0.1:9/latest.json"},
        {"KIVORA_UPDATER_PUBKEY", "from-test"},
        {"KIVORA_UPDATER_MAX_BYTES", "4096"},
        {"KIVORA_UPDATER_STALL_BYTES_PER_SECOND", "10"},
        {"KIVORA_UPDATER_STALL_SECONDS", "2"}};
    // Stands in for the process environment, so the test neither depends on real variables nor
    // changes them.
    const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
        const auto found = variables.find(name);
        return found == variables.end() ? std::nullopt : std::optional(found->second);
    };
    const auto settings = withEnvironment(built, lookup);
    EXPECT_EQ(settings.manifestUrl, "http://127.0.0.1:9/latest.json");
    EXPECT_EQ(settings.publicKey, "from-test");
    EXPECT_EQ(settings.downloadLimits.maxBytes, 4096u);
    EXPECT_EQ(settings.downloadLimits.stallBytesPerSecond, 10);
    EXPECT_EQ(settings.downloadLimits.stallTime, std::chrono::seconds(2));

    // Unset, empty or nonsense values leave the build's.
    const auto unchanged = withEnvironment(built, [](const std::string& name) -> std::optional<std::string> {
        // An empty address, a negative size and a zero stall time are each ignored, and the checks
        // below find the build's own values.
        if (name == "KIVORA_UPDATE_MANIFEST_URL") return "";
        if (name == "KIVORA_UPDATER_MAX_BYTES") return "-1";
        if (name == "KIVORA_UPDATER_STALL_SECONDS") return "0";
        return std::nullopt;
    });
    EXPECT_EQ(unchanged.manifestUrl, built.manifestUrl);
    EXPECT_EQ(unchanged.publicKey, "built-in");
    EXPECT_EQ(unchanged.downloadLimits.maxBytes, DownloadLimits{}.maxBytes);
    // `StagedExecutable::removeAbandoned` reasons from this 30-second default when it takes a
    // long-unchanged file for abandoned; a longer default has to stay well below its one-hour
    // quiet time.
    EXPECT_EQ(unchanged.downloadLimits.stallTime, std::chrono::seconds(30));
}

// What creating the staged file beside `executable` reports, tried as an
// unprivileged user (root may write anywhere).
std::string stagingOutcome(const fs::path& executable) {
    if (::getuid() != 0) {
        auto staged = StagedExecutable::create(executable);
        return staged ? "created" : staged.error();
    }
    // Giving up root cannot be undone, so a forked child does it and sends the result back through
    // this pipe, while the test process keeps its rights.
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // The group goes first, because after `setuid` the process may no longer change it. On
        // failure nothing is written, and the empty message fails the caller's expectations.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        auto staged = StagedExecutable::create(executable);
        const std::string message = staged ? "created" : staged.error();
        [[maybe_unused]] auto written = ::write(pipeFds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string message;
    char buffer[512];
    // Reads until end of file, which comes only once the write end is closed in both processes;
    // that is why the parent closes its copy first.
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    return message;
}

// An installation in a folder the user cannot write (a system package) cannot
// be replaced; the message says where to update instead.
TEST(StagedExecutable, AFolderThatIsNotWritableSendsToThePackageManager) {
    TempFolder folder;
    const fs::path executable = folder.path() / "kivora";
    std::ofstream(executable) << kOldBuild;
    // The file stays writable for its owner and readable for others, so the folder's permissions
    // are what stands in the way: creating and renaming files needs write access to the folder.
    fs::permissions(executable, fs::perms::all & ~fs::perms::group_write & ~fs::perms::others_write);
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(folder.path(), readOnly);
    const std::string message = stagingOutcome(executable);
    // Restored before the checks, so that the folder can be changed and cleaned up again even when
    // one of them fails.
    fs::permissions(folder.path(), fs::perms::owner_all);
    EXPECT_NE(message.find("is not writable"), std::string::npos) << message;
    EXPECT_NE(message.find("package manager"), std::string::npos) << message;
    EXPECT_EQ(fileText(executable), kOldBuild);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A download killed part way leaves its staged file behind; the next start
// removes it once it has been left alone, and nothing else beside the executable.
TEST(StagedExecutable, FilesLeftByAKilledDownloadAreRemovedOnceQuiet) {
    TempFolder folder;
    const fs::path executable = folder.path() / "kivora";
    std::ofstream(executable) << kOldBuild;
    // Uses the file clock, whose epoch may differ from the system clock's, so the times can be
    // handed to `last_write_time` directly.
    const auto hoursAgo = [](int hours) { return fs::file_time_type::clock::now() - std::chrono::hours(hours); };
    // The default quiet time is one hour, so two hours counts as abandoned and zero as still in
    // use. Only the first entry has both a matching name and a sufficient age.
    const std::map<std::string, fs::file_time_type> files{
        {".kivora.update-a1B2c3", hoursAgo(2)},   // abandoned
        {".kivora.update-d4E5f6", hoursAgo(0)},   // another instance is downloading into it
        {".kivora.update-notmine", hoursAgo(2)},  // not a name this program makes
        {".other.update-a1B2c3", hoursAgo(2)},
        {"notes.txt", hoursAgo(2)},
    };
    for (const auto& [name, written] : files) {
        std::ofstream(folder.path() / name) << "partial";
        // Set after the temporary stream has closed, as the write would otherwise renew the time.
        fs::last_write_time(folder.path() / name, written);
    }
    // The name has the form of a staged file, but it is a link to the folder itself and is
    // expected to stay.
    fs::create_directory_symlink(folder.path(), folder.path() / ".kivora.update-link01");

    StagedExecutable::removeAbandoned(executable);

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path())) left.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before comparing; those with a
    // leading dot come before the letters.
    std::ranges::sort(left);
    EXPECT_EQ(left, (std::vector<std::string>{".kivora.update-d4E5f6", ".kivora.update-link01", ".kivora.update-notmine",
                                              ".other.update-a1B2c3", "kivora", "notes.txt"}));
}

}  // namespace
