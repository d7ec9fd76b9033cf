#pragma once
// Read-only access to an extracted Anki collection database.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "outcome.hpp"

namespace kivora::anki {

struct RawNote {
    std::int64_t noteTypeId;
    std::string_view fields;  // valid until the next note
    std::string_view tags;
};

class CollectionDatabase {
public:
    // Opens the file read-only. SQLite reads lazily, so a file that is not a
    // database opens fine and only its queries fail.
    static Outcome<CollectionDatabase> open(const std::filesystem::path& file);

    // Deck id -> deck name. Best effort: unreadable parts are left out.
    std::map<std::int64_t, std::string> deckNames() const;
    // Note type id -> "basic", "reverse" or "cloze". Best effort as above.
    std::map<std::int64_t, std::string> noteTypes() const;

    // Calls `visit` for every readable note in query order. Fails only when
    // the notes cannot be queried at all.
    Outcome<bool> forEachNote(const std::function<void(const RawNote&)>& visit) const;

private:
    struct ConnectionDeleter {
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    explicit CollectionDatabase(sqlite3* db) : db_(db) {}

    std::unique_ptr<sqlite3, ConnectionDeleter> db_;
};

}  // namespace kivora::anki
