/*
 * Owns one temporary file from creation to removal. Bytes are appended first, then finishWriting
 * gives up the descriptor, and the destructor deletes the file. An empty path means there is
 * nothing to delete, and a descriptor of -1 means there is nothing to close.
 */
#include "temp_database_file.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

namespace kivora::anki {

std::filesystem::path tempDatabaseFolder() {
    std::error_code ignored;
    std::filesystem::path base = std::filesystem::temp_directory_path(ignored);
    if (base.empty()) base = "/tmp";
    return base / "kivora_anki_import";
}

std::optional<TempDatabaseFile> TempDatabaseFile::create() {
    const std::filesystem::path folder = tempDatabaseFolder();
    std::error_code ignored;  // a failure shows up as a failed mkstemp below
    std::filesystem::create_directories(folder, ignored);

    std::string pattern = (folder / "collection-XXXXXX.db").string();
    // The 3 is the length of the ".db" suffix to keep. The X's are replaced inside the pattern
    // itself, so the path is taken from it afterwards.
    const int fd = ::mkostemps(pattern.data(), 3, O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return TempDatabaseFile(std::filesystem::path(pattern), fd);
}

TempDatabaseFile::TempDatabaseFile(TempDatabaseFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)) {
    // A moved-from path need not be empty, and the old object's destructor would then delete the
    // file.
    other.path_.clear();
}

TempDatabaseFile::~TempDatabaseFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool TempDatabaseFile::append(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes, so the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool TempDatabaseFile::finishWriting() {
    // The descriptor is given up before closing, so the destructor cannot close the same number
    // twice.
    const int fd = std::exchange(fd_, -1);
    return ::close(fd) == 0;
}

}  // namespace kivora::anki
