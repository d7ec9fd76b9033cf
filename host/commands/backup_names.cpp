/*
 * Converts between instants and the file names that carry them. One formatter serves copy names,
 * set-aside names and interface times, differing only in the separator and the text around the
 * stamp. Parsing checks length, digits and calendar date, then formats the result again and
 * compares, so that a name and its instant always correspond one to one.
 */
#include "backup_names.hpp"

#include <cstdio>

namespace kivora::backups {

namespace {

constexpr std::string_view kCopyPrefix = "kivora-data-";
constexpr std::string_view kCopySuffix = ".json";
constexpr std::size_t kStampLength = 24;  // 2026-12-15T16-27-32.123Z

// The stamp with `timeSeparator` between hours, minutes and seconds.
std::string stamp(Instant instant, char timeSeparator) {
    using namespace std::chrono;
    // floor rounds towards the past even before 1970, which keeps the time of day from going
    // negative.
    const auto day = floor<days>(instant);
    const year_month_day date{day};
    const hh_mm_ss time{instant - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02ld%c%02ld%c%02ldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<long>(time.hours().count()), timeSeparator, static_cast<long>(time.minutes().count()),
                  timeSeparator, static_cast<long>(time.seconds().count()));
    std::string result(text);
    char millis[8];
    std::snprintf(millis, sizeof millis, ".%03ld", static_cast<long>(time.subseconds().count()));
    // The milliseconds go in before the final Z: "16-27-32Z" becomes "16-27-32.123Z".
    result.insert(result.size() - 1, millis);
    return result;
}

bool isDigits(std::string_view text) {
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return !text.empty();
}

// Expects text that isDigits has accepted; the longest field has four digits, so the value cannot
// overflow.
int number(std::string_view digits) {
    int value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace

std::string copyName(Instant instant) {
    return std::string(kCopyPrefix) + stamp(instant, '-') + std::string(kCopySuffix);
}

std::optional<Instant> instantOfCopy(std::string_view name) {
    using namespace std::chrono;
    if (name.size() != kCopyPrefix.size() + kStampLength + kCopySuffix.size() || !name.starts_with(kCopyPrefix) ||
        !name.ends_with(kCopySuffix))
        return std::nullopt;
    const std::string_view s = name.substr(kCopyPrefix.size(), kStampLength);
    const auto field = [s](std::size_t at, std::size_t length) { return s.substr(at, length); };
    // Offset and length of year, month, day, hour, minute, second and milliseconds within the
    // stamp.
    for (auto [at, length] : {std::pair{0, 4}, {5, 2}, {8, 2}, {11, 2}, {14, 2}, {17, 2}, {20, 3}})
        if (!isDigits(field(at, length))) return std::nullopt;
    const year_month_day date{year{number(field(0, 4))}, month{static_cast<unsigned>(number(field(5, 2)))},
                              day{static_cast<unsigned>(number(field(8, 2)))}};
    // Rejects dates such as 30 February before they are converted to a day count.
    if (!date.ok()) return std::nullopt;
    // Out-of-range times roll over here: 2026-12-15T24-00-00.000Z becomes midnight on the 16th,
    // whose spelling differs from the name and is refused below.
    const Instant instant = sys_days{date} + hours{number(field(11, 2))} + minutes{number(field(14, 2))} +
                            seconds{number(field(17, 2))} + milliseconds{number(field(20, 3))};
    // Only the exact spelling copyName gives (separators, ranges such as hour 24 or second 60).
    if (copyName(instant) != name) return std::nullopt;
    return instant;
}

// The dot after "kivora-data" differs from the copies' hyphen, so instantOfCopy never takes a
// set-aside file for a copy.
std::string setAsideName(Instant instant) { return "kivora-data.corrupt-" + stamp(instant, '-') + ".json"; }

std::string isoTime(Instant instant) { return stamp(instant, ':'); }

}  // namespace kivora::backups
