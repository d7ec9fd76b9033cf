#pragma once
// The release manifest (latest.json) and the trusted comment that ties a signed
// executable to one version and one platform.
//
//   {"version": "0.9.8", "notes": "...", "pub_date": "2026-12-01T10:00:00Z",
//    "platforms": {"linux-x86_64": {"url": "https://...", "signature": "<base64 of the .minisig file>"}}}
//
// The trusted comment of every signature reads "kivora <version> <platform>".

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "outcome.hpp"

namespace kivora::updater {

inline constexpr std::string_view kPlatform = "linux-x86_64";

// A newer release offered for this platform.
struct ReleaseOffer {
    std::string version;  // as the manifest writes it
    std::string currentVersion;
    std::optional<std::string> date = {};   // pub_date
    std::optional<std::string> notes = {};  // shown as the release notes
    std::string url;
    std::string signature;
    nlohmann::json rawJson = {};  // the manifest as received

    // {version, currentVersion, date, body, rawJson}: what the interface is given.
    nlohmann::json record() const;
};

// The offer in `manifest` for `platform`; nullopt when the manifest's version is
// not newer than `currentVersion` or it has no entry for the platform. Fails
// when the manifest is malformed.
Outcome<std::optional<ReleaseOffer>> readManifest(std::string_view manifest, std::string_view platform,
                                                  std::string_view currentVersion);

std::string trustedCommentFor(std::string_view version, std::string_view platform);

// Accepts a verified trusted comment only when it names the offered version for
// `platform` and that version is newer than the running one.
Outcome<bool> checkTrustedComment(std::string_view comment, const ReleaseOffer& offer, std::string_view platform);

}  // namespace kivora::updater
