// The automatic copies of the data file, on real files in a temporary folder
// with a clock the tests move: names, rotation over weeks of use, the start and
// thirty-minute copies, listing, restoring and keeping a damaged file aside.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "backup_commands.hpp"
#include "backup_keeper.hpp"
#include "backup_rotation.hpp"
#include "core_commands.hpp"
#include "data_file_service.hpp"
#include "dispatcher.hpp"
#include "temp_folder.hpp"

namespace fs = std::filesystem;
using namespace kivora;
using namespace kivora::backups;
using namespace std::chrono_literals;

namespace {

// 2026-03-02, a Monday, at 09:00 UTC.
const Instant kMonday = std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + 9h;

// Replaces what the file held. Binary mode keeps the bytes as given, which the comparisons of
// whole files rely on.
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Builds the text by hand, so tests know its exact bytes and size. The tag makes documents of the
// same shape differ; it is not escaped, so it must be plain characters. The "tags" array in each
// card is there as an array that must not be counted as cards.
std::string document(int decks, int cardsPerDeck, const std::string& tag = "") {
    std::string text = R"({"tag":")" + tag + R"(","decks":[)";
    for (int d = 0; d < decks; ++d) {
        text += d ? "," : "";
        text += R"({"id":"d)" + std::to_string(d) + R"(","cards":[)";
        for (int c = 0; c < cardsPerDeck; ++c) text += std::string(c ? "," : "") + R"({"front":"q","tags":["a"]})";
        text += "]}";
    }
    return text + R"(],"settings":{"theme":"dark"},"stats":{}})";
}

// Files and folders directly inside, without their contents.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// The returned clock reads now through this object, so moving now moves the keeper's time. The
// object must stay where it is and outlive the keeper.
struct FakeClock {
    Instant now = kMonday;
    BackupKeeper::Clock clock() {
        return [this] { return now; };
    }
};

TEST(BackupNames, ReadAsUtcTimesAndRoundTripExactly) {
    const Instant instant = kMonday + 27min + 32s + 123ms;
    EXPECT_EQ(copyName(instant), "kivora-data-2026-03-02T09-27-32.123Z.json");
    EXPECT_EQ(isoTime(instant), "2026-03-02T09:27:32.123Z");
    EXPECT_EQ(setAsideName(instant), "kivora-data.corrupt-2026-03-02T09-27-32.123Z.json");
    EXPECT_EQ(instantOfCopy(copyName(instant)), instant);
    // Holds because the fields have a fixed width: 09-00-00.001 comes before 19-00-00.000 as text
    // too.
    EXPECT_LT(copyName(kMonday + 1ms), copyName(kMonday + 10h));  // names sort by time
}

TEST(BackupNames, RefuseEverythingElse) {
    // Copy names reach the commands from outside, so a path around a good name is refused as well
    // as a bad name. Having digits in the right places is not enough: 30 February, hour 24 and
    // minute 60 are out of range, and +026 is a year that a lenient number reader would accept.
    for (const std::string name : {
             "", "kivora-data.json", "../kivora-data-2026-03-02T09-27-32.123Z.json",
             "backups/kivora-data-2026-03-02T09-27-32.123Z.json", "/kivora-data-2026-03-02T09-27-32.123Z.json",
             "kivora-data-2026-03-02T09-27-32.123Z.json/", "kivora-data-2026-03-02T09:27:32.123Z.json",
             "kivora-data-2026-02-30T09-27-32.123Z.json", "kivora-data-2026-03-02T24-00-00.000Z.json",
             "kivora-data-2026-03-02T09-60-00.000Z.json", "kivora-data-2026-03-02T09-27-32Z.json",
             "kivora-data-2026-03-02T09-27-32.12xZ.json", "kivora-data-2026-03-02T09-27-32.123Z.json.tmp",
             "kivora-data-+026-03-02T09-27-32.123Z.json", "kivora-data.corrupt-2026-03-02T09-27-32.123Z.json"})
        EXPECT_FALSE(instantOfCopy(name)) << name;
}

TEST(BackupRotation, KeepsTheNewestTenThenOnePerDayAndWeek) {
    // One copy every six hours for twelve weeks.
    std::vector<Instant> copies;
    // Both ends are included: 84 days of four copies and one more make 337.
    for (Instant t = kMonday; t <= kMonday + std::chrono::weeks(12); t += 6h) copies.push_back(t);
    const Instant now = copies.back() + 1h;  // Monday 10:00, twelve weeks on
    const auto doomed = copiesToDelete(copies, now);
    std::set<Instant> kept(copies.begin(), copies.end());
    for (Instant d : doomed) kept.erase(d);

    // The newest ten.
    for (std::size_t i = copies.size() - 10; i < copies.size(); ++i) EXPECT_TRUE(kept.contains(copies[i]));
    // Copies fall at 03, 09, 15 and 21 o'clock. Each of the last seven days keeps its last (21:00), each
    // of the last eight weeks its last (Sunday 21:00).
    const Instant today = std::chrono::floor<std::chrono::days>(now);
    // Starts at yesterday because today has copies from 03:00 and 09:00 only, both among the
    // newest ten. Those ten reach back to Saturday 03:00, so it is days 3 to 6 that really test
    // the daily rule.
    for (int day = 1; day < 7; ++day) {
        const Instant lastOfDay = today - std::chrono::days(day) + 21h;
        EXPECT_TRUE(kept.contains(lastOfDay)) << day;
    }
    for (int week = 1; week < 8; ++week) {
        // For week 1 this is yesterday, Sunday 21:00, the end of the last full week; each further
        // step goes back seven days. The current week is the eighth and is covered by the newest
        // ten.
        const Instant lastOfWeek = today - std::chrono::weeks(week - 1) - 24h + 21h;
        EXPECT_TRUE(kept.contains(lastOfWeek)) << week;
    }
    // Nothing older than the eight weeks, and no more than one copy per older day.
    for (Instant k : kept) EXPECT_GE(k, today - std::chrono::weeks(7));
    // A ceiling and not the exact count, since one copy can be the newest, the day's last and the
    // week's last at once.
    EXPECT_LE(kept.size(), 10u + 7u + 8u);
    EXPECT_EQ(copiesToDelete({}, now).size(), 0u);
}

TEST(BackupKeeperTest, RotatesOverSimulatedWeeksOfSaves) {
    TempFolder temp;
    FakeClock time;
    BackupKeeper keeper(temp.path(), time.clock());
    // Every day for ten weeks: saves every ten minutes from 09:00 to 10:00.
    int saves = 0;
    std::string last;
    for (int day = 0; day < 70; ++day) {
        time.now = kMonday + std::chrono::days(day);
        // Seven saves a day, 490 in all, of which those at 09:00, 09:30 and 10:00 are due for a
        // copy.
        for (int step = 0; step <= 6; ++step, time.now += 10min) {
            last = document(1, 1, std::to_string(saves++));
            keeper.afterSave(last);
            // Waits before the clock moves on, so that each copy is made at the time of its save.
            keeper.finishPending();
        }
    }
    const auto entries = keeper.list();
    std::vector<Instant> times;
    for (const auto& entry : entries) times.push_back(entry.time);
    ASSERT_FALSE(times.empty());
    // One copy per half hour of use: 10:00, 09:30 and 09:00 of the last day, then the day before.
    const Instant lastDay = kMonday + std::chrono::days(69);
    // Newest first, as the list is ordered. The last entry is 10:00 on the day before, 23 hours
    // before 09:00 of the last day.
    const std::vector<Instant> newest{lastDay + 1h, lastDay + 30min, lastDay, lastDay - 23h};
    EXPECT_EQ(std::vector<Instant>(times.begin(), times.begin() + 4), newest);
    // Rotation has already been applied: running the rule again on what is left finds nothing more
    // to delete.
    EXPECT_TRUE(copiesToDelete(times, time.now).empty());
    EXPECT_LE(times.size(), 10u + 7u + 8u);
    // Nothing from before the eighth week back (the last day is a Sunday).
    EXPECT_GE(times.back(), std::chrono::floor<std::chrono::days>(lastDay) - std::chrono::days(6) - std::chrono::weeks(7));
    // The newest copy holds the last save's bytes exactly.
    EXPECT_EQ(fileText(keeper.folder() / entries.front().name), last);
}

TEST(BackupKeeperTest, CopiesAtStartOnlyWhenTheDocumentChanged) {
    TempFolder temp;
    FakeClock time;
    writeText(temp.path() / "kivora-data.json", document(2, 3, "a"));
    {
        BackupKeeper keeper(temp.path(), time.clock());
        keeper.backUpAtStart();
        keeper.finishPending();
        EXPECT_EQ(keeper.list().size(), 1u);
    }
    // An hour passes so that the thirty-minute limit cannot be the reason why no second copy
    // appears.
    time.now += 1h;
    {
        // A new keeper on the same folder stands for a restart of the application; it can know of
        // the earlier copy only from the files.
        BackupKeeper keeper(temp.path(), time.clock());
        keeper.backUpAtStart();
        keeper.finishPending();
        EXPECT_EQ(keeper.list().size(), 1u) << "unchanged: no second copy";
    }
    writeText(temp.path() / "kivora-data.json", document(2, 4, "b"));
    time.now += 1h;
    // Looks like a temporary file from an interrupted write, by its prefix. The next start must
    // remove it and not list it.
    writeText(temp.path() / "backups" / ".kivora-write-abc123", "half");
    BackupKeeper keeper(temp.path(), time.clock());
    keeper.backUpAtStart();
    keeper.finishPending();
    const auto entries = keeper.list();
    ASSERT_EQ(entries.size(), 2u);
    // Two decks of four cards, so the first entry is the new document and not the earlier one with
    // six.
    EXPECT_EQ(entries[0].summary->cards, 8u);
    EXPECT_FALSE(fs::exists(temp.path() / "backups" / ".kivora-write-abc123")) << "leftovers removed";

    // A damaged data file is never copied.
    writeText(temp.path() / "kivora-data.json", R"({"decks":[)");
    // Again past the thirty minutes, so the damage alone explains the missing copy.
    time.now += 1h;
    BackupKeeper again(temp.path(), time.clock());
    again.backUpAtStart();
    again.finishPending();
    EXPECT_EQ(again.list().size(), 2u);
}

TEST(BackupKeeperTest, SavesCopyAtMostEveryThirtyMinutes) {
    TempFolder temp;
    FakeClock time;
    BackupKeeper keeper(temp.path(), time.clock());
    // The card count differs from call to call, so no save is skipped for being the same as the
    // last one.
    const auto save = [&](int n) {
        keeper.afterSave(document(1, n));
        keeper.finishPending();
        return keeper.list().size();
    };
    EXPECT_EQ(save(1), 1u) << "the first save of a new folder is copied";
    // One minute short of the limit gives no copy; the next step lands on exactly thirty minutes,
    // which is enough.
    time.now += 29min;
    EXPECT_EQ(save(2), 1u);
    time.now += 1min;
    EXPECT_EQ(save(3), 2u);
    EXPECT_EQ(save(4), 2u);
    time.now -= 5h;  // the clock was set back: the newest copy lies in the future
    // The limit must not be measured against a copy dated later than now, or saves would go
    // uncopied for hours.
    EXPECT_EQ(save(5), 3u);
    keeper.afterSave("not json");
    // Two hours on, a copy would be due, so the array is passed over for its shape and not for its
    // timing.
    time.now += 2h;
    keeper.afterSave(R"(["an array"])");
    keeper.finishPending();
    EXPECT_EQ(keeper.list().size(), 3u) << "only documents are copied";
}

TEST(BackupKeeperTest, ListsCountsAndMarksDamagedCopies) {
    TempFolder temp;
    FakeClock time;
    BackupKeeper keeper(temp.path(), time.clock());
    ASSERT_TRUE(keeper.copyNow(document(3, 2)));
    // A valid copy name with cut-off content: it is listed, but without a summary.
    writeText(keeper.folder() / copyName(kMonday - 1h), R"({"decks":[{"cards":[1,2)");
    writeText(keeper.folder() / "notes.txt", "{}");
    // The name is valid here too, but a symbolic link is not listed, and neither is notes.txt.
    fs::create_symlink(temp.path() / "kivora-data.json", keeper.folder() / copyName(kMonday - 2h));
    // Decks and cards counted where they are; look-alikes elsewhere are not.
    time.now += 1s;
    ASSERT_TRUE(keeper.copyNow(R"({"x":{"decks":[{}]},"decks":[{"cards":[{},{}],"y":{"cards":[{}]}},5],"cards":[{}]})"));

    const auto entries = keeper.list();
    ASSERT_EQ(entries.size(), 3u);
    // The decks are the object and the 5, since any element of the top-level array counts. The
    // cards are the two in the first deck; those under "y" lie too deep and those at the top
    // belong to no deck.
    EXPECT_EQ(entries[0].summary->decks, 2u);
    EXPECT_EQ(entries[0].summary->cards, 2u);
    EXPECT_EQ(entries[1].summary->decks, 3u);
    EXPECT_EQ(entries[1].summary->cards, 6u);
    EXPECT_EQ(entries[1].size, document(3, 2).size());
    EXPECT_FALSE(entries[2].summary);
}

// The whole command path without a window. The order of the members matters: the keeper uses the
// folder and the clock, and the dispatcher uses the keeper, so they are built in this order and
// destroyed in reverse.
struct Bridge {
    TempFolder temp;
    FakeClock time;
    std::shared_ptr<BackupKeeper> keeper = std::make_shared<BackupKeeper>(temp.path(), time.clock());
    // Both sets share one table, so a name found in both would make the constructor throw.
    CommandDispatcher dispatcher{[] {
                                     auto commands = coreCommands();
                                     for (auto& command : backupCommands()) commands.push_back(std::move(command));
                                     return commands;
                                 }(),
                                 CommandContext{temp.path(), {}, keeper}};

