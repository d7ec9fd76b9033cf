#pragma once
// The zip archive of an Anki package and the collection database inside it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "outcome.hpp"
#include "temp_database_file.hpp"

struct zip;
struct zip_file;

namespace kivora::anki {

// One opened database entry of the archive, read from start to end once.
class DatabaseEntry {
public:
    enum class Encoding { plain, zstd };

    // Copies the database into `target`, decompressing a zstd-compressed one,
    // and stops with an error once it would exceed `maxDatabaseBytes`.
    // Returns the database's size.
    Outcome<std::uint64_t> copyTo(TempDatabaseFile& target, std::uint64_t maxDatabaseBytes);

private:
    friend class PackageArchive;
    struct EntryDeleter {
        void operator()(zip_file* entry) const;
    };
    DatabaseEntry(zip_file* entry, Encoding encoding) : entry_(entry), encoding_(encoding) {}

    std::unique_ptr<zip_file, EntryDeleter> entry_;
    Encoding encoding_;
};

class PackageArchive {
public:
    // Opens `bytes` (which must outlive the archive) as a zip archive.
    static Outcome<PackageArchive> open(std::string_view bytes);

    // Opens the collection database entry. The newest database the package
    // holds wins: "collection.anki21b" (zstd), then "collection.anki21", then
    // "collection.anki2". Current Anki writes a stand-in "collection.anki2"
    // beside "collection.anki21b" that only asks the user to update, so the
    // legacy name comes last. The entry must not outlive the archive.
    Outcome<DatabaseEntry> openDatabase();

private:
    struct ArchiveDeleter {
        void operator()(zip* archive) const;
    };
    explicit PackageArchive(zip* archive) : archive_(archive) {}

    std::unique_ptr<zip, ArchiveDeleter> archive_;
};

}  // namespace kivora::anki
