#pragma once
// Names of the automatic copies of the data file. The name carries the UTC
// instant the copy was taken, to the millisecond, so that names read as dates
// and sort by time: "kivora-data-2026-12-15T16-27-32.123Z.json". Colons are
// avoided so that the names are valid on every file system.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace kivora::backups {

using Instant = std::chrono::sys_time<std::chrono::milliseconds>;

inline constexpr std::string_view kFolderName = "backups";

// The copy's file name for `instant`.
std::string copyName(Instant instant);

// The instant a copy's name carries; nullopt for any name that copyName would
// not have produced (other files, altered names, paths).
std::optional<Instant> instantOfCopy(std::string_view name);

// The name under which an unreadable data file is kept aside.
std::string setAsideName(Instant instant);

// ISO 8601 UTC with milliseconds, for the interface: "2026-12-15T16:27:32.123Z".
std::string isoTime(Instant instant);

}  // namespace kivora::backups