    // Expects the command itself to run. A refusal still passes, because it comes back as an
    // object with an "error" member; a failed call is reported and yields null, so the test can go
    // on.
    Json call(const std::string& name, Json args = Json::object()) {
        auto result = dispatcher.call(name, std::move(args));
        EXPECT_TRUE(result) << (result ? "" : result.error());
        return result ? *result : Json();
    }
    fs::path dataFile() const { return temp.path() / "kivora-data.json"; }
};

TEST(BackupCommands, RestoreRoundTripKeepsTheReplacedDocument) {
    Bridge bridge;
    const std::string older = document(1, 2, "older");
    const std::string newer = document(4, 1, "newer");
    EXPECT_EQ(bridge.call("write_data", {{"data", older}}), true);
    bridge.keeper->finishPending();
    bridge.time.now += 1h;
    EXPECT_EQ(bridge.call("write_data", {{"data", newer}}), true);
    bridge.keeper->finishPending();

    Json list = bridge.call("list_backups");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]["decks"], 1);
    EXPECT_EQ(list[1]["cards"], 2);
    EXPECT_EQ(list[1]["time"], "2026-03-02T09:00:00.000Z");
    EXPECT_EQ(list[1]["size"], older.size());

    bridge.time.now += 1min;  // the newer document is already copied; restoring adds no duplicate
    // The name is taken from the list, as a user's choice would be; entry 1 is the older document
    // with one deck and two cards.
    const Json restored = bridge.call("restore_backup", {{"name", list[1]["name"]}});
    EXPECT_EQ(restored["restored"], list[1]["name"]);
    EXPECT_EQ(restored["cards"], 2);
    EXPECT_EQ(fileText(bridge.dataFile()), older);
    EXPECT_EQ(bridge.call("list_backups").size(), 2u);

    // Restoring the newer copy back: the older document in place is copied first.
    bridge.time.now += 1min;
    // The newest copy dates from 10:00 and it is now 10:02, yet the replaced document is copied:
    // the thirty-minute limit does not hold for a restore. That the same text was copied at 09:00
    // does not prevent it either.
    bridge.call("restore_backup", {{"name", list[0]["name"]}});
    EXPECT_EQ(fileText(bridge.dataFile()), newer);
    const Json after = bridge.call("list_backups");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(fileText(bridge.keeper->folder() / after[0]["name"].get<std::string>()), older);
}

