// The floor of the write benchmarks: an atomic replace of a file with the same
// bytes and nothing more (temporary file, write, fsync, rename over the target,
// fsync of the folder), as write_data does it. Prints the median milliseconds of
// `repeats` replaces.
//   kivora_bench_raw_write <folder> <bytes> <repeats>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool replace(const std::string& folder, const std::string& data) {
    const std::string target = folder + "/raw-write.bin";
    std::string temporary = folder + "/.raw-write-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    for (size_t done = 0; done < data.size();) {
        const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
        if (w < 0) return false;
        done += static_cast<size_t>(w);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) return false;
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool synced = ::fsync(dir) == 0;
    ::close(dir);
    return synced;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <folder> <bytes> <repeats>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string data(std::strtoull(argv[2], nullptr, 10), 'x');
    std::vector<double> times;
    for (int i = 0, n = std::atoi(argv[3]); i < n; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (!replace(folder, data)) return 1;
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    std::printf("%.3f\n", times[times.size() / 2]);
    ::unlink((folder + "/raw-write.bin").c_str());
    return 0;
}
