/*
 * Exercises the data file commands from dispatcher to disk: reading, writing, deleting and the
 * one-time backup. Most tests use the fixture's call(), which returns the result directly; the
 * ordering tests use dispatch() with callbacks and wait on a promise until the last one has run.
 * Results are checked both as command values and as bytes in the folder. A failed write or delete
 * is the value false, while a failed read is an error, because null already means that there is no
 * data file.
 */
#include <sys/stat.h>
#include <atomic>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "core_commands.hpp"
#include "data_file_service.hpp"
#include "dispatcher.hpp"
#include "temp_folder.hpp"

namespace fs = std::filesystem;
using namespace kivora;

namespace {

// Builds JSON text of exactly the requested size, provided that is at least 21 bytes: 19 for the
// opening, 2 for the closing. For 1024 it appends 1003 fill characters. The comparison keeps the
// unsigned subtraction from wrapping on smaller sizes, which give the bare 21 bytes.
std::string document(size_t bytes, char fill) {
    std::string text = "{\"decks\":[],\"pad\":\"";
    text.append(bytes > text.size() + 2 ? bytes - text.size() - 2 : 0, fill);
    text += "\"}";
    return text;
}

// The members depend on their order: dir is built from temp, and dispatcher from dir. Destruction
// runs backwards, so the dispatcher is gone before the folder is removed. The nested folder is
// deliberately not created here, which leaves that to the commands.
class DataFileService : public ::testing::Test {
protected:
    TempFolder temp;
    fs::path dir = temp.path() / "nested" / "com.kivora.app";
    CommandDispatcher dispatcher{coreCommands(), CommandContext{dir, {}}};

