#pragma once
// Writing a file so that readers see either the old content or the whole new
// one: the bytes go to a temporary file beside the target, are flushed, and the
// temporary file is then renamed or linked into place.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

namespace kivora {

// Temporary files of interrupted writes start with this; removed at start.
inline constexpr std::string_view kTemporaryPrefix = ".kivora-write-";

// Flushes a folder's entries (a rename inside it) to the disk.
bool syncFolder(const std::filesystem::path& dir);

// The permissions of the file at `target`, or `fallback` when there is none.
mode_t modeOr(const std::filesystem::path& target, mode_t fallback);

// A fully written and flushed temporary file in `dir`, removed again unless
// the caller keeps it (after renaming or linking it into place).
class StagedFile {
public:
    StagedFile(const std::filesystem::path& dir, std::string_view data, mode_t mode);
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    bool ok() const { return ok_; }
    const std::filesystem::path& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    std::filesystem::path path_;
    bool ok_ = false;
};

// Replaces `target` with `data` atomically (rename over it).
bool replaceFile(const std::filesystem::path& target, std::string_view data, mode_t mode);

// Creates `target` with `data` atomically; false without writing when any file
// exists there (link() refuses an existing name).
bool createFile(const std::filesystem::path& target, std::string_view data, mode_t mode);

// Removes temporary files that writes interrupted by a crash left in `dir`.
void removeStagedLeftovers(const std::filesystem::path& dir);

}  // namespace kivora
