/*
 * Turns a Collection description into the bytes of an SQLite file and wraps those bytes in a zip
 * package. SQLite and libzip work on real files, so databaseBytes and zipBytes write into a
 * ScratchFolder of their own, close the file and then read it back as a string. The package
 * functions chain these steps: database, zstd where the layout asks for it, then zip. Failed
 * checks throw, and calls share no changing state of their own.
 */
#include "anki_fixtures.hpp"

#include <sqlite3.h>
#include <stdlib.h>
#include <zip.h>
#include <zstd.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace kivora::anki::fixtures {
namespace {

// Turns a failed library call into an exception, so the builders can return plain strings. The
// message is put together even when ok is true.
void check(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("fixture: " + what);
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    check(in.good(), "cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares byte by byte without regard to case, so "Basic" equals "basic" and the unique name
// indexes treat them as duplicates. SQLite passes lengths because the text need not end in a NUL.
int compareUnicase(void*, int leftLength, const void* left, int rightLength, const void* right) {
    const std::string_view l(static_cast<const char*>(left), static_cast<std::size_t>(leftLength));
    const std::string_view r(static_cast<const char*>(right), static_cast<std::size_t>(rightLength));
    for (std::size_t i = 0; i < l.size() && i < r.size(); ++i) {
        // tolower is undefined for negative values, and bytes from 0x80 up are negative where char
        // is signed, hence the casts.
        const int a = std::tolower(static_cast<unsigned char>(l[i]));
        const int b = std::tolower(static_cast<unsigned char>(r[i]));
        if (a != b) return a < b ? -1 : 1;
    }
    // With an equal common part the shorter name sorts first: "Cloze" comes before "Cloze 2".
    return l.size() == r.size() ? 0 : (l.size() < r.size() ? -1 : 1);
}

// Owns one SQLite connection. Copying is off because two owners would close the same handle.
class Database {
public:
    explicit Database(const std::filesystem::path& path) {
        check(sqlite3_open(path.c_str(), &db_) == SQLITE_OK, "open database");
        // A database file stores just the name of a collation, so this connection must register it
        // before currentTables builds indexes that use it.
        sqlite3_create_collation(db_, "unicase", SQLITE_UTF8, nullptr, compareUnicase);
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void exec(const std::string& sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error);
        // The message is copied and SQLite's buffer freed before check, which may throw.
        const std::string message = error != nullptr ? error : "";
        sqlite3_free(error);
        check(rc == SQLITE_OK, sql + ": " + message);
    }

    // Runs `sql` once per row of `rows`, binding the row's values in order.
    template <class Row, class Bind>
    void insertAll(const char* sql, const std::vector<Row>& rows, Bind bind) {
        // The statement is prepared once and reused. sqlite3_reset keeps the bound values, so bind
        // has to set each parameter, or a row would inherit the value of the row before it.
        sqlite3_stmt* statement = nullptr;
        check(sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK, sql);
        for (const Row& row : rows) {
            bind(statement, row);
            check(sqlite3_step(statement) == SQLITE_DONE, sql);
            sqlite3_reset(statement);
        }
        sqlite3_finalize(statement);
    }

private:
    sqlite3* db_ = nullptr;
};

void bindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once. Callers pass temporaries, such as the
    // guid string, that are gone before the statement runs.
    sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

constexpr const char* legacySchema = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null,
  ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null,
  models text not null, decks text not null, dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null,
  usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null,
  flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null,
  mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null,
  ivl integer not null, factor integer not null, reps integer not null, lapses integer not null,
  left integer not null, odue integer not null, odid integer not null, flags integer not null, data text not null);
)";

// Added on top of legacySchema for current collections. Names must be unique regardless of case,
// or the insert throws.
constexpr const char* currentTables = R"(
CREATE TABLE notetypes (id integer NOT NULL PRIMARY KEY, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, config blob NOT NULL);
CREATE UNIQUE INDEX idx_notetypes_name ON notetypes (name);
CREATE TABLE decks (id integer PRIMARY KEY NOT NULL, name text NOT NULL COLLATE unicase,
  mtime_secs integer NOT NULL, usn integer NOT NULL, common blob NOT NULL, kind blob NOT NULL);
CREATE UNIQUE INDEX idx_decks_name ON decks (name);
)";

}  // namespace

