/*
 * Reads files into strings through POSIX calls and turns a failed call into the system's message
 * for its error number. Reading by path opens a descriptor that closes itself on return; reading
 * from a descriptor leaves closing to the caller.
 */
#include "file_bytes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "large_buffer.hpp"
#include "unique_fd.hpp"

namespace kivora {
namespace {

Failure systemFailure(int error) { return Failure(std::system_category().message(error)); }

}  // namespace

Outcome<std::string> readFileBytes(const std::filesystem::path& path) {
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return systemFailure(errno);
    return readRemainingBytes(file.get());
}

Outcome<std::string> readRemainingBytes(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return systemFailure(errno);

    std::string bytes;
    // The size only prepares room. Reading goes on until `read` returns 0, so a file that has
    // grown since is still read to its end.
    if (S_ISREG(info.st_mode) && info.st_size > 0) reserveLarge(bytes, static_cast<std::size_t>(info.st_size));
    char buffer[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return bytes;
        if (n < 0) {
            // A signal arrived before any data was read, so the call is simply repeated.
            if (errno == EINTR) continue;
            return systemFailure(errno);
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace kivora
