/*
 * Keeps dated copies of the data file in a folder, lists them and puts one back. Saves and the
 * start-up check post work to a background queue, while listing, restoring and setting aside run
 * on the calling thread; folderMutex_ serialises both sides. The names on disk are the record of
 * which copies exist, and summaries_ only caches what reading them revealed. lastCopyMs_ is atomic
 * so that a save can decide whether a copy is due without waiting for the mutex. Methods ending in
 * Locked expect the caller to hold that mutex, which is not recursive.
 */
#include "backup_keeper.hpp"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <limits>

#include "backup_rotation.hpp"
#include "data_file_service.hpp"
#include "file_bytes.hpp"
#include "staged_file.hpp"

namespace kivora::backups {
namespace fs = std::filesystem;

namespace {

// Must be tested before any subtraction: taking the smallest int64 from a present-day time would
// overflow.
constexpr std::int64_t kNoCopy = std::numeric_limits<std::int64_t>::min();
// Two copies in one millisecond get neighbouring names rather than failing.
constexpr int kNameAttempts = 50;

std::int64_t epochMs(Instant instant) { return instant.time_since_epoch().count(); }

// lstat does not follow symbolic links, so a link that bears a copy's name is not counted as a
// copy.
bool isRegularFile(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The copies in `folder` by name, oldest first.
std::vector<std::pair<std::string, Instant>> copiesIn(const fs::path& folder) {
    std::vector<std::pair<std::string, Instant>> copies;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        std::string name = entry.path().filename().string();
        auto instant = instantOfCopy(name);
        if (instant && isRegularFile(entry.path())) copies.emplace_back(std::move(name), *instant);
    }
    // Callers take back() as the newest copy, so this order matters to them.
    std::ranges::sort(copies, {}, &std::pair<std::string, Instant>::second);
    return copies;
}

}  // namespace

Instant BackupKeeper::systemNow() {
    return std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

BackupKeeper::BackupKeeper(fs::path dataDir, Clock clock)
    : dataDir_(std::move(dataDir)), folder_(dataDir_ / kFolderName), clock_(std::move(clock)), lastCopyMs_(kNoCopy) {
    // Copies and counts read whole documents, at start too: the copying thread
    // yields the processor to the window and the page, which are starting then.
    background_.post([] { ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10); });
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    removeStagedLeftovers(folder_);
    const auto copies = copiesIn(folder_);
    // Starting from the newest name on disk lets the thirty minutes run on across restarts.
    if (!copies.empty()) lastCopyMs_ = epochMs(copies.back().second);
}

void BackupKeeper::backUpAtStart() {
    background_.post([this] {
        // Two layers are tested: the read may have failed, or it may have succeeded and found no
        // file. Neither leaves anything to copy.
        auto text = datafile::readData(dataDir_);
        if (text && *text) copyNow(**text);
        // Counting the copies of earlier runs now keeps the first listing quick.
        list();
    });
}

// With the newest copy at 12:00, a save at 12:29 returns without copying; one at 12:30 moves
// lastCopyMs_ to 12:30 and posts a copy. If two saves race, the exchange succeeds for one of them
// and the other returns.
void BackupKeeper::afterSave(std::string_view document) {
    const std::int64_t now = epochMs(clock_());
    std::int64_t last = lastCopyMs_.load();
    const auto interval = std::chrono::milliseconds(kCopyInterval).count();
    // A newest copy dated in the future (the clock was set back) does not hold copies up.
    const bool due = last == kNoCopy || now - last >= interval || now < last;
    // Reserve the slot, so the saves that follow within the interval do not copy too.
    if (!due || !lastCopyMs_.compare_exchange_strong(last, now)) return;
    // The task owns its text, because the caller's view may be gone by the time it runs.
    background_.post([this, copy = std::string(document)] { copyNow(copy); });
}

// Posts a marker behind the earlier tasks and waits for it to run. Calling this from a background
// task would block forever, since the single worker would be waiting for itself.
void BackupKeeper::finishPending() {
    std::promise<void> done;
    background_.post([&done] { done.set_value(); });
    done.get_future().wait();
}

std::optional<std::string> BackupKeeper::copyNow(std::string_view document) {
    std::lock_guard lock(folderMutex_);
    return copyLocked(document);
}

std::optional<fs::path> BackupKeeper::newestCopyLocked() {
    const auto copies = copiesIn(folder_);
    if (copies.empty()) return std::nullopt;
    return folder_ / copies.back().first;
}

std::optional<std::string> BackupKeeper::copyLocked(std::string_view document) {
    const auto summary = summarizeDocument(document);
    if (!summary) return std::nullopt;
    if (auto newest = newestCopyLocked()) {
        auto bytes = readFileBytes(*newest);
        // A newest copy that cannot be read does not count as equal, so a new one is still
        // written.
        if (bytes && *bytes == document) return std::nullopt;
    }
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    Instant instant = clock_();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, instant += std::chrono::milliseconds(1)) {
        std::string name = copyName(instant);
        // A failed creation moves on to the next millisecond, so the names tried run from the
        // current instant to 49 ms after it.
        if (!createFile(folder_ / name, document, 0600)) continue;
        summaries_[name] = BackupEntry{name, instant, document.size(), summary};
        // Replaces the slot afterSave reserved with the instant the name really carries.
        lastCopyMs_ = epochMs(instant);
        pruneLocked();
        return name;
    }
    return std::nullopt;
}