TEST(BackupCommands, RestoreAcceptsOnlyListedCopies) {
    Bridge bridge;
    const std::string current = document(1, 1, "current");
    bridge.call("write_data", {{"data", current}});
    bridge.keeper->finishPending();
    // A good document, so the link to it can be refused only for being a link and the path to it
    // only for leaving the folder.
    writeText(bridge.temp.path() / "elsewhere.json", document(9, 9));
    fs::create_symlink(bridge.temp.path() / "elsewhere.json", bridge.keeper->folder() / copyName(kMonday - 1h));
    writeText(bridge.keeper->folder() / copyName(kMonday - 2h), "{cut off");
    // Of the made-up copy names, the one three hours back does not exist, the one an hour back is
    // the link and the one two hours back is damaged. The last entry names a real copy, but with a
    // folder in front.
    for (const std::string& name : std::vector<std::string>{"", "../kivora-data.json", "../elsewhere.json", "/etc/passwd", "kivora-data.json",
                                   copyName(kMonday - 3h), copyName(kMonday - 1h), copyName(kMonday - 2h),
                                   "./" + copyName(kMonday)}) {
        const Json result = bridge.call("restore_backup", {{"name", name}});
        EXPECT_TRUE(result.contains("error")) << name;
    }
    // None of the refusals may have touched the data file.
    EXPECT_EQ(fileText(bridge.dataFile()), current);
    // A wrong type fails the call itself, unlike a refused name, so this goes to the dispatcher
    // directly.
    EXPECT_FALSE(bridge.dispatcher.call("restore_backup", {{"name", 5}})) << "a name that is not a string";
}

