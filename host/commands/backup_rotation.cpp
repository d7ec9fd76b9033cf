#include "backup_rotation.hpp"

#include <algorithm>
#include <functional>
#include <set>

namespace kivora::backups {

namespace {

using Days = std::chrono::days;

long dayNumber(Instant instant) { return std::chrono::floor<Days>(instant).time_since_epoch().count(); }

// 1970-01-01 was a Thursday; shifting by three days makes weeks start on Monday.
long weekNumber(Instant instant) {
    const long day = dayNumber(instant) + 3;
    return day >= 0 ? day / 7 : (day - 6) / 7;
}

}  // namespace

std::vector<Instant> copiesToDelete(std::vector<Instant> copies, Instant now) {
    std::ranges::sort(copies, std::greater<>{});
    std::set<long> daysTaken;
    std::set<long> weeksTaken;
    const long today = dayNumber(now);
    const long thisWeek = weekNumber(now);
    std::vector<Instant> doomed;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        const Instant copy = copies[i];
        // Newest first, so the first copy seen in a day or week is that period's newest.
        const long day = dayNumber(copy);
        const long week = weekNumber(copy);
        bool keep = i < static_cast<std::size_t>(kNewestKept);
        if (day <= today && day > today - kDaysKept && daysTaken.insert(day).second) keep = true;
        if (week <= thisWeek && week > thisWeek - kWeeksKept && weeksTaken.insert(week).second) keep = true;
        if (!keep) doomed.push_back(copy);
    }
    return doomed;
}

}  // namespace kivora::backups