    CommandResult call(const std::string& name, Json args = Json::object()) {
        return dispatcher.call(name, std::move(args));
    }
};

TEST_F(DataFileService, FirstReadReturnsNullAndCreatesTheFolder) {
    ASSERT_FALSE(fs::exists(dir));
    auto result = call("read_data");
    ASSERT_TRUE(result.has_value()) << result.error();
    EXPECT_TRUE(result->is_null());
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(DataFileService, WriteThenReadRoundTripsTextExactly) {
    const std::string text = "{\"name\":\"Ünïcødé ✓ 😀\",\"n\":1}";
    ASSERT_EQ(call("write_data", {{"data", text}}).value(), Json(true));
    EXPECT_EQ(call("read_data").value(), Json(text));
    EXPECT_EQ(fileText(dir / "kivora-data.json"), text);
    // Only the data file remains: no temporary files are left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// The sizes make a wrong order visible: if the two writes ran side by side, the 10 MiB one would
// probably finish last and win. A small document written over the big one in place would leave the
// old tail behind, which the size check catches.
TEST_F(DataFileService, LargeWriteFollowedBySmallWriteLeavesTheSmallDocument) {
    const std::string big = document(10 * 1024 * 1024, 'b');
    const std::string small = document(1024, 's');
    std::promise<void> bothDone;
    std::atomic<int> remaining = 2;
    auto finish = [&](CommandResult r) {
        EXPECT_EQ(r.value(), Json(true));
        // A promise can be set just once, so the atomic countdown lets the last callback alone do
        // it, whichever thread it runs on.
        if (--remaining == 0) bothDone.set_value();
    };
    dispatcher.dispatch("write_data", {{"data", big}}, finish);
    dispatcher.dispatch("write_data", {{"data", small}}, finish);
    // The callbacks hold references to locals of this test, so it must not return before both have
    // run.
    bothDone.get_future().wait();
    EXPECT_EQ(fs::file_size(dir / "kivora-data.json"), 1024u);
    EXPECT_EQ(fileText(dir / "kivora-data.json"), small);
}

TEST_F(DataFileService, ManyWritesInFlightEndWithTheLastAndReadsSeeWholeDocuments) {
    constexpr int kWrites = 60;
    std::vector<std::string> documents;
    // Sizes run from 1000 to 59823 bytes. The fill letter repeats after 26 documents, but the
    // length still differs, so no two are equal and a read can be matched to its write.
    for (int i = 0; i < kWrites; ++i) documents.push_back(document(1000 + 997 * i, static_cast<char>('a' + i % 26)));
    std::mutex mutex;
    std::vector<std::string> reads;
    // Counts 60 writes and 60 reads, so the wait ends after 120 callbacks.
    std::atomic<int> remaining = 2 * kWrites;
    std::promise<void> allDone;
    auto countDown = [&] {
        if (--remaining == 0) allDone.set_value();
    };
    for (int i = 0; i < kWrites; ++i) {
        dispatcher.dispatch("write_data", {{"data", documents[i]}}, [&](CommandResult) { countDown(); });
        dispatcher.dispatch("read_data", Json::object(), [&](CommandResult r) {
            std::lock_guard lock(mutex);
            reads.push_back(r.value().get<std::string>());
            countDown();
        });
    }
    allDone.get_future().wait();
    EXPECT_EQ(fileText(dir / "kivora-data.json"), documents.back());
    // Reads are ordered with the writes, so the i-th read sees exactly the i-th document.
    ASSERT_EQ(reads.size(), documents.size());
    EXPECT_EQ(reads, documents);
}

TEST_F(DataFileService, BackupIsWrittenOnceAndNeverReplaced) {
    EXPECT_EQ(call("backup_pre_migration_data", {{"data", "first"}}).value(), Json(true));
    // An existing backup is reported as false, not as an error, and its first content stays.
    EXPECT_EQ(call("backup_pre_migration_data", {{"data", "second"}}).value(), Json(false));
    EXPECT_EQ(fileText(dir / "kivora-data.pre-0.9.7.bak"), "first");
    // The backup sits beside the data file and leaves it alone.
    EXPECT_FALSE(fs::exists(dir / "kivora-data.json"));
}

TEST_F(DataFileService, DeleteOfAMissingFileIsFalseThenReadIsNull) {
    EXPECT_EQ(call("delete_data").value(), Json(false));
    EXPECT_TRUE(call("read_data").value().is_null());
    ASSERT_EQ(call("write_data", {{"data", "{}"}}).value(), Json(true));
    ASSERT_EQ(call("backup_pre_migration_data", {{"data", "old"}}).value(), Json(true));
    EXPECT_EQ(call("delete_data").value(), Json(true));
    EXPECT_TRUE(call("read_data").value().is_null());
    // Deleting the data removes the data file alone; the backup outlives it.
    EXPECT_TRUE(fs::exists(dir / "kivora-data.pre-0.9.7.bak"));
}

TEST_F(DataFileService, ReadFailsOnBytesThatAreNotUtf8) {
    const std::vector<std::string> invalid{
        std::string("{\"a\":\"\xff\"}"),  // byte never valid
        std::string("{\"a\":\"\xc3\"}"),  // truncated sequence
        std::string("\xc0\xaf"),          // overlong encoding
        std::string("\xed\xa0\x80"),      // UTF-16 surrogate
        std::string("\xf4\x90\x80\x80"),  // beyond U+10FFFF
    };
    for (const auto& bytes : invalid) {
        // Nothing has created the nested folder on the first round, and an ofstream does not
        // create missing folders.
        fs::create_directories(dir);
        std::ofstream(dir / "kivora-data.json", std::ios::binary) << bytes;
        auto result = call("read_data");
        EXPECT_FALSE(result.has_value()) << "accepted " << ::testing::PrintToString(bytes);
    }
}

TEST_F(DataFileService, WriteReportsFailureWhenTheFolderIsNotWritable) {
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    ASSERT_EQ(call("write_data", {{"data", "kept"}}).value(), Json(true));
    // Without write permission no entry can be added or renamed in the folder, yet the existing
    // file itself stays writable. An implementation that overwrote it in place would succeed here
    // and lose "kept".
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(call("write_data", {{"data", "lost"}}).value(), Json(false));
    // Write permission has to return before the fixture ends, or TempFolder could not remove the
    // content.
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(fileText(dir / "kivora-data.json"), "kept");
}

TEST_F(DataFileService, WriteFailsWhenTheFolderCannotBeCreated) {
    fs::create_directories(temp.path());
    // A regular file stands where a parent folder is needed, so "blocker/app" cannot be created,
    // even by root.
    std::ofstream(temp.path() / "blocker") << "x";
    CommandDispatcher blocked{coreCommands(), CommandContext{temp.path() / "blocker" / "app", {}}};
    EXPECT_EQ(blocked.call("write_data", {{"data", "x"}}).value(), Json(false));
    EXPECT_EQ(blocked.call("delete_data", Json::object()).value(), Json(false));
    // The read must not answer null here, or an unreachable folder would look like a first start.
    EXPECT_FALSE(blocked.call("read_data", Json::object()).has_value());
}

}  // namespace

// Calls the cleanup directly, without a dispatcher. A leftover with the temporary name prefix
// goes, and the data file next to it keeps its content.
TEST(DataFileCleanup, RemovesOnlyTemporaryFiles) {
    TempFolder temp;
    std::ofstream(temp.path() / ".kivora-write-abc123") << "torn";
    std::ofstream(temp.path() / "kivora-data.json") << "{}";
    datafile::removeStaleTemporaryFiles(temp.path());
    EXPECT_FALSE(fs::exists(temp.path() / ".kivora-write-abc123"));
    EXPECT_EQ(fileText(temp.path() / "kivora-data.json"), "{}");
}
