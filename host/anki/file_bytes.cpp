/*
 * Reads a file to its end through POSIX calls and takes any failure text from errno, with the
 * descriptor closed by its owner on every return.
 */
#include "file_bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace kivora::anki {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

Failure systemFailure(int error) { return Failure(std::system_category().message(error)); }

}  // namespace

Outcome<std::string> readFileBytes(const std::filesystem::path& path) {
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return systemFailure(errno);

    struct stat info {};
    // The message is built from errno before the descriptor's destructor calls close, which could
    // overwrite it.
    if (::fstat(file.get(), &info) != 0) return systemFailure(errno);

    std::string bytes;
    // The size is only a hint to avoid regrowing the string. The loop below reads until end of
    // file, so a pipe or a growing file works too.
    if (S_ISREG(info.st_mode) && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (n < 0) {
            // A signal interrupted the read before any data arrived, so it is tried again.
            if (errno == EINTR) continue;
            return systemFailure(errno);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace kivora::anki