TEST(BackupCommands, ADamagedDataFileIsKeptAsideNeverOverwritten) {
    Bridge bridge;
    const std::string good = document(2, 2, "good");
    bridge.call("write_data", {{"data", good}});
    bridge.keeper->finishPending();
    // Half of the text leaves its brackets open, so it no longer parses.
    const std::string damaged = good.substr(0, good.size() / 2);
    writeText(bridge.dataFile(), damaged);

    bridge.time.now += 1h;
    const Json list = bridge.call("list_backups");
    ASSERT_EQ(list.size(), 1u);
    bridge.call("restore_backup", {{"name", list[0]["name"]}});
    EXPECT_EQ(fileText(bridge.dataFile()), good);
    EXPECT_EQ(bridge.call("list_backups").size(), 1u) << "the damaged file is not a backup";
    // Kept aside beside the data file, byte for byte.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(bridge.temp.path()))
        if (entry.path().filename().string().starts_with("kivora-data.corrupt-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fileText(aside[0]), damaged);

    // Setting aside refuses a readable document and a missing file; it moves a damaged one.
    EXPECT_TRUE(bridge.call("set_aside_data_file").contains("error"));
    // These bytes are not valid UTF-8, another kind of damage than a cut-off file.
    writeText(bridge.dataFile(), "\xff\xfe not text");
    const Json moved = bridge.call("set_aside_data_file");
    ASSERT_TRUE(moved.contains("name")) << moved.dump();
    EXPECT_EQ(fileText(bridge.temp.path() / moved["name"].get<std::string>()), "\xff\xfe not text");
    EXPECT_FALSE(fs::exists(bridge.dataFile()));
    EXPECT_TRUE(bridge.call("set_aside_data_file").contains("error"));
    // The clock has not moved since the restore, so both files were set aside at the same instant
    // and the second still needed a name of its own.
    EXPECT_EQ(namesIn(bridge.temp.path()).size(), 3u);  // backups/ and the two damaged files
}

TEST(BackupCommands, OpenFolderShowsTheBackupsFolder) {
    Bridge bridge;
    // The bridge passes empty shell services, so the command has nothing to open the folder with
    // and answers false.
    EXPECT_EQ(bridge.call("open_backups_folder"), false) << "no file manager to hand";
    TempFolder temp;
    std::vector<fs::path> opened;
    ShellServices shell;
    // Records the folder in place of opening it. The list is captured by reference and declared
    // before the dispatcher, so it outlives the worker that calls this.
    shell.openFolder = [&](const fs::path& folder) {
        opened.push_back(folder);
        return true;
    };
    CommandDispatcher dispatcher(backupCommands(), CommandContext{temp.path(), shell, std::make_shared<BackupKeeper>(temp.path())});
    EXPECT_EQ(*dispatcher.call("open_backups_folder", Json::object()), true);
    ASSERT_EQ(opened.size(), 1u);
    // The command passes on the backups folder, not the data folder it was given.
    EXPECT_EQ(opened[0], temp.path() / "backups");
}

}  // namespace
