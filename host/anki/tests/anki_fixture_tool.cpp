// Writes Anki packages to disk for the benchmarks and the fuzzing corpus.
//   anki_fixture_tool bench <out.apkg> <notes> [legacy|current]
//   anki_fixture_tool sample <out.apkg> legacy|anki21|current
//   anki_fixture_tool corpus <folder>

#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>

#include "anki_fixtures.hpp"

namespace fixtures = kivora::anki::fixtures;

namespace {

// A small collection with a named deck, a reversed note type, a cloze note
// with a hint and a note with markup; the same notes in either schema.
fixtures::Collection sampleCollection(fixtures::Collection::Schema schema) {
    // Built first and copied below, so both schemas hold the same three notes and differ in where
    // decks and note types are kept.
    fixtures::Collection legacy;
    legacy.decksJson = R"({"1":{"name":"Default"},"2":{"name":"Spanish"}})";
    // The raw string needs the delimiter j because the note type name is followed by )" in the
    // JSON, which would end a plain R"( literal.
    legacy.modelsJson = R"j({"10":{"name":"Basic (and reversed card)","type":0},"20":{"name":"Cloze","type":1}})j";
    // The second note leaves its c2 marker open, and the third names note type 30, which
    // modelsJson does not define. The literal is split after \x1f because a hex escape swallows
    // the hex digits that follow it, and "back" starts with three of them.
    legacy.notes = {{10, "<b>hablar</b>&amp;\x1fto speak", " verbs ar "},
                    {20,
                     "The {{c1::Seine::river}} {{c2::x\x1f"
                     "back"},
                    {30, "a<br>b\x1f"}};
    // The JSON strings come along in the copy, but databaseBytes writes empty text in their place
    // for the current schema.
    fixtures::Collection current = legacy;
    current.schema = fixtures::Collection::Schema::current;
    // In deck rows \x1f separates the levels of a deck name, so the second row is the deck Spanish
    // inside Lang.
    current.deckRows = {{1, "Default"}, {2, "Lang\x1fSpanish"}};
    current.noteTypeRows = {{10, "Basic (and reversed card)"}, {20, "Cloze"}};
    return schema == fixtures::Collection::Schema::current ? current : legacy;
}

void writeCorpus(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const fixtures::Collection legacy = sampleCollection(fixtures::Collection::Schema::legacy);
    const fixtures::Collection current = sampleCollection(fixtures::Collection::Schema::current);

    // The first byte tells the fuzzing target how to use the rest (see fuzz/anki_fuzz.cpp):
    // 0 a whole package, 1 a database to zip, 2 a database to compress and zip.
    const auto write = [&](const std::string& name, char mode, const std::string& bytes) {
        // The one-character string keeps mode 0 as a real NUL byte in front, which a C string
        // would lose.
        fixtures::writeFile(folder / name, std::string(1, mode) + bytes);
    };
    write("legacy.apkg", 0, fixtures::legacyPackage(legacy));
    write("anki21.apkg", 0, fixtures::anki21Package(current));
    write("current.apkg", 0, fixtures::currentPackage(current));
    // Stored without Deflate, so the database bytes stand in the package as they are.
    write("stored.apkg", 0, fixtures::zipBytes({{"collection.anki2", fixtures::databaseBytes(legacy), false}}));
    write("legacy.db", 1, fixtures::databaseBytes(legacy));
    write("current.db", 1, fixtures::databaseBytes(current));
    // Mode 2 leaves the compressing to the fuzzing target, so these are plain database bytes in
    // spite of the file name.
    write("current.zst", 2, fixtures::databaseBytes(current));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string command = argc > 1 ? argv[1] : "";
        if (command == "bench" && (argc == 4 || argc == 5)) {
            const std::string layout = argc == 5 ? argv[4] : "legacy";
            const int notes = std::atoi(argv[3]);
            if (layout == "current") {
                fixtures::writeFile(argv[2], fixtures::currentPackage(fixtures::benchmarkCollection(
                                                 notes, fixtures::Collection::Schema::current)));
            } else {
                // The legacy schema goes under the entry name collection.anki21 here, with no
                // collection.anki2 beside it.
                fixtures::writeFile(
                    argv[2],
                    fixtures::zipBytes({{"collection.anki21", fixtures::databaseBytes(fixtures::benchmarkCollection(
                                                                  notes, fixtures::Collection::Schema::legacy))},
                                        {"media", "{}"}}));
            }
            return 0;
        }
        if (command == "sample" && argc == 4) {
            const std::string layout = argv[3];
            const auto current = sampleCollection(fixtures::Collection::Schema::current);
            if (layout == "legacy") {
                fixtures::writeFile(argv[2], fixtures::legacyPackage(sampleCollection(fixtures::Collection::Schema::legacy)));
            } else if (layout == "anki21") {
                fixtures::writeFile(argv[2], fixtures::anki21Package(current));
            } else if (layout == "current") {
                fixtures::writeFile(argv[2], fixtures::currentPackage(current));
            } else {
                // Wrong usage exits with 2, a failure while building or writing with 1.
                std::cerr << "unknown layout " << layout << '\n';
                return 2;
            }
            return 0;
        }
        if (command == "corpus" && argc == 3) {
            writeCorpus(argv[2]);
            return 0;
        }
        std::cerr << "usage: anki_fixture_tool bench <out.apkg> <notes> [legacy|current]\n"
                     "       anki_fixture_tool sample <out.apkg> legacy|anki21|current\n"
                     "       anki_fixture_tool corpus <folder>\n";
        return 2;
    } catch (const std::exception& error) {
        // The fixtures report failed checks as std::runtime_error, and create_directories throws
        // on failure too, so both end here.
        std::cerr << error.what() << '\n';
        return 1;
    }
}
