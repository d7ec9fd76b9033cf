// kivora-pdf-text: reads a PDF on stdin and writes the text of its pages on stdout as UTF-8,
// pages separated by a blank line.
//   kivora-pdf-text [--max-pages N]
// The backend runs it as a separate process under resource limits, so that a hostile or broken
// PDF can crash or exhaust only this program. On failure it writes one line to stderr and ends
// with one of the codes of exit_codes.hpp.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include <poppler-global.h>

#include "backend/pdf_helper/exit_codes.hpp"
#include "backend/pdf_helper/extract_text.hpp"

using namespace kivora::services::pdf_helper;

namespace {

std::string readAll(int fd) {
    std::string bytes;
    char buffer[64 * 1024];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            bytes.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            return bytes;
        }
    }
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

int fail(int code, const std::string& reason) {
    std::fprintf(stderr, "kivora-pdf-text: %s\n", reason.c_str());
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    int maxPages = kDefaultMaxPages;
    if (argc == 3 && std::string_view(argv[1]) == "--max-pages") {
        const std::string_view value(argv[2]);
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), maxPages);
        if (error != std::errc() || end != value.data() + value.size() || maxPages < 1)
            return fail(kUsage, "--max-pages needs a positive whole number");
    } else if (argc != 1) {
        return fail(kUsage, "usage: kivora-pdf-text [--max-pages N] < file.pdf > file.txt");
    }

    // poppler reports every oddity of a damaged file on stderr; the exit code says enough.
    poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);

    const std::string pdf = readAll(STDIN_FILENO);
    const auto text = extractText(pdf, maxPages);
    if (!text) return fail(text.error().code, text.error().reason);
    if (!writeAll(STDOUT_FILENO, *text)) return fail(1, "cannot write the text");
    return kTextWritten;
}
