#include "staged_executable.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace kivora::updater {

namespace fs = std::filesystem;

namespace {

std::string systemError(const std::string& what, int error) { return what + ": " + std::strerror(error) + "."; }

bool syncFolder(const fs::path& folder) {
    UniqueFd fd{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    return fd && ::fsync(fd.get()) == 0;
}

}  // namespace

StagedExecutable::StagedExecutable(fs::path target, fs::path path, UniqueFd fd)
    : target_(std::move(target)), path_(std::move(path)), fd_(std::move(fd)) {}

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
    std::string pattern = (folder / ("." + target.filename().string() + ".update-XXXXXX")).string();
    UniqueFd fd{::mkostemp(pattern.data(), O_CLOEXEC)};
    if (!fd) {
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
    struct stat info{};
    const mode_t mode = ::stat(target_.c_str(), &info) == 0 ? (info.st_mode & 0777) | 0111 : 0755;
    if (::fchmod(fd_.get(), mode) != 0) return Failure(systemError("The update cannot be made executable", errno));
    if (::fsync(fd_.get()) != 0) return Failure(systemError("The update cannot be saved", errno));
    if (::rename(path_.c_str(), target_.c_str()) != 0)
        return Failure(systemError("The update cannot replace " + target_.string(), errno));
    done_ = true;
    fd_.reset();
    // The rename itself survives a power cut only once the folder is synced.
    syncFolder(target_.parent_path());
    return true;
}

}  // namespace kivora::updater
