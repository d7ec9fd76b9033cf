/*
 * Replaces an executable by way of a temporary file in the same folder. create makes the file
 * under a recognisable hidden name, and commit sets its mode, flushes it and renames it over the
 * target. Until commit succeeds the object owns the file and its destructor deletes it; done_
 * records that there is nothing left to delete. A process that dies in between leaves its file
 * behind, which removeAbandoned finds later by name and age.
 */
#include "staged_executable.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "staged_file.hpp"

namespace kivora::updater {

namespace fs = std::filesystem;

namespace {

std::string systemError(const std::string& what, int error) { return what + ": " + std::strerror(error) + "."; }

// mkostemp requires the name to end in these six characters and overwrites them. removeAbandoned
// uses only their number.
constexpr std::string_view kRandomPart = "XXXXXX";

std::string stagedPrefix(const fs::path& target) { return "." + target.filename().string() + ".update-"; }

}  // namespace

// For a target named "kivora" a match starts with ".kivora.update-" and is 15 + 6 = 21 characters
// long. A recent write may mean another process is still filling the file, so it stays until
// `quietFor` has passed.
void StagedExecutable::removeAbandoned(const fs::path& target, std::chrono::seconds quietFor) {
    const std::string prefix = stagedPrefix(target);
    const auto now = fs::file_time_type::clock::now();
    std::error_code error;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with(prefix) || name.size() != prefix.size() + kRandomPart.size()) continue;
        std::error_code ignored;
        // is_regular_file follows links, so links are ruled out first.
        if (it->is_symlink(ignored) || !it->is_regular_file(ignored)) continue;
        const auto written = it->last_write_time(ignored);
        if (!ignored && now - written >= quietFor) fs::remove(it->path(), ignored);
    }
}

StagedExecutable::StagedExecutable(fs::path target, fs::path path, UniqueFd fd)
    : target_(std::move(target)), path_(std::move(path)), fd_(std::move(fd)) {}

// Marks the source as done, so its destructor does not delete the file that now belongs to the new
// object.
StagedExecutable::StagedExecutable(StagedExecutable&& other) noexcept
    : target_(std::move(other.target_)),
      path_(std::move(other.path_)),
      fd_(std::move(other.fd_)),
      done_(std::exchange(other.done_, true)) {}

StagedExecutable::~StagedExecutable() {
    if (!done_) ::unlink(path_.c_str());
}

Outcome<StagedExecutable> StagedExecutable::create(const fs::path& target) {
    struct stat info{};
    if (::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Failure("The running Kivora executable cannot be found at " + target.string() + ".");
    const fs::path folder = target.parent_path();
    // In the target's own folder, because rename cannot cross file systems and replaces a file in
    // one step only within one.
    std::string pattern = (folder / (stagedPrefix(target) + std::string(kRandomPart))).string();
    UniqueFd fd{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (!fd) {
        // Saved at once, before building the messages can change errno.
        const int error = errno;
        if (error == EACCES || error == EPERM || error == EROFS)
            return Failure("Kivora cannot update itself because its folder " + folder.string() +
                           " is not writable. It was probably installed by your system's package manager: "
                           "update it there instead.");
        return Failure(systemError("The update cannot be saved in " + folder.string(), error));
    }
    return StagedExecutable(target, fs::path(pattern), std::move(fd));
}

Outcome<bool> StagedExecutable::commit() {
    // mkostemp creates the file as 0600. The target's permission bits are carried over and
    // execution is added for everyone, so 0644 becomes 0755; set-user-id and similar bits are
    // masked off.
    const mode_t mode = (modeOr(target_, 0755) & 0777) | 0111;
    if (::fchmod(fd_.get(), mode) != 0) return Failure(systemError("The update cannot be made executable", errno));
    // The contents must reach the disk before the rename, or a power cut could leave the target's
    // name on an incomplete file.
    if (::fsync(fd_.get()) != 0) return Failure(systemError("The update cannot be saved", errno));
    if (::rename(path_.c_str(), target_.c_str()) != 0)
        return Failure(systemError("The update cannot replace " + target_.string(), errno));
    // The temporary name no longer exists, so the destructor has nothing to remove.
    done_ = true;
    // Linux refuses to execute a file that is open for writing, so the descriptor is closed before
    // anyone starts the new executable.
    fd_.reset();
    // The rename itself survives a power cut only once the folder is synced.
    syncFolder(target_.parent_path());
    return true;
}

}  // namespace kivora::updater
