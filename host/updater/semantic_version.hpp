#pragma once
// Versions of the form MAJOR.MINOR.PATCH[-PRERELEASE][+BUILD], ordered by the
// semantic versioning rules: numbers compare as numbers ("0.9.10" > "0.9.7"), a
// pre-release comes before its release, build metadata is ignored.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivora::updater {

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;
    std::vector<std::string> prerelease;  // dot-separated identifiers; empty for a release

    // nullopt when `text` is not a semantic version (a leading "v" is accepted).
    static std::optional<SemanticVersion> parse(std::string_view text);

    std::strong_ordering operator<=>(const SemanticVersion& other) const;
    bool operator==(const SemanticVersion& other) const { return (*this <=> other) == 0; }
};

}  // namespace kivora::updater