std::string databaseBytes(const Collection& collection) {
    const ScratchFolder scratch;
    const std::filesystem::path file = scratch / "collection.db";
    {
        // The block closes the connection before readAll opens the file.
        Database db(file);
        // SQLite cannot switch to WAL inside a transaction, so this comes before BEGIN.
        if (collection.walJournal) db.exec("PRAGMA journal_mode=WAL");
        db.exec("BEGIN");
        std::string schema = legacySchema;
        // Cuts the text from one CREATE to the other, so legacySchema must keep cards right after
        // notes.
        if (!collection.withNotesTable)
            schema.erase(schema.find("CREATE TABLE notes"),
                         schema.find("CREATE TABLE cards") - schema.find("CREATE TABLE notes"));
        db.exec(schema);
        const bool current = collection.schema == Collection::Schema::current;
        if (current) db.exec(currentTables);
        const std::string models = current ? "" : collection.modelsJson;
        const std::string decks = current ? "" : collection.decksJson;
        // The one-element vector is there to run the insert once; its value is ignored.
        db.insertAll("INSERT INTO col VALUES (1, 1600000000, 0, 0, ?, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
                     std::vector<int>{0}, [&](sqlite3_stmt* s, int) {
                         sqlite3_bind_int(s, 1, current ? 18 : 11);
                         bindText(s, 2, models);
                         bindText(s, 3, decks);
                     });
        if (current) {
            db.insertAll("INSERT INTO decks VALUES (?, ?, 0, 0, x'', x'')", collection.deckRows,
                         [](sqlite3_stmt* s, const std::pair<std::int64_t, std::string>& row) {
                             sqlite3_bind_int64(s, 1, row.first);
                             bindText(s, 2, row.second);
                         });
            db.insertAll("INSERT INTO notetypes VALUES (?, ?, 0, 0, x'')", collection.noteTypeRows,
                         [](sqlite3_stmt* s, const std::pair<std::int64_t, std::string>& row) {
                             sqlite3_bind_int64(s, 1, row.first);
                             bindText(s, 2, row.second);
                         });
        }
        if (collection.withNotesTable) {
            // Raised before use, so the first note gets id 1600000000001 and guid
            // "guid1600000000001". Rows that extraSql adds with small ids sort before these.
            std::int64_t id = 1600000000000;
            db.insertAll("INSERT INTO notes VALUES (?, ?, ?, 0, 0, ?, ?, '', 0, 0, '')", collection.notes,
                         [&](sqlite3_stmt* s, const Note& note) {
                             sqlite3_bind_int64(s, 1, ++id);
                             bindText(s, 2, "guid" + std::to_string(id));
                             sqlite3_bind_int64(s, 3, note.noteTypeId);
                             bindText(s, 4, note.tags);
                             bindText(s, 5, note.fields);
                         });
        }
        // Runs inside the open transaction, so statements that SQLite refuses there, such as
        // VACUUM, cannot be used.
        for (const std::string& sql : collection.extraSql) db.exec(sql);
        db.exec("COMMIT");
        // Moves the pages from the -wal file into the main file, the one that readAll reads. It
        // has to follow COMMIT, and the header still marks the file as WAL.
        if (collection.walJournal) db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    return readAll(file);
}

std::string standInDatabaseBytes() {
    Collection standIn;
    standIn.modelsJson = R"({"1":{"name":"Basic","type":0}})";
    standIn.notes = {{1, std::string(standInNote) + "\x1f"}};
    return databaseBytes(standIn);
}

std::string zipBytes(const std::vector<Entry>& entries) {
    const ScratchFolder scratch;
    const std::filesystem::path file = scratch / "package.zip";
    int error = 0;
    zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    check(archive != nullptr, "create zip");
    for (const Entry& entry : entries) {
        // The last argument 0 means libzip neither copies nor frees the bytes. It reads them in
        // zip_close, so `entries` must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        check(source != nullptr, "zip source");
        // Without the overwrite flag libzip refuses a name that is already in the archive, so
        // duplicate entries throw.
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        check(index >= 0, "zip add " + entry.name);
        const auto i = static_cast<zip_uint64_t>(index);
        check(zip_set_file_compression(archive, i, entry.compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0,
              "zip compression");
        if (entry.encrypted) {
            check(zip_file_set_encryption(archive, i, ZIP_EM_AES_256, "secret") == 0, "zip encryption");
        }
    }
    // Compression, encryption and writing happen here, so their errors show up at this call rather
    // than in the loop.
    check(zip_close(archive) == 0, "close zip");
    return readAll(file);
}

std::string zstdCompress(std::string_view bytes) {
    // The bound covers the worst case, so the output has room; resize then cuts it to the real
    // length. Empty input still gives a valid, non-empty frame.
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t n = ZSTD_compress(out.data(), out.size(), bytes.data(), bytes.size(), 3);
    check(!ZSTD_isError(n), "zstd compress");
    out.resize(n);
    return out;
}

std::string damageEntry(std::string zip, std::string_view entryName) {
    // Zip numbers are little-endian: the bytes 34 12 give 0x1234. The casts stop bytes from 0x80
    // up from being sign-extended.
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::size_t>(static_cast<unsigned char>(zip[at])) |
               static_cast<std::size_t>(static_cast<unsigned char>(zip[at + 1])) << 8;
    };
    const auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    // Walks the local file headers by their signature until the name matches.
    for (std::size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4)) {
        const std::size_t nameLength = u16(at + 26);
        if (std::string_view(zip).substr(at + 30, nameLength) != entryName) continue;
        // The data follows a 30-byte header, the name and the extra field. For "collection.anki2"
        // (16 characters) without an extra field it starts at at + 46.
        const std::size_t data = at + 30 + nameLength + u16(at + 28);
        const std::size_t size = u32(at + 18);
        check(size > 0, "entry to damage is empty");
        // XOR with a non-zero value is sure to change the byte, while all lengths and offsets stay
        // valid.
        zip[data + size / 2] = static_cast<char>(zip[data + size / 2] ^ 0x5A);
        return zip;
    }
    // Throws, so the return after it is not reached.
    check(false, "no entry " + std::string(entryName));
    return zip;
}

