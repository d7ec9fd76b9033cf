/*
 * Checks version ordering, minisign parsing and verification, the trusted comment rules and
 * manifest reading by calling the updater's functions directly, with no network. Most signatures
 * come from SigningKey objects in the process; one test runs the minisign tool in a temporary
 * folder and is skipped where the tool is missing. Many refusals are compared by their full
 * message, so rewording an error means changing the expectation here as well. Several expectations
 * pair the literal linux-x86_64 with kPlatform and hold only where the two are equal.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "minisign.hpp"
#include "release_manifest.hpp"
#include "semantic_version.hpp"
#include "signing_key.hpp"
#include "temp_folder.hpp"

using namespace kivora::updater;
using kivora::updater::testing::SigningKey;

namespace {

TEST(SemanticVersion, OrdersAsSemanticVersions) {
    // Compared as text, 0.9.10 would sort before 0.9.7 because '1' is less than '7', and 1.0.0-10
    // before 1.0.0-2. The other prerelease pairs pin that a prerelease precedes its release, that
    // a numeric identifier ranks below a word, and that a longer list of identifiers ranks above
    // its own prefix.
    const std::pair<const char*, const char*> olderThanNewer[] = {
        {"0.9.7", "0.9.10"},       {"0.9.9", "0.10.0"},          {"0.9.7", "1.0.0"},
        {"1.0.0-rc.1", "1.0.0"},   {"1.0.0-alpha", "1.0.0-beta"}, {"1.0.0-2", "1.0.0-10"},
        {"1.0.0-9", "1.0.0-alpha"}, {"1.0.0-alpha", "1.0.0-alpha.1"},
    };
    for (const auto& [older, newer] : olderThanNewer) {
        const auto a = SemanticVersion::parse(older), b = SemanticVersion::parse(newer);
        // An assertion rather than an expectation, since the next lines dereference both results.
        ASSERT_TRUE(a && b) << older << " " << newer;
        EXPECT_LT(*a, *b) << older << " < " << newer;
        EXPECT_GT(*b, *a) << newer << " > " << older;
    }
    // A leading v and the build metadata after + take no part in equality.
    EXPECT_EQ(SemanticVersion::parse("v0.9.8"), SemanticVersion::parse("0.9.8"));
    EXPECT_EQ(SemanticVersion::parse("0.9.8+build.5"), SemanticVersion::parse("0.9.8"));
    // Covers a missing and an extra number, leading zeros in the core and in a numeric prerelease
    // identifier, a letter as a number, an empty prerelease, a trailing space and a leading minus
    // sign.
    for (const char* invalid : {"", "0.9", "0.9.7.1", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-01", "9.9.9 ", "-1.0.0"})
        EXPECT_FALSE(SemanticVersion::parse(invalid)) << '"' << invalid << '"';
}

TEST(Minisign, VerifiesBothSignatureFormsAndTheTrustedComment) {
    const SigningKey key;
    const auto publicKey = parsePublicKey(key.publicKeyBase64());
    ASSERT_TRUE(publicKey) << publicKey.error();
    // In minisign the prehashed form signs a BLAKE2b hash of the file, while the legacy form signs
    // the file's own bytes. Both must parse with the right flag and then verify.
    for (const bool prehashed : {true, false}) {
        const auto signature = parseSignature(key.sign("new build", "kivora 0.9.8 linux-x86_64", prehashed));
        ASSERT_TRUE(signature) << signature.error();
        EXPECT_EQ(signature->prehashed, prehashed);
        // Success yields the trusted comment itself, so one comparison covers both the
        // verification and the text it returns.
        EXPECT_EQ(verifyMessage("new build", *signature, *publicKey).value_or("failed"), "kivora 0.9.8 linux-x86_64");
        EXPECT_FALSE(verifyMessage("new build!", *signature, *publicKey)) << "a changed file";

        // Only the comment changes here, so the signature over the message still matches. The
        // refusal has to come from the second signature, which covers the comment.
        auto edited = *signature;
        edited.trustedComment = "kivora 9.9.9 linux-x86_64";
        const auto forged = verifyMessage("new build", edited, *publicKey);
        ASSERT_FALSE(forged);
        EXPECT_EQ(forged.error(), "The update's trusted comment does not match its signature.");
    }
}

TEST(Minisign, RefusesSignaturesOfAnotherKey) {
    const SigningKey key;
    const auto publicKey = parsePublicKey(key.publicKeyBase64()).value();
    // A default SigningKey is a different key from the one above, and the mismatch gets its own
    // message, apart from that of a bad signature.
    const auto byOther = verifyMessage("x", parseSignature(SigningKey().sign("x", "c")).value(), publicKey);
    ASSERT_FALSE(byOther);
    EXPECT_EQ(byOther.error(), "The update was signed with a different key.");
    // Claiming the right key id does not help without the secret key.
    const auto byImpostor = verifyMessage("x", parseSignature(key.impostor().sign("x", "c")).value(), publicKey);
    ASSERT_FALSE(byImpostor);
    // The impostor gets past the comparison of key ids, so this message comes from the signature
    // check itself.
    EXPECT_EQ(byImpostor.error(), "The update's signature is not valid.");
}

TEST(Minisign, RefusesKeysAndSignaturesThatAreNotMinisign) {
    const SigningKey key;
    // The third entry is a signature where a key belongs. The last has the two-line layout of a
    // key file, but its four base64 characters, one of them padding, hold just two bytes.
    for (const std::string& invalid : std::vector<std::string>{
             "", "not base64 at all", key.sign("x", "c"), kivora::updater::testing::base64("untrusted comment: k\nRWQ=\n")})
        EXPECT_FALSE(parsePublicKey(invalid)) << invalid;
    // A public key is refused where a signature belongs, as is a text that ends after its first
    // comment line.
    for (const std::string& invalid : std::vector<std::string>{
             "", key.publicKeyBase64(), kivora::updater::testing::base64("untrusted comment: s\n")})
        EXPECT_FALSE(parseSignature(invalid)) << invalid;
}

// The files the minisign tool writes, as the release script makes them.
TEST(Minisign, ReadsWhatTheMinisignToolWrites) {
    if (std::system("minisign -v >/dev/null 2>&1") != 0) GTEST_SKIP() << "the minisign tool is not installed";
    TempFolder folder;
    const auto at = [&](const char* name) { return (folder.path() / name).string(); };
    // The -W option creates the secret key without a password; otherwise the tool would prompt and
    // the test would wait for input.
    ASSERT_EQ(std::system(("minisign -G -W -p " + at("key.pub") + " -s " + at("key.sec") + " >/dev/null").c_str()), 0);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the tool reads the file.
    std::ofstream(at("kivora")) << "a new build";
    // The parsers take base64 of the whole key or signature file, so the tool's output is encoded
    // once more before it is passed on.
    const auto publicKey = parsePublicKey(kivora::updater::testing::base64(fileText(at("key.pub"))));
    ASSERT_TRUE(publicKey) << publicKey.error();
    // The option -l asks the tool for the legacy form. The empty string leaves it out, and *legacy
    // == '\0' below then expects the prehashed form.
    for (const char* legacy : {"", "-l "}) {
        const std::string sign = std::string("minisign -S ") + legacy + "-s " + at("key.sec") + " -m " + at("kivora") +
                                 " -t 'kivora 0.9.8 linux-x86_64' >/dev/null";
        ASSERT_EQ(std::system(sign.c_str()), 0);
        const auto signature = parseSignature(kivora::updater::testing::base64(fileText(at("kivora") + ".minisig")));
        ASSERT_TRUE(signature) << signature.error();
        EXPECT_EQ(signature->prehashed, *legacy == '\0');
        const auto comment = verifyFile(at("kivora"), *signature, *publicKey);
        EXPECT_EQ(comment.value_or(comment.error()), "kivora 0.9.8 linux-x86_64");
    }
}

// The running version is fixed at 0.9.7, so a test picks only the offered version, which must be
// higher to be accepted.
ReleaseOffer offerOf(const std::string& version) {
    return ReleaseOffer{.version = version, .currentVersion = "0.9.7", .url = "u", .signature = "s"};
}

TEST(TrustedComment, MustNameTheOfferedNewerVersionForThisPlatform) {
    EXPECT_EQ(trustedCommentFor("0.9.8", kPlatform), "kivora 0.9.8 linux-x86_64");
    EXPECT_TRUE(checkTrustedComment("kivora 0.9.8 linux-x86_64", offerOf("0.9.8"), kPlatform));
    // The offered v0.9.8 matches the signed 0.9.8, so the two are compared as versions and not as
    // text.
    EXPECT_TRUE(checkTrustedComment("kivora 0.9.8 linux-x86_64", offerOf("v0.9.8"), kPlatform));
    // All four are checked against an offer of 9.9.9. The Windows row differs in both version and
    // platform, and its expected message shows that the platform is judged first.
    const std::pair<const char*, const char*> refused[] = {
        {"kivora 0.9.6 linux-x86_64", "The update was signed as version 0.9.6, but offered as 9.9.9."},
        {"kivora 0.9.8 windows-x86_64", "The update was signed for windows-x86_64, not for linux-x86_64."},
        {"timestamp:1700000000 file:kivora", "The update's signature does not name a Kivora version and platform."},
        {"other 9.9.9 linux-x86_64", "The update's signature does not name a Kivora version and platform."},
    };
    for (const auto& [comment, message] : refused) {
        const auto checked = checkTrustedComment(comment, offerOf("9.9.9"), kPlatform);
        ASSERT_FALSE(checked) << comment;
        EXPECT_EQ(checked.error(), message);
    }
    // A signed old build re-offered under its own version is no newer.
    const auto old = checkTrustedComment("kivora 0.9.7 linux-x86_64", offerOf("0.9.7"), kPlatform);
    ASSERT_FALSE(old);
    EXPECT_EQ(old.error(), "The signed version 0.9.7 is not newer than the running version 0.9.7.");
}

TEST(ReleaseManifest, OffersOnlyANewerVersionForThisPlatform) {
    // Builds a manifest with a single platform entry, so naming another platform leaves this one
    // without a download.
    const auto manifest = [](const std::string& version, const std::string& platform) {
        return nlohmann::json{{"version", version},
                              {"notes", "Faster reviews"},
                              {"pub_date", "2026-12-01T10:00:00Z"},
                              {"platforms", {{platform, {{"url", "https://example.test/k"}, {"signature", "sig"}}}}}}
            .dump();
    };
    const auto offered = readManifest(manifest("0.9.10", "linux-x86_64"), kPlatform, "0.9.7");
    // The outer result says whether the manifest could be read, the inner one whether it holds an
    // offer; both are needed before the record is taken.
    ASSERT_TRUE(offered && *offered);
    const auto record = (*offered)->record();
    EXPECT_EQ(record["version"], "0.9.10");
    EXPECT_EQ(record["currentVersion"], "0.9.7");
    EXPECT_EQ(record["date"], "2026-12-01T10:00:00Z");
    EXPECT_EQ(record["body"], "Faster reviews");
    EXPECT_EQ(record["rawJson"]["platforms"]["linux-x86_64"]["url"], "https://example.test/k");

    // An equal version, an older one and a newer one for another platform are ordinary answers:
    // reading succeeds and the offer is empty.
    for (const auto& [version, platform] : {std::pair{"0.9.7", "linux-x86_64"}, {"0.9.6", "linux-x86_64"},
                                           {"0.9.8", "windows-x86_64"}}) {
        const auto none = readManifest(manifest(version, platform), kPlatform, "0.9.7");
        ASSERT_TRUE(none) << none.error();
        EXPECT_FALSE(*none) << version << " " << platform;
    }
    // These fail outright instead of giving an empty offer. A newer version with no platforms at
    // all is an error, unlike the platform list above that merely lacks this platform, and so is
    // an entry without a signature.
    for (const char* malformed : {"", "[]", R"({"version": "soon"})", R"({"version": "1.0.0"})",
                                  R"({"version": "1.0.0", "platforms": {"linux-x86_64": {"url": "https://x"}}})"})
        EXPECT_FALSE(readManifest(malformed, kPlatform, "0.9.7")) << malformed;
}

}  // namespace
