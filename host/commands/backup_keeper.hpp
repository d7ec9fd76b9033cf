#pragma once
// The automatic copies of the data file in the "backups" folder beside it: one
// at start when the document changed since the newest copy, then at most one
// every thirty minutes while saves keep coming, pruned by the rotation rule.
// Copies are written in the background from the very bytes a save just wrote,
// so a save never waits for one; listing and restoring run on the caller.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backup_names.hpp"
#include "document_summary.hpp"
#include "outcome.hpp"
#include "task_queue.hpp"

namespace kivora::backups {

inline constexpr std::chrono::minutes kCopyInterval{30};

struct BackupEntry {
    std::string name;
    Instant time;
    std::uintmax_t size = 0;
    // nullopt when the copy does not hold a readable document.
    std::optional<DocumentSummary> summary;
};

class BackupKeeper {
public:
    using Clock = std::function<Instant()>;

    explicit BackupKeeper(std::filesystem::path dataDir, Clock clock = systemNow);
    BackupKeeper(const BackupKeeper&) = delete;
    BackupKeeper& operator=(const BackupKeeper&) = delete;
    // Finishes the copies already started.
    ~BackupKeeper() = default;

    static Instant systemNow();

    const std::filesystem::path& folder() const { return folder_; }

    // In the background: a copy of the data file when it holds a document that
    // differs from the newest copy; then the copies are counted for listing.
    void backUpAtStart();
    // After a save wrote `document`: when the newest copy is thirty minutes old
    // or more, a copy of it is taken in the background. Cheap otherwise.
    void afterSave(std::string_view document);
    // Waits until the background copies started so far are written.
    void finishPending();

    // Writes a copy of `document` now and prunes; nullopt (nothing written)
    // when it is not a document or equals the newest copy.
    std::optional<std::string> copyNow(std::string_view document);

    // The copies, newest first.
    std::vector<BackupEntry> list();

    // Puts the copy called `name` in place of the data file. The current data
    // file is first copied, or, when it is not a readable document, kept aside
    // under its own name beside the data file. Run it where the data file's
    // other operations run, so that no save interleaves.
    Outcome<DocumentSummary> restore(std::string_view name);

    // Renames a data file that does not hold a readable document out of the
    // way, so that a fresh document can be started without overwriting it.
    // Returns the name it now has. Refuses a readable document.
    Outcome<std::string> setAsideDataFile();

private:
    std::optional<std::string> copyLocked(std::string_view document);
    std::optional<std::filesystem::path> newestCopyLocked();
    void pruneLocked();
    Outcome<std::string> setAsideLocked();

    std::filesystem::path dataDir_;
    std::filesystem::path folder_;
    Clock clock_;
    // When the newest copy was taken or reserved, in epoch milliseconds.
    std::atomic<std::int64_t> lastCopyMs_;
    std::mutex folderMutex_;
    std::map<std::string, BackupEntry, std::less<>> summaries_;  // by name; guarded by folderMutex_
    // Declared last: destroyed first, so pending copies finish with the rest intact.
    TaskQueue background_{1};
};

}  // namespace kivora::backups
