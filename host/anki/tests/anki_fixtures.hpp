#pragma once
// Builds real Anki packages for tests, the fuzzing corpus and benchmarks:
// SQLite collections in the legacy and the current schema, zipped with libzip,
// optionally zstd-compressed, damaged or encrypted.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivora::anki::fixtures {

struct Note {
    std::int64_t noteTypeId;
    std::string fields;  // joined with U+001F
    std::string tags = "";
};

struct Collection {
    // Legacy collections keep decks and note types as JSON in col.decks and
    // col.models; current ones (schema 18) leave those empty and use tables.
    enum class Schema { legacy, current };
    Schema schema = Schema::legacy;
    std::string decksJson = R"({"1":{"name":"Default"}})";                          // legacy only
    std::string modelsJson = "{}";                                                  // legacy only
    std::vector<std::pair<std::int64_t, std::string>> deckRows = {{1, "Default"}};  // current only
    std::vector<std::pair<std::int64_t, std::string>> noteTypeRows;                 // current only
    std::vector<Note> notes;
    bool withNotesTable = true;
    bool walJournal = false;
    std::vector<std::string> extraSql;  // run after the notes are in
};

// The bytes of an SQLite file holding `collection`.
std::string databaseBytes(const Collection& collection);

// The collection current Anki writes beside "collection.anki21b" for old versions.
std::string standInDatabaseBytes();
inline constexpr std::string_view standInNote =
    "Please update to the latest Anki version, then import the .colpkg/.apkg file again.";

struct Entry {
    std::string name;
    std::string bytes;
    bool compressed = true;  // Deflate, else stored
    bool encrypted = false;  // AES-256 with the password "secret"
};

std::string zipBytes(const std::vector<Entry>& entries);
std::string zstdCompress(std::string_view bytes);

// Flips one byte in the middle of the stored data of `entryName` (which must be
// stored uncompressed), so that reading it fails its checksum.
std::string damageEntry(std::string zip, std::string_view entryName);

// Common package layouts.
std::string legacyPackage(const Collection& collection);   // collection.anki2
std::string anki21Package(const Collection& collection);   // collection.anki21 (+ collection.anki2 stand-in)
std::string currentPackage(const Collection& collection);  // collection.anki21b + stand-in collection.anki2

// A large realistic collection for benchmarks: `noteCount` notes of mixed types.
Collection benchmarkCollection(int noteCount, Collection::Schema schema);

void writeFile(const std::filesystem::path& path, std::string_view bytes);

// A fresh folder removed with everything in it at the end of the scope.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace kivora::anki::fixtures
