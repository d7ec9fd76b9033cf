#pragma once
// Which automatic copies to keep: the newest ten, the newest of each of the
// last seven calendar days, and the newest of each of the last eight calendar
// weeks (Monday to Sunday). Days and weeks are counted in UTC, like the names.

#include <vector>

#include "backup_names.hpp"

namespace kivora::backups {

inline constexpr int kNewestKept = 10;
inline constexpr int kDaysKept = 7;
inline constexpr int kWeeksKept = 8;

// The copies of `copies` (in any order) that are no longer kept at `now`.
std::vector<Instant> copiesToDelete(std::vector<Instant> copies, Instant now);

}  // namespace kivora::backups
