/*
 * Reads, replaces and deletes the data file as plain text, and writes its one-time backup. Each of
 * these operations first makes sure the folder exists, then works on a fixed name inside it.
 * Reading reports a missing file apart from a failure, while the writing operations reduce their
 * outcome to a bool.
 */
#include "data_file_service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

#include "file_bytes.hpp"
#include "staged_file.hpp"
#include "unique_fd.hpp"
#include "utf8.hpp"

namespace kivora::datafile {
namespace fs = std::filesystem;

void ensureFolder(const fs::path& dir) {
    std::error_code ignored;
    fs::create_directories(dir, ignored);
}

std::expected<std::optional<std::string>, std::string> readData(const fs::path& dir) {
    ensureFolder(dir);
    const fs::path file = dir / kDataFileName;
    UniqueFd fd{::open(file.c_str(), O_RDONLY | O_CLOEXEC)};
    if (!fd) {
        // A missing file is an ordinary answer, not an error. BackupKeeper relies on the
        // difference: it sets an unreadable file aside but has nothing to keep when none exists.
        if (errno == ENOENT) return std::optional<std::string>{};
        return std::unexpected("the data file could not be read: " + std::string(std::strerror(errno)));
    }
    auto text = readRemainingBytes(fd.get());
    if (!text) return std::unexpected("the data file could not be read: " + text.error());
    // Checked here so that the text can later be placed in JSON, which must be UTF-8.
    if (!isValidUtf8(*text)) return std::unexpected(std::string("the data file is not valid UTF-8 text"));
    return std::optional<std::string>{std::move(*text)};
}

bool writeData(const fs::path& dir, std::string_view data) {
    ensureFolder(dir);
    const fs::path target = dir / kDataFileName;
    return replaceFile(target, data, modeOr(target, 0600));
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
    // A backup that appeared meanwhile is never replaced.
    return createFile(dir / kBackupFileName, data, 0600);
}

void removeStaleTemporaryFiles(const fs::path& dir) { removeStagedLeftovers(dir); }

}  // namespace kivora::datafile
