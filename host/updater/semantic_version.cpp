/*
 * Parses version text into three numbers and a list of pre-release identifiers, and orders the
 * results. parse cuts the text from the outside in: leading "v", build metadata, pre-release, then
 * the three numbers. It refuses whatever does not fit instead of repairing it. The comparison
 * relies on that strictness, since identifiers without leading zeros can be compared by length.
 */
#include "semantic_version.hpp"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace kivora::updater {

namespace {

// False for empty text, which all_of alone would accept.
bool allDigits(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// A numeric part: digits without a leading zero (except "0" itself).
std::optional<std::uint64_t> number(std::string_view text) {
    if (!allDigits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars reports values beyond 64 bits, so 18446744073709551616 is refused, not wrapped
    // around.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Gives at least one part and keeps empty ones: "1..2" becomes "1", "" and "2". The callers' own
// checks then reject the empty part.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

bool validIdentifier(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    });
}

// Pre-release identifiers: numeric ones compare as numbers and before alphanumeric ones.
std::strong_ordering compareIdentifier(const std::string& a, const std::string& b) {
    const bool aNumeric = allDigits(a), bNumeric = allDigits(b);
    if (aNumeric && bNumeric) {
        // Without leading zeros the longer number is the larger, so "9" comes before "10" and
        // numbers of any length compare without overflow. At equal length, text order is number
        // order.
        if (a.size() != b.size()) return a.size() <=> b.size();
        return a <=> b;
    }
    if (aNumeric != bNumeric) return aNumeric ? std::strong_ordering::less : std::strong_ordering::greater;
    return a <=> b;
}

}  // namespace

std::optional<SemanticVersion> SemanticVersion::parse(std::string_view text) {
    if (text.starts_with('v')) text.remove_prefix(1);
    // Build metadata goes first because it may itself contain a dash: in "1.0.0+a-b" the dash does
    // not start a pre-release.
    if (const auto plus = text.find('+'); plus != std::string_view::npos) {
        for (auto part : split(text.substr(plus + 1), '.'))
            if (!validIdentifier(part)) return std::nullopt;
        text = text.substr(0, plus);
    }
    std::string_view core = text;
    std::vector<std::string> prerelease;
    // Only the first dash separates; later ones belong to the identifier, so "1.0.0-rc-1" has the
    // single identifier "rc-1". A trailing dash leaves an empty identifier and is refused.
    if (const auto dash = text.find('-'); dash != std::string_view::npos) {
        core = text.substr(0, dash);
        for (auto part : split(text.substr(dash + 1), '.')) {
            if (!validIdentifier(part) || (allDigits(part) && part.size() > 1 && part.front() == '0'))
                return std::nullopt;
            // Copied into a string, because the result outlives the text that the parts point
            // into.
            prerelease.emplace_back(part);
        }
    }
    const auto parts = split(core, '.');
    if (parts.size() != 3) return std::nullopt;
    const auto major = number(parts[0]), minor = number(parts[1]), patch = number(parts[2]);
    if (!major || !minor || !patch) return std::nullopt;
    return SemanticVersion{*major, *minor, *patch, std::move(prerelease)};
}

std::strong_ordering SemanticVersion::operator<=>(const SemanticVersion& other) const {
    if (auto order = std::tie(major, minor, patch) <=> std::tie(other.major, other.minor, other.patch); order != 0)
        return order;
    // A release is newer than any of its pre-releases.
    if (prerelease.empty() != other.prerelease.empty())
        return prerelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
    // The first differing identifier decides. If all the shared ones are equal, the longer list is
    // newer: 1.0.0-rc comes before 1.0.0-rc.1.
    const size_t common = std::min(prerelease.size(), other.prerelease.size());
    for (size_t i = 0; i < common; ++i)
        if (auto order = compareIdentifier(prerelease[i], other.prerelease[i]); order != 0) return order;
    return prerelease.size() <=> other.prerelease.size();
}

}  // namespace kivora::updater
