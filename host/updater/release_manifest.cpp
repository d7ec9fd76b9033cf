/*
 * Decides whether a manifest offers an update and whether a signature's trusted comment agrees
 * with that offer. readManifest parses the JSON, compares versions and picks the platform's entry
 * into a ReleaseOffer. checkTrustedComment later holds the signed words against the same offer.
 * The two are separate because the manifest itself is not signed: its version counts as a claim
 * until the comment confirms it, and the comment must have been verified before it is passed in.
 */
#include "release_manifest.hpp"

#include <sstream>
#include <vector>

#include "semantic_version.hpp"

namespace kivora::updater {

namespace {

constexpr std::string_view kProduct = "kivora";

// A value of another type counts as absent, so a null "pub_date" simply means no date, while a
// numeric "version" makes readManifest fail.
std::optional<std::string> optionalString(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// False when either side does not parse, so an unreadable version never counts as an update.
bool newer(std::string_view offered, std::string_view running) {
    const auto a = SemanticVersion::parse(offered), b = SemanticVersion::parse(running);
    return a && b && *a > *b;
}

}  // namespace

nlohmann::json ReleaseOffer::record() const {
    // A missing date or note is written as null, so the keys are present either way. The url and
    // signature appear only inside rawJson.
    return {{"version", version},
            {"currentVersion", currentVersion},
            {"date", date ? nlohmann::json(*date) : nlohmann::json(nullptr)},
            {"body", notes ? nlohmann::json(*notes) : nlohmann::json(nullptr)},
            {"rawJson", rawJson}};
}

Outcome<std::optional<ReleaseOffer>> readManifest(std::string_view text, std::string_view platform,
                                                  std::string_view currentVersion) {
    // With exceptions turned off, bad JSON gives a discarded value, which the object test below
    // catches as well.
    const auto manifest = nlohmann::json::parse(text, nullptr, false);
    if (!manifest.is_object()) return Failure("The update manifest is not a JSON object.");
    const auto version = optionalString(manifest, "version");
    if (!version || !SemanticVersion::parse(*version))
        return Failure("The update manifest has no valid version.");
    if (!SemanticVersion::parse(currentVersion)) return Failure("The running version is not a valid version.");
    // Comes before the platforms are looked at: a manifest that is not newer means "no update"
    // even if the rest of it is malformed.
    if (!newer(*version, currentVersion)) return std::optional<ReleaseOffer>();

    const auto platforms = manifest.find("platforms");
    if (platforms == manifest.end() || !platforms->is_object())
        return Failure("The update manifest lists no platforms.");
    const auto entry = platforms->find(std::string(platform));
    // A release may leave out a platform, which is no error. An entry that exists but is
    // incomplete is one.
    if (entry == platforms->end()) return std::optional<ReleaseOffer>();
    if (!entry->is_object()) return Failure("The update manifest's entry for this platform is not an object.");
    const auto url = optionalString(*entry, "url");
    const auto signature = optionalString(*entry, "signature");
    if (!url || url->empty() || !signature || signature->empty())
        return Failure("The update manifest's entry for this platform has no url or signature.");

    return std::optional<ReleaseOffer>(ReleaseOffer{.version = *version,
                                                    .currentVersion = std::string(currentVersion),
                                                    .date = optionalString(manifest, "pub_date"),
                                                    .notes = optionalString(manifest, "notes"),
                                                    .url = *url,
                                                    .signature = *signature,
                                                    .rawJson = manifest});
}

// The counterpart of checkTrustedComment, which splits on whitespace: a space inside either
// argument would make the result unacceptable there.
std::string trustedCommentFor(std::string_view version, std::string_view platform) {
    return std::string(kProduct) + " " + std::string(version) + " " + std::string(platform);
}

Outcome<bool> checkTrustedComment(std::string_view comment, const ReleaseOffer& offer, std::string_view platform) {
    std::istringstream words{std::string(comment)};
    std::vector<std::string> parts;
    // Any run of whitespace separates words, and exactly three are required, so extra text after
    // the platform is refused.
    for (std::string word; words >> word;) parts.push_back(word);
    if (parts.size() != 3 || parts[0] != kProduct || !SemanticVersion::parse(parts[1]))
        return Failure("The update's signature does not name a Kivora version and platform.");
    if (parts[2] != platform) return Failure("The update was signed for " + parts[2] + ", not for " + std::string(platform) + ".");
    // Compares parsed versions, not text: "v0.9.8" matches "0.9.8", and build metadata makes no
    // difference. A comment signed for 0.9.7 under an offer of 0.9.8 stops here.
    if (SemanticVersion::parse(parts[1]) != SemanticVersion::parse(offer.version))
        return Failure("The update was signed as version " + parts[1] + ", but offered as " + offer.version + ".");
    // Repeats readManifest's test on the signed version, so the result does not depend on how the
    // offer was built.
    if (!newer(parts[1], offer.currentVersion))
        return Failure("The signed version " + parts[1] + " is not newer than the running version " +
                       offer.currentVersion + ".");
    return true;
}

}  // namespace kivora::updater
