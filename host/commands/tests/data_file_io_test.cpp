// How the data file reaches the disk, seen from the system calls: this test
// executable interposes fsync and rename (its definitions win over the C
// library's for the whole program), records them in order and can make one
// fail, so the atomic replace is checked as root too, where folder
// permissions prove nothing. A writer killed mid-write completes the picture.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "data_file_service.hpp"
#include "temp_folder.hpp"

namespace fs = std::filesystem;
using namespace kivora;

namespace {

struct Call {
    std::string name;  // "fsync" or "rename"
    std::string path;  // the synced file or folder; for rename, the new name
    std::string from;  // for rename, the old name
};

struct Seam {
    bool recording = false;
    std::vector<Call> calls;
    std::string failName;  // the call to fail once recording, "" for none
};

Seam& seam() {
    static Seam instance;
    return instance;
}

std::string pathOf(int fd) {
    char buffer[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

template <typename Fn>
Fn real(const char* name) {
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int fsync(int fd) {
    static auto next = real<int (*)(int)>("fsync");
    if (seam().recording) {
        seam().calls.push_back({"fsync", pathOf(fd), {}});
        if (seam().failName == "fsync") {
            errno = EIO;
            return -1;
        }
    }
    return next(fd);
}

extern "C" int rename(const char* from, const char* to) {
    static auto next = real<int (*)(const char*, const char*)>("rename");
    if (seam().recording) {
        seam().calls.push_back({"rename", fs::absolute(to).string(), fs::absolute(from).string()});
        if (seam().failName == "rename") {
            errno = EIO;
            return -1;
        }
    }
    return next(from, to);
}

namespace {

std::vector<fs::path> strayFiles(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename() != datafile::kDataFileName) found.push_back(entry.path());
    return found;
}

class DataFileIo : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::canonical(temp.path());
        ASSERT_TRUE(datafile::writeData(dir, "old"));
        seam() = Seam{};
    }
    void TearDown() override { seam() = Seam{}; }

    std::vector<Call> record(std::string_view data, std::string failName = {}) {
        seam().failName = std::move(failName);
        seam().recording = true;
        lastResult = datafile::writeData(dir, data);
        seam().recording = false;
        return seam().calls;
    }

    TempFolder temp;
    fs::path dir;
    bool lastResult = false;
};

TEST_F(DataFileIo, WritesAFlushedTemporaryFileRenamesItAndSyncsTheFolder) {
    const auto calls = record("new");
    ASSERT_TRUE(lastResult);
    const fs::path target = dir / datafile::kDataFileName;
    ASSERT_EQ(calls.size(), 3u);
    // The bytes are on disk under another name before the rename makes them the data file...
    EXPECT_EQ(calls[0].name, "fsync");
    EXPECT_EQ(fs::path(calls[0].path).parent_path(), dir);
    EXPECT_NE(fs::path(calls[0].path), target);
    EXPECT_EQ(calls[1].name, "rename");
    EXPECT_EQ(calls[1].from, calls[0].path);
    EXPECT_EQ(calls[1].path, target.string());
    // ...and the folder is synced after it, so the new name itself survives a power loss.
    EXPECT_EQ(calls[2].name, "fsync");
    EXPECT_EQ(calls[2].path, dir.string());
    EXPECT_EQ(fileText(target), "new");
    EXPECT_TRUE(strayFiles(dir).empty());
}

TEST_F(DataFileIo, AFailedFlushOrRenameReportsFailureAndKeepsTheOldDocument) {
    for (const std::string failing : {"fsync", "rename"}) {
        seam() = Seam{};
        record("half-written", failing);
        EXPECT_FALSE(lastResult) << failing;
        EXPECT_EQ(fileText(dir / datafile::kDataFileName), "old") << failing;
        EXPECT_TRUE(strayFiles(dir).empty()) << failing;
    }
}

// A writer killed at any moment leaves one whole document: the old or the new.
TEST_F(DataFileIo, AWriterKilledMidWriteLeavesOneWholeDocument) {
    const std::string before(24 << 20, 'a');
    const std::string after(24 << 20, 'b');
    ASSERT_TRUE(datafile::writeData(dir, before));
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) {
                datafile::writeData(dir, after);
                datafile::writeData(dir, before);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 60));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string text = fileText(dir / datafile::kDataFileName);
        ASSERT_TRUE(text == before || text == after) << "torn document of " << text.size() << " bytes";
        datafile::removeStaleTemporaryFiles(dir);
    }
}

}  // namespace