// The rotation rule returns instants only. Turning them back into names is exact, because copiesIn
// accepts just the names that copyName itself would spell.
void BackupKeeper::pruneLocked() {
    const auto copies = copiesIn(folder_);
    std::vector<Instant> instants;
    for (const auto& copy : copies) instants.push_back(copy.second);
    for (Instant doomed : copiesToDelete(std::move(instants), clock_())) {
        const std::string name = copyName(doomed);
        ::unlink((folder_ / name).c_str());
        summaries_.erase(name);
    }
    syncFolder(folder_);
}

std::vector<BackupEntry> BackupKeeper::list() {
    std::lock_guard lock(folderMutex_);
    std::vector<BackupEntry> entries;
    std::map<std::string, BackupEntry, std::less<>> seen;
    for (const auto& [name, instant] : copiesIn(folder_)) {
        const fs::path path = folder_ / name;
        std::error_code error;
        const auto size = fs::file_size(path, error);
        if (error) continue;
        // Copies never change once written; one read per copy and run is enough.
        auto cached = summaries_.find(name);
        // A differing size means the file was altered from outside, so its cached counts are
        // dropped and it is read again.
        if (cached == summaries_.end() || cached->second.size != size) {
            auto bytes = readFileBytes(path);
            if (!bytes) continue;
            cached = summaries_.insert_or_assign(name, BackupEntry{name, instant, size, summarizeDocument(*bytes)}).first;
        }
        seen.emplace(name, cached->second);
        entries.push_back(cached->second);
    }
    // Swapping in the map built from this pass forgets copies that have vanished from the folder.
    summaries_ = std::move(seen);
    std::ranges::reverse(entries);
    return entries;
}

Outcome<DocumentSummary> BackupKeeper::restore(std::string_view name) {
    // Accepting only names that copyName can produce also excludes path separators, so the joined
    // path stays inside folder_.
    const auto instant = instantOfCopy(name);
    if (!instant) return Failure("there is no backup called " + std::string(name));
    std::lock_guard lock(folderMutex_);
    const fs::path copy = folder_ / std::string(name);
    if (!isRegularFile(copy)) return Failure("there is no backup called " + std::string(name));
    // The bytes must be in memory before the current document is copied below: that copy prunes
    // the folder and may delete the very file being restored.
    auto bytes = readFileBytes(copy);
    if (!bytes) return Failure("the backup could not be read: " + bytes.error());
    const auto summary = summarizeDocument(*bytes);
    if (!summary) return Failure(std::string("the backup does not hold a readable document"));

    // Keep what the data file holds now before replacing it.
    auto current = datafile::readData(dataDir_);
    // An unreadable or undecipherable data file is moved aside whole. A missing one takes neither
    // branch, as there is nothing to keep.
    if (!current || (*current && !summarizeDocument(**current))) {
        auto aside = setAsideLocked();
        if (!aside) return Failure(aside.error());
    } else if (*current) {
        copyLocked(**current);
    }
    if (!datafile::writeData(dataDir_, *bytes)) return Failure(std::string("the data file could not be written"));
    return *summary;
}

Outcome<std::string> BackupKeeper::setAsideDataFile() {
    std::lock_guard lock(folderMutex_);
    auto current = datafile::readData(dataDir_);
    if (current && !*current) return Failure(std::string("there is no data file"));
    // A read error passes both tests, so a file that exists but cannot be read is set aside too.
    if (current && summarizeDocument(**current)) return Failure(std::string("the data file holds a readable document"));
    return setAsideLocked();
}

Outcome<std::string> BackupKeeper::setAsideLocked() {
    const fs::path dataFile = dataDir_ / datafile::kDataFileName;
    Instant instant = clock_();
    for (int attempt = 0; attempt < kNameAttempts; ++attempt, instant += std::chrono::milliseconds(1)) {
        std::string name = setAsideName(instant);
        // link() never replaces an existing file; the data file's name is removed only once the new one exists.
        if (::link(dataFile.c_str(), (dataDir_ / name).c_str()) != 0) {
            // Only a name already in use is worth another try; other errors would recur with the
            // next name.
            if (errno == EEXIST) continue;
            return Failure("the data file could not be kept aside: " + std::string(std::strerror(errno)));
        }
        ::unlink(dataFile.c_str());
        syncFolder(dataDir_);
        return name;
    }
    return Failure(std::string("the data file could not be kept aside"));
}

}  // namespace kivora::backups
