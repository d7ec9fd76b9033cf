// The baseline of the write benchmarks: write the same bytes to a file and fsync
// it, nothing more. Prints the median milliseconds of `repeats` writes.
//   kivora_bench_raw_write <folder> <bytes> <repeats>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <folder> <bytes> <repeats>\n", argv[0]);
        return 2;
    }
    const std::string file = std::string(argv[1]) + "/raw-write.bin";
    const std::string data(std::strtoull(argv[2], nullptr, 10), 'x');
    std::vector<double> times;
    for (int i = 0, n = std::atoi(argv[3]); i < n; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return 1;
        for (size_t done = 0; done < data.size();) {
            const ssize_t w = ::write(fd, data.data() + done, data.size() - done);
            if (w < 0) return 1;
            done += static_cast<size_t>(w);
        }
        ::fsync(fd);
        ::close(fd);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::ranges::sort(times);
    std::printf("%.3f\n", times[times.size() / 2]);
    ::unlink(file.c_str());
    return 0;
}
