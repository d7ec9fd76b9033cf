/*
 * Writes files through a temporary one in the target's own folder, because rename and link work
 * only within a file system. StagedFile creates, fills and flushes it; replaceFile then renames it
 * over the target and createFile links it to a new name. Both flush the folder last, so false can
 * also mean that the file is in place but the folder was not flushed.
 */
#include "staged_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "unique_fd.hpp"

namespace kivora {
namespace fs = std::filesystem;

namespace {

// write may take fewer bytes than offered, so the loop continues with the rest.
bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool syncFolder(const fs::path& dir) {
    UniqueFd folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    return folder && ::fsync(folder.get()) == 0;
}

mode_t modeOr(const fs::path& target, mode_t fallback) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    return fallback;
}

StagedFile::StagedFile(const fs::path& dir, std::string_view data, mode_t mode) {
    std::string pattern = (dir / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
    UniqueFd fd{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (!fd) return;
    // Set before the steps that can fail, so the destructor also removes a half-written file.
    path_ = pattern;
    ok_ = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), data) && ::fsync(fd.get()) == 0 &&
          ::close(fd.release()) == 0;
}

StagedFile::~StagedFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool replaceFile(const fs::path& target, std::string_view data, mode_t mode) {
    StagedFile staged(target.parent_path(), data, mode);
    if (!staged.ok() || ::rename(staged.path().c_str(), target.c_str()) != 0) return false;
    // The temporary name is gone after the rename; createFile skips this because link leaves both
    // names and the temporary one must go.
    staged.keep();
    return syncFolder(target.parent_path());
}

bool createFile(const fs::path& target, std::string_view data, mode_t mode) {
    struct stat st {};
    // lstat, so that a symbolic link counts as existing even when its target is missing.
    if (::lstat(target.c_str(), &st) == 0) return false;
    StagedFile staged(target.parent_path(), data, mode);
    if (!staged.ok() || ::link(staged.path().c_str(), target.c_str()) != 0) return false;
    return syncFolder(target.parent_path());
}

void removeStagedLeftovers(const fs::path& dir) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.path().filename().string().starts_with(kTemporaryPrefix)) fs::remove(entry.path(), error);
    }
}

}  // namespace kivora
