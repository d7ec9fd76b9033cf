// A stand-in for a helper program that goes wrong, for the limited-process tests. The first
// argument names the behaviour; without a known one it aborts, like a helper that crashes.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

extern char** environ;

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    if (mode == "echo") {
        char buffer[8192];
        ssize_t n = 0;
        while ((n = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0)
            if (::write(STDOUT_FILENO, buffer, static_cast<std::size_t>(n)) != n) return 1;
        return 0;
    }
    if (mode == "exit") return 0;  // without reading its input
    if (mode == "spin") {
        volatile unsigned long counter = 0;
        while (true) counter = counter + 1;
    }
    if (mode == "sleep") {
        ::sleep(60);
        return 0;
    }
    if (mode == "detach") {  // closes its output but keeps running
        ::close(STDOUT_FILENO);
        ::close(STDERR_FILENO);
        ::sleep(60);
        return 0;
    }
    if (mode == "flood") {
        const std::vector<char> line(4096, 'x');
        while (::write(STDOUT_FILENO, line.data(), line.size()) > 0) {}
        return 0;
    }
    if (mode == "hog") {  // a gigabyte, every page touched
        std::vector<char> memory(std::size_t{1} << 30);
        for (std::size_t i = 0; i < memory.size(); i += 4096) memory[i] = static_cast<char>(i);
        std::printf("%d\n", memory[4096 * 7]);
        return 0;
    }
    if (mode == "inherited") {  // open descriptors (besides the listing's own) and environment entries
        int descriptors = -1;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++descriptors;
        int variables = 0;
        for (char** variable = environ; *variable; ++variable) ++variables;
        std::printf("%d %d\n", descriptors, variables);
        return 0;
    }
    std::abort();
}