std::string legacyPackage(const Collection& collection) {
    return zipBytes({{"collection.anki2", databaseBytes(collection)}, {"media", "{}"}});
}

std::string anki21Package(const Collection& collection) {
    return zipBytes({{"collection.anki2", standInDatabaseBytes()},
                     {"collection.anki21", databaseBytes(collection)},
                     {"media", "{}"}});
}

std::string currentPackage(const Collection& collection) {
    // Entries that hold zstd data are stored without Deflate. The media entry is a zstd frame with
    // empty content, not an entry of zero bytes.
    return zipBytes({{"collection.anki2", standInDatabaseBytes()},
                     {"collection.anki21b", zstdCompress(databaseBytes(collection)), false},
                     {"meta", std::string("\x08\x03", 2), false},
                     {"media", zstdCompress(""), false}});
}

Collection benchmarkCollection(int noteCount, Collection::Schema schema) {
    Collection collection;
    // Both the JSON and the table rows are filled in below; the schema decides which of them
    // databaseBytes writes.
    collection.schema = schema;
    collection.decksJson = R"({"1":{"name":"Default"},"1700000000000":{"name":"Benchmark Vocabulary"}})";
    collection.modelsJson = R"j({"100":{"name":"Basic","type":0},"200":{"name":"Basic (and reversed card)","type":0},)j"
                            R"("300":{"name":"Cloze","type":1}})";
    collection.deckRows = {{1, "Default"}, {1700000000000, "Benchmark\x1fVocabulary"}};
    collection.noteTypeRows = {{100, "Basic"}, {200, "Basic (and reversed card)"}, {300, "Cloze"}};
    collection.notes.reserve(static_cast<std::size_t>(noteCount));
    for (int i = 0; i < noteCount; ++i) {
        const std::string n = std::to_string(i);
        // The types take turns, so 10 notes give 4 basic, 3 reversed and 3 cloze. The text depends
        // on i alone, which makes runs repeatable.
        switch (i % 3) {
            case 0:
                collection.notes.push_back({100,
                                            "<b>Word " + n + "</b> &amp; meaning\x1fThe answer for item " + n +
                                                "<br>with a second line &quot;quoted&quot;",
                                            " vocab level" + std::to_string(i % 10) + " "});
                break;
            case 1:
                // \x1f stands in its own literal because the C of "City" is a hex digit and would
                // join the escape. The same goes for "Extra" below.
                collection.notes.push_back(
                    {200, "Capital of country " + n + "\x1f" + "City " + n + " <img src=\"map" + n + ".png\">",
                     " geography "});
                break;
            default:
                collection.notes.push_back(
                    {300,
                     "The {{c1::river " + n + "::water}} flows through {{c2::town " + n + "}}.\x1f" + "Extra note " + n,
                     " cloze history::modern "});
                break;
        }
    }
    return collection;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Also catches a file that could not be opened, since that leaves the stream in a failed
    // state.
    check(out.good(), "write " + path.string());
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kivora-fixture-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so the path is taken from pattern after the
    // call. The parent follows TMPDIR, which the package tests redirect.
    check(::mkdtemp(pattern.data()) != nullptr, "scratch folder");
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload does not throw on file errors, which would end the program if it
    // happened in a destructor.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace kivora::anki::fixtures
