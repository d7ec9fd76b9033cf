#include "data_file_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "file_bytes.hpp"
#include "unique_fd.hpp"
#include "utf8.hpp"

namespace kivora::datafile {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTemporaryPrefix = ".kivora-write-";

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

bool syncFolder(const fs::path& dir) {
    UniqueFd folder{::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    return folder && ::fsync(folder.get()) == 0;
}

// A fully written and flushed temporary file beside the target, removed again
// unless the caller keeps it.
class StagedFile {
public:
    StagedFile(const fs::path& dir, std::string_view data, mode_t mode) {
        std::string pattern = (dir / (std::string(kTemporaryPrefix) + "XXXXXX")).string();
        UniqueFd fd{::mkostemp(pattern.data(), O_CLOEXEC)};
        if (!fd) return;
        path_ = pattern;
        ok_ = ::fchmod(fd.get(), mode) == 0 && writeAll(fd.get(), data) && ::fsync(fd.get()) == 0 &&
              ::close(fd.release()) == 0;
    }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    bool ok() const { return ok_; }
    const fs::path& path() const { return path_; }
    void keep() { path_.clear(); }

private:
    fs::path path_;
    bool ok_ = false;
};

// New files are private to the user; a replaced file keeps its permissions.
mode_t modeFor(const fs::path& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    return 0600;
}

}  // namespace

void ensureFolder(const fs::path& dir) {
    std::error_code ignored;
    fs::create_directories(dir, ignored);
}

std::expected<std::optional<std::string>, std::string> readData(const fs::path& dir) {
    ensureFolder(dir);
    const fs::path file = dir / kDataFileName;
    UniqueFd fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (!fd) {
        if (errno == ENOENT) return std::optional<std::string>{};
        return std::unexpected("the data file could not be read: " + std::string(std::strerror(errno)));
    }
    auto text = readRemainingBytes(fd.get());
    if (!text) return std::unexpected("the data file could not be read: " + text.error());
    if (!isValidUtf8(*text)) return std::unexpected(std::string("the data file is not valid UTF-8 text"));
    return std::optional<std::string>{std::move(*text)};
}

bool writeData(const fs::path& dir, std::string_view data) {
    ensureFolder(dir);
    const fs::path target = dir / kDataFileName;
    StagedFile staged(dir, data, modeFor(target));
    if (!staged.ok() || ::rename(staged.path().c_str(), target.c_str()) != 0) return false;
    staged.keep();
    return syncFolder(dir);
}

bool deleteData(const fs::path& dir) {
    ensureFolder(dir);
    const fs::path target = dir / kDataFileName;
    if (::unlink(target.c_str()) != 0) return false;
    syncFolder(dir);
    return true;
}

bool backupPreMigrationData(const fs::path& dir, std::string_view data) {
    ensureFolder(dir);
    const fs::path target = dir / kBackupFileName;
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0) return false;
    StagedFile staged(dir, data, 0600);
    // link() refuses an existing name, so a backup that appeared meanwhile is never replaced.
    if (!staged.ok() || ::link(staged.path().c_str(), target.c_str()) != 0) return false;
    return syncFolder(dir);
}

void removeStaleTemporaryFiles(const fs::path& dir) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(dir, error)) {
        if (entry.path().filename().string().starts_with(kTemporaryPrefix)) fs::remove(entry.path(), error);
    }
}

}  // namespace kivora::datafile
