/*
 * Checks readAnkiPackage from file to result: a test builds package bytes with the fixtures,
 * writes them into its scratch folder, reads the file back and compares the deck or the error
 * text. AnkiPackageTest points TMPDIR at that folder before a test and afterwards checks that no
 * temporary database remains. Failures and deck names are tables of cases run through
 * parameterized tests, and the rest are single tests for card conversion, entry choice, JSON
 * output and parallel reading.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <thread>

#include "anki_fixtures.hpp"
#include "anki_package.hpp"
#include "temp_database_file.hpp"

namespace kivora::anki {
namespace {

using fixtures::Collection;
using fixtures::Note;

// Every reading gets a private temporary folder, so the tests can check that
// nothing is left behind.
class AnkiPackageTest : public testing::Test {
protected:
    // scratch_ is a member and so exists before SetUp runs; it was made under the old TMPDIR, and
    // folders the fixtures make from here on land inside it.
    void SetUp() override {
        const char* previous = std::getenv("TMPDIR");
        // Copied because setenv may invalidate the pointer from getenv. An empty optional means
        // the variable was not set, which TearDown restores with unsetenv rather than an empty
        // value.
        previousTmp_ = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("TMPDIR", scratch_.path().c_str(), 1);
    }
    void TearDown() override {
        // The streamed message is evaluated just when the check fails, so front() is not called on
        // an empty list. The check comes before TMPDIR is restored, and scratch_ is still there,
        // since members are destroyed after TearDown.
        EXPECT_TRUE(leftovers().empty()) << "temporary database left behind: " << leftovers().front();
        if (previousTmp_) {
            ::setenv("TMPDIR", previousTmp_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }

    std::vector<std::string> leftovers() const {
        std::vector<std::string> files;
        std::error_code ignored;
        // With the error_code a folder that does not exist gives an empty range instead of an
        // exception, which counts as nothing left behind.
        for (const auto& entry : std::filesystem::directory_iterator(tempDatabaseFolder(), ignored)) {
            files.push_back(entry.path().string());
        }
        return files;
    }

    // Goes through a real file because the reader takes a path. The file name matters: it supplies
    // the deck name when the collection has none to offer. A second call with the same name
    // overwrites the first package.
    Outcome<Deck> read(std::string_view packageBytes, std::string_view fileName = "Spanish Verbs.apkg",
                       ReadLimits limits = {}) {
        const auto path = scratch_ / fileName;
        fixtures::writeFile(path, packageBytes);
        return readAnkiPackage(path, limits);
    }

    fixtures::ScratchFolder scratch_;
    std::optional<std::string> previousTmp_;
};

// Leaves modelsJson at "{}", so the note type ids used with it are unknown to the collection and
// the type falls back to what the note's text suggests.
Collection withNotes(std::vector<Note> notes) {
    Collection collection;
    collection.notes = std::move(notes);
    return collection;
}

Collection currentCollection() {
    Collection collection;
    collection.schema = Collection::Schema::current;
    // The \x1f between the levels is expected to come out as "Languages::Spanish".
    collection.deckRows = {{1, "Default"}, {1650000000000, "Languages\x1fSpanish"}};
    collection.noteTypeRows = {{10, "Basic (and reversed card)"}, {20, "Cloze"}};
    collection.notes = {{10, "hablar\x1fto speak", " verbs ar "},
                        {20,
                         "Yo {{c1::hablo}}\x1f"
                         "extra",
                         ""}};
    return collection;
}

// ---------------------------------------------------------------------------
// Packages that fail, each with the message the user sees.

struct FailureCase {
    std::string label;
    // A function instead of ready bytes, so the package is built when its test runs. A fixture
    // that throws then fails that one test rather than the setup of the whole table.
    std::function<std::string()> package;
    std::string error;
};

class PackageFailure : public AnkiPackageTest, public testing::WithParamInterface<FailureCase> {};

TEST_P(PackageFailure, ReportsTheMessage) {
    const Outcome<Deck> deck = read(GetParam().package());
    // Stops here on success, because there is no error to compare in that case.
    ASSERT_FALSE(deck.has_value());
    EXPECT_EQ(deck.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Packages, PackageFailure,
    testing::Values(
        FailureCase{"NotAZip", [] { return std::string("this is plain text, not an archive"); },
                    "Not a valid zip: Not a zip archive"},
        // libzip reads an empty file as an empty archive.
        FailureCase{"EmptyFile", [] { return std::string(); }, "No collection database found in apkg"},
        FailureCase{"NoDatabase",
                    [] {
                        // A valid archive whose single entry is not a collection database.
                        return fixtures::zipBytes({{"media", "{}"}});
                    },
                    "No collection database found in apkg"},
        FailureCase{"WrongCaseName",
                    [] {
                        // The name differs from a known one in the capital C alone, so this pins
                        // down that the lookup respects case.
                        return fixtures::zipBytes({{"Collection.anki2", fixtures::databaseBytes({})}});
                    },
                    "No collection database found in apkg"},
        FailureCase{"DamagedEntry",
                    [] {
                        // The entry is stored, as damageEntry requires. The flipped byte then
                        // changes the content without breaking a Deflate stream, and the checksum
                        // is what fails.
                        return fixtures::damageEntry(
                            fixtures::zipBytes({{"collection.anki2", fixtures::databaseBytes({}), false}}),
                            "collection.anki2");
                    },
                    "Failed to read database"},
        FailureCase{"EncryptedEntry",
                    [] {
                        // The two flags are compressed and encrypted, in that order.
                        return fixtures::zipBytes({{"collection.anki2", fixtures::databaseBytes({}), true, true}});
                    },
                    "No password provided"},
        FailureCase{"NotSqlite",
                    [] {
                        // The entry unpacks without trouble; the content is what is wrong, so the
                        // error comes from the later step that reads notes.
                        return fixtures::zipBytes({{"collection.anki21", std::string(4096, 'x')}});
                    },
                    "Failed to read notes"},
        FailureCase{"NoNotesTable",
                    [] {
                        // A proper database without the table gives the same message as a file
                        // that is no database at all.
                        Collection collection;
                        collection.withNotesTable = false;
                        return fixtures::legacyPackage(collection);
                    },
                    "Failed to read notes"},
        FailureCase{"ZstdGarbage",
                    [] {
                        // The content does not start with the zstd signature. The end of the
                        // expected message is zstd's own text for that.
                        return fixtures::zipBytes({{"collection.anki21b", std::string(4096, 'x')}});
                    },
                    "Failed to decompress database (damaged or encrypted): Unknown frame descriptor"},
        FailureCase{"ZstdTruncated",
                    [] {
                        // Half of a real frame has a valid start and ends too early, which must be
                        // told apart from garbage.
                        std::string compressed = fixtures::zstdCompress(fixtures::databaseBytes({}));
                        compressed.resize(compressed.size() / 2);
                        return fixtures::zipBytes({{"collection.anki21b", compressed}});
                    },
                    "Failed to decompress database (damaged or encrypted): the compressed data is truncated"},
        FailureCase{"ZstdEmpty",
                    [] {
                        // Zero bytes are not a zstd frame, not even an empty one, and have a
                        // message of their own.
                        return fixtures::zipBytes({{"collection.anki21b", ""}});
                    },
                    "Failed to decompress database (damaged or encrypted): the compressed data is empty"}),
    [](const testing::TestParamInfo<FailureCase>& info) { return info.param.label; });

TEST_F(AnkiPackageTest, MissingFileGivesTheSystemMessage) {
    // Both paths fail before any zip parsing, so the expected texts are those of the operating
    // system. The second path exists but is a folder.
    const Outcome<Deck> deck = readAnkiPackage(scratch_ / "absent.apkg");
    ASSERT_FALSE(deck.has_value());
    EXPECT_EQ(deck.error(), "No such file or directory");
    const Outcome<Deck> folder = readAnkiPackage(scratch_.path());
    ASSERT_FALSE(folder.has_value());
    EXPECT_EQ(folder.error(), "Is a directory");
}

TEST_F(AnkiPackageTest, DecompressionBombsStopAtTheLimit) {
    // 8 MiB of zeros shrink to a tiny package, while the limit is 4 << 20 bytes, or 4 MiB, so the
    // size on disk cannot give them away. The limit has to act on the unpacked data.
    const std::string huge(std::size_t{8} << 20, '\0');
    const ReadLimits limits{std::uint64_t{4} << 20};
    // Stored in the zip, so the growth comes from zstd alone. The second package below covers the
    // same limit for Deflate.
    const auto zstd =
        read(fixtures::zipBytes({{"collection.anki21b", fixtures::zstdCompress(huge), false}}), "bomb.apkg", limits);
    ASSERT_FALSE(zstd.has_value());
    EXPECT_EQ(zstd.error(), "Collection database is too large (over 4 MiB)");
    const auto deflate = read(fixtures::zipBytes({{"collection.anki2", huge}}), "bomb.apkg", limits);
    ASSERT_FALSE(deflate.has_value());
    EXPECT_EQ(deflate.error(), "Collection database is too large (over 4 MiB)");
}

// ---------------------------------------------------------------------------
// Packages that read, with the cards they give.

TEST_F(AnkiPackageTest, LegacyCollectionTurnsNotesIntoCards) {
    Collection collection;
    // "Default" gives way to another named deck, and the id "x" is not a number, which leaves
    // "Spanish".
    collection.decksJson = R"({"1":{"name":"Default"},"1500":{"name":"Spanish"},"x":{"name":"Bad id"}})";
    // Type 30 is a cloze type by its name although its type is 0, and type 40 has a floating-point
    // 1.0, which is expected to count as basic.
    collection.modelsJson = R"j({"10":{"name":"Basic (and reversed card)","type":0},"20":{"name":"Cloze","type":1},)j"
                            R"("30":{"name":"My Cloze Notes","type":0},"40":{"name":"Basic","type":1.0}})";
    // Nine notes give eight cards: the one whose front is just an image has no text left and is
    // dropped. The first note's tags are split by spaces, a double space and an ideographic space
    // (U+3000).
    collection.notes = {
        {10, "<b>hablar</b>\x1fto <i>speak</i>&nbsp;", " verbs  ar\xE3\x80\x80regular "},
        {20, "no markers here\x1f"},
        {30, "by name\x1f"},
        {40, "float type\x1f"},
        {99, "unknown type"},
        {10,
         "<img src=\"only.png\">\x1f"
         "back"},
        {10, "&lt;b&gt;bold&lt;/b&gt;\x1fx"},
        {10, "{{cat}}\x1f"},
        {20, "The {{c1::Seine::river}} flows\x1f"},
    };
    const Outcome<Deck> deck = read(fixtures::legacyPackage(collection));
    ASSERT_TRUE(deck.has_value()) << deck.error();
    EXPECT_EQ(deck->name, "Spanish");
    // Cards keep the order of the notes. The text field is set when the front has {{...}} markers:
    // "{{c1::Seine::river}}" loses its number and hint and becomes "{{Seine}}", while a cloze note
    // without markers has none. "{{cat}}" turns a note of the reversed type into a cloze card.
    const std::vector<Card> expected = {
        {"reverse", "hablar", "to speak", std::nullopt, {"verbs", "ar", "regular"}},
        {"cloze", "no markers here", "", std::nullopt, {}},
        {"cloze", "by name", "", std::nullopt, {}},
        {"basic", "float type", "", std::nullopt, {}},
        {"basic", "unknown type", "", std::nullopt, {}},
        {"reverse", "<b>bold</b>", "x", std::nullopt, {}},
        {"cloze", "{{cat}}", "", "{{cat}}", {}},
        {"cloze", "The {{c1::Seine::river}} flows", "", "The {{Seine}} flows", {}},
    };
    // An ASSERT, because the loop below indexes cards by the expected size.
    ASSERT_EQ(deck->cards.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(deck->cards[i].type, expected[i].type);
        EXPECT_EQ(deck->cards[i].front, expected[i].front);
        EXPECT_EQ(deck->cards[i].back, expected[i].back);
        EXPECT_EQ(deck->cards[i].text, expected[i].text);
        EXPECT_EQ(deck->cards[i].tags, expected[i].tags);
    }
}

TEST_F(AnkiPackageTest, UnreadableRowsAreSkippedAndMissingTagsCountAsNone) {
    Collection collection = withNotes({{1, "kept\x1f"}});
    // The first row has text where the note type id belongs, the second has a blob as its fields
    // and the fourth has fields that are not valid UTF-8; these three are skipped. The third has a
    // blob as its tags and is kept without tags.
    collection.extraSql = {
        "INSERT INTO notes VALUES (1, 'a', 'text id', 0, 0, '', 'mid is text', '', 0, 0, '')",
        "INSERT INTO notes VALUES (2, 'b', 1, 0, 0, '', x'ff00', '', 0, 0, '')",
        "INSERT INTO notes VALUES (3, 'c', 1, 0, 0, x'ff', 'binary tags', '', 0, 0, '')",
        "INSERT INTO notes VALUES (4, 'd', 1, 0, 0, '', CAST(x'c328' AS TEXT), '', 0, 0, '')",
    };
    const Outcome<Deck> deck = read(fixtures::legacyPackage(collection));
    ASSERT_TRUE(deck.has_value()) << deck.error();
    // Five rows, of which the third extra one and the fixture's own note remain.
    ASSERT_EQ(deck->cards.size(), 2u);
    EXPECT_EQ(deck->cards[0].front, "binary tags");  // rowid 3 comes before the fixture's notes
    EXPECT_TRUE(deck->cards[0].tags.empty());
    EXPECT_EQ(deck->cards[1].front, "kept");
}

struct DeckNameCase {
    std::string label;
    std::string decksJson;
    std::string fileName;
    std::string expected;
};

class DeckName : public AnkiPackageTest, public testing::WithParamInterface<DeckNameCase> {};

TEST_P(DeckName, IsChosenFromTheCollectionOrTheFileName) {
    // One note of an unknown type is enough, since this test looks at the deck name alone.
    Collection collection = withNotes({{1, "front"}});
    collection.decksJson = GetParam().decksJson;
    const Outcome<Deck> deck = read(fixtures::legacyPackage(collection), GetParam().fileName);
    ASSERT_TRUE(deck.has_value()) << deck.error();
    EXPECT_EQ(deck->name, GetParam().expected);
}

// Ids are ordered as signed numbers, so -5 comes before 9, and "+3" is accepted while "1a" and a
// number too big for 64 bits are not. "Default" is used when no other deck has a usable name.
// Without any usable name the file name serves, cut at its last dot: "deck.v2.colpkg" gives
// "deck.v2", and ".apkg" stays whole because its leading dot starts no extension.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeckName,
    testing::Values(
        DeckNameCase{"FirstNonDefaultById", R"({"9":{"name":"Later"},"1":{"name":"Default"},"-5":{"name":"First"}})",
                     "a.apkg", "First"},
        DeckNameCase{"OnlyDefault", R"({"1":{"name":"Default"}})", "a.apkg", "Default"},
        DeckNameCase{"SignedAndHugeIds",
                     R"({"+3":{"name":"Plus"},"99999999999999999999":{"name":"Too big"},"1a":{"name":"No"}})", "a.apkg",
                     "Plus"},
        DeckNameCase{"InvalidMembersSkipped", R"({"1":{"name":7},"2":"Spanish","3":{}})", "Spanish Verbs.apkg",
                     "Spanish Verbs"},
        DeckNameCase{"NotJson", "{not json", "Spanish Verbs.apkg", "Spanish Verbs"},
        DeckNameCase{"FileNameKeepsInnerDots", "[]", "deck.v2.colpkg", "deck.v2"},
        DeckNameCase{"HiddenFileName", "{}", ".apkg", ".apkg"}),
    [](const testing::TestParamInfo<DeckNameCase>& info) { return info.param.label; });

TEST_F(AnkiPackageTest, NewestDatabaseEntryWinsWhereverItStands) {
    const std::string legacy = fixtures::databaseBytes(withNotes({{1, "from anki2"}}));
    const std::string anki21 = fixtures::databaseBytes(withNotes({{1, "from anki21"}}));
    // Entries named collection.anki21b hold zstd data, so this one is compressed and the other two
    // are not.
    const std::string anki21b = fixtures::zstdCompress(fixtures::databaseBytes(withNotes({{1, "from anki21b"}})));

    // The databases differ in their note text, so the front of the first card tells which entry
    // was read. A failed or empty reading gives "error", which matches none of the expected texts.
    const auto front = [&](const std::vector<fixtures::Entry>& entries) {
        const Outcome<Deck> deck = read(fixtures::zipBytes(entries));
        return deck.has_value() && !deck->cards.empty() ? deck->cards[0].front : "error";
    };
    // The same two entries appear in both orders, so a reader that took the first or the last one
    // would fail one of the checks.
    EXPECT_EQ(front({{"collection.anki21", anki21}, {"collection.anki2", legacy}}), "from anki21");
    EXPECT_EQ(front({{"collection.anki2", legacy}, {"collection.anki21", anki21}}), "from anki21");
    EXPECT_EQ(front({{"collection.anki2", legacy}, {"collection.anki21", anki21}, {"collection.anki21b", anki21b}}),
              "from anki21b");
    EXPECT_EQ(front({{"collection.anki21b", anki21b}}), "from anki21b");
}

TEST_F(AnkiPackageTest, CurrentPackageIsReadInsteadOfItsStandIn) {
    const Outcome<Deck> deck = read(fixtures::currentPackage(currentCollection()));
    ASSERT_TRUE(deck.has_value()) << deck.error();
    EXPECT_EQ(deck->name, "Languages::Spanish");
    ASSERT_EQ(deck->cards.size(), 2u);
    EXPECT_EQ(deck->cards[0].type, "reverse");
    EXPECT_EQ(deck->cards[0].tags, (std::vector<std::string>{"verbs", "ar"}));
    EXPECT_EQ(deck->cards[1].type, "cloze");
    EXPECT_EQ(deck->cards[1].text, "Yo {{hablo}}");
}

TEST_F(AnkiPackageTest, Anki21WithNoteTypesTableAndWalJournal) {
    Collection collection = currentCollection();
    collection.walJournal = true;
    // Byte 18 of an SQLite header is the write version, and 2 means WAL. Without this check the
    // test could pass on an ordinary database and prove nothing about WAL.
    ASSERT_EQ(fixtures::databaseBytes(collection)[18], 2) << "the fixture should be in WAL mode";
    // Puts the current schema under the name collection.anki21, so the names of decks and note
    // types must come from the tables although the entry is not collection.anki21b.
    const Outcome<Deck> deck = read(fixtures::anki21Package(collection));
    ASSERT_TRUE(deck.has_value()) << deck.error();
    EXPECT_EQ(deck->name, "Languages::Spanish");
    ASSERT_EQ(deck->cards.size(), 2u);
    EXPECT_EQ(deck->cards[0].type, "reverse");
}

TEST_F(AnkiPackageTest, StandInAloneIsReadAsTheOldFormatSaysAndEmptyCollectionsSucceed) {
    const Outcome<Deck> standIn = read(fixtures::zipBytes({{"collection.anki2", fixtures::standInDatabaseBytes()}}));
    ASSERT_TRUE(standIn.has_value()) << standIn.error();
    EXPECT_EQ(standIn->name, "Default");
    ASSERT_EQ(standIn->cards.size(), 1u);
    EXPECT_EQ(standIn->cards[0].front, fixtures::standInNote);

    // The front is empty once <br> is stripped, so the note is dropped. A package with no cards
    // left is still a success, not an error.
    const Outcome<Deck> empty = read(fixtures::legacyPackage(withNotes({{1,
                                                                         "<br>\x1f"
                                                                         "back"}})));
    ASSERT_TRUE(empty.has_value()) << empty.error();
    EXPECT_TRUE(empty->cards.empty());
}

TEST_F(AnkiPackageTest, ResultRecordKeepsItsKeyOrder) {
    Collection collection = withNotes({{1,
                                        "The {{c1::Seine}}\x1f"
                                        "river",
                                        "geo"},
                                       {1,
                                        "Front\x1f"
                                        "Back"}});
    collection.decksJson = R"({"2":{"name":"Rivers"}})";
    const Outcome<Deck> deck = read(fixtures::legacyPackage(collection));
    // Compared as a whole string, so the order of the keys counts, as do the null for a missing
    // text and the empty array for missing tags.
    EXPECT_EQ(ankiResultJson(deck),
              R"({"decks":[{"name":"Rivers","cards":[)"
              R"({"type":"cloze","front":"The {{c1::Seine}}","back":"river","text":"The {{Seine}}","tags":["geo"]},)"
              R"({"type":"basic","front":"Front","back":"Back","text":null,"tags":[]}]}]})");
    // The quotes inside the message must be escaped in the output.
    EXPECT_EQ(ankiResultJson(Failure("Failed to read notes \"x\"")), R"({"error":"Failed to read notes \"x\""})");
}

TEST_F(AnkiPackageTest, ConcurrentReadingsKeepApart) {
    std::vector<std::string> packages;
    // Even numbers become legacy packages and odd ones anki21 packages, so both layouts are read
    // side by side. All files are written before the first thread starts.
    for (int i = 0; i < 6; ++i) {
        Collection collection = withNotes({{1, "note of package " + std::to_string(i)}});
        collection.decksJson = R"({"5":{"name":"Deck )" + std::to_string(i) + R"("}})";
        const auto path = scratch_ / ("p" + std::to_string(i) + ".apkg");
        fixtures::writeFile(path,
                            i % 2 == 0 ? fixtures::legacyPackage(collection) : fixtures::anki21Package(collection));
        packages.push_back(path.string());
    }
    // Sized in advance, so a thread writes to its own element and the vector does not move while
    // they run.
    std::vector<std::string> names(packages.size());
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < packages.size(); ++i) {
        // i is captured by value, since the loop changes it while the thread runs; the rest is
        // shared by reference and outlives the threads.
        threads.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round) {
                const Outcome<Deck> deck = readAnkiPackage(packages[i]);
                names[i] =
                    deck.has_value() && deck->cards.size() == 1 ? deck->name + "|" + deck->cards[0].front : "failed";
                // Stops at the first failure, or a later round that succeeds would overwrite it.
                if (names[i] == "failed") return;
            }
        });
    }
    // Joining first makes the results complete and visible to this thread before they are
    // compared.
    for (auto& thread : threads) thread.join();
    for (std::size_t i = 0; i < packages.size(); ++i) {
        // Deck name and note text carry the same number, so data mixed between two readings shows
        // up, such as "Deck 1" with the note of package 2.
        EXPECT_EQ(names[i], "Deck " + std::to_string(i) + "|note of package " + std::to_string(i));
    }
}

}  // namespace
}  // namespace kivora::anki
