/*
 * Answers questions about an extracted collection through SQLite: its deck names, its note types
 * and its raw notes. The connection is opened first, and the collation the newer tables need is
 * registered on it before any query runs. Deck names and note types can each sit in two layouts,
 * JSON inside the col table or a table of their own, and the second source is read only when the
 * first yields no entry. Column readers turn an unexpected type or broken UTF-8 into nullopt, so
 * one bad row does not end a lookup. Text from a row is a view into SQLite's memory, to be used or
 * copied before the next step.
 */
#include "collection_database.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "field_text.hpp"
#include "unicode_text.hpp"
#include "utf8.hpp"

namespace kivora::anki {
namespace {

struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

// A null Statement means the SQL did not compile, which is also how a missing table or a file that
// is not a database shows up. Callers must test for it before stepping; the lookups take it as a
// sign to use their other source.
Statement prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return Statement(statement);
}

std::optional<std::int64_t> integerColumn(sqlite3_stmt* row, int column) {
    // SQLite would convert on request, turning text such as "abc" into 0, which would pass for a
    // real id. Checking the stored type first prevents that.
    if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(row, column);
}

// The column as UTF-8 text; nullopt when it is not text or not valid UTF-8.
std::optional<std::string_view> textColumn(sqlite3_stmt* row, int column) {
    if (sqlite3_column_type(row, column) != SQLITE_TEXT) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
    if (text == nullptr) return std::nullopt;
    // The byte count is asked for after the text, because fetching the text may convert it to
    // UTF-8 and the count must describe that form. Taking the length from SQLite also keeps text
    // after an embedded zero byte.
    const std::string_view view(text, static_cast<std::size_t>(sqlite3_column_bytes(row, column)));
    if (!isValidUtf8(view)) return std::nullopt;
    return view;
}

// The JSON object stored in the first row of `sql`, or nullopt.
std::optional<nlohmann::json> jsonObjectFromFirstRow(sqlite3* db, const char* sql) {
    const Statement statement = prepare(db, sql);
    if (!statement || sqlite3_step(statement.get()) != SQLITE_ROW) return std::nullopt;
    const std::optional<std::string_view> text = textColumn(statement.get(), 0);
    if (!text) return std::nullopt;
    // The last argument turns exceptions off: malformed JSON gives a discarded value, which is not
    // an object and so leaves by the same return as an array or a number. Parsing copies what it
    // needs, so the result may outlive the statement that owns the text.
    nlohmann::json parsed = nlohmann::json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

// A JSON member key that is a decimal 64-bit id: optional sign, then digits.
std::optional<std::int64_t> parseId(std::string_view key) {
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (!key.empty() && key.front() == '+') key.remove_prefix(1);
    const bool negative = !key.empty() && key.front() == '-';
    const std::string_view digits = negative ? key.substr(1) : key;
    if (digits.empty() || !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    std::int64_t id = 0;
    // The sign is parsed together with the digits so that the lowest 64-bit value fits:
    // "-9223372036854775808" is accepted, while "9223372036854775808" is one too large and gives
    // nullopt.
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), id);
    if (error != std::errc{} || end != key.data() + key.size()) return std::nullopt;
    return id;
}

// Newer collections name nested decks with U+001F between the levels.
std::string showDeckHierarchy(std::string_view name) {
    // For example "Languages", U+001F, "French" is shown as "Languages::French".
    std::string shown;
    shown.reserve(name.size());
    for (const char c : name) {
        if (c == '\x1f') {
            shown += "::";
        } else {
            shown += c;
        }
    }
    return shown;
}

// Newer collections keep their deck names and note types in tables whose
// name columns use Anki's "unicase" collation; SQLite must know it to read them.
int compareUnicase(void*, int leftLength, const void* left, int rightLength, const void* right) {
    // The bytes are read as unsigned because std::tolower is undefined for negative values other
    // than EOF. SQLite passes lengths, not terminated strings. "Basic" and "basic" compare equal;
    // "Basic" sorts before "basic 2" because the first 5 bytes match and 5 is less than 7.
    const auto* l = static_cast<const unsigned char*>(left);
    const auto* r = static_cast<const unsigned char*>(right);
    const int common = std::min(leftLength, rightLength);
    for (int i = 0; i < common; ++i) {
        const int a = std::tolower(l[i]);
        const int b = std::tolower(r[i]);
        if (a != b) return a < b ? -1 : 1;
    }
    return leftLength == rightLength ? 0 : (leftLength < rightLength ? -1 : 1);
}

// Percent-encodes the path byte by byte, since a "?", "#" or "%" in a folder name would otherwise
// be read as URI syntax. A space is byte 0x20, so its halves 2 and 0 give "%20". Slashes stay as
// they are to keep the folders apart.
std::string fileUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += c;
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            uri += '%';
            uri += hex[byte >> 4];
            uri += hex[byte & 0x0F];
        }
    }
    // The copy is private and never changes while it is read: no locks, no journal.
    return uri + "?immutable=1";
}

}  // namespace

Outcome<CollectionDatabase> CollectionDatabase::open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_URI the "file:" text and its immutable option could be taken as part of
    // a plain file name.
    const int rc = sqlite3_open_v2(fileUri(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle that holds the message, so the text is
        // copied before the handle is closed. The handle is null only when SQLite could not
        // allocate one.
        std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close_v2(db);
        return Failure("SQLite error: " + message);
    }
    sqlite3_create_collation(db, "unicase", SQLITE_UTF8, nullptr, compareUnicase);
    return CollectionDatabase(db);
}

std::map<std::int64_t, std::string> CollectionDatabase::deckNames() const {
    std::map<std::int64_t, std::string> names;
    if (const auto decks = jsonObjectFromFirstRow(db_.get(), "SELECT decks FROM col")) {
        for (const auto& [key, deck] : decks->items()) {
            const std::optional<std::int64_t> id = parseId(key);
            if (!id || !deck.is_object()) continue;
            const auto name = deck.find("name");
            if (name == deck.end() || !name->is_string()) continue;
            names[*id] = name->get<std::string>();
        }
    }
    // The two sources are never merged: one usable name from the JSON is enough to skip the table.
    // A JSON object whose entries were all passed over counts as empty and falls through.
    if (!names.empty()) return names;

    // Newer collections leave col.decks empty and keep a decks table instead.
    const Statement rows = prepare(db_.get(), "SELECT id, name FROM decks");
    if (!rows) return names;
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        const auto id = integerColumn(rows.get(), 0);
        const auto name = textColumn(rows.get(), 1);
        if (id && name) names[*id] = showDeckHierarchy(*name);
    }
    return names;
}

// Looks in the opposite order to deckNames: the table first, then the JSON in col.
std::map<std::int64_t, std::string> CollectionDatabase::noteTypes() const {
    std::map<std::int64_t, std::string> types;
    if (const Statement rows = prepare(db_.get(), "SELECT id, name FROM notetypes")) {
        while (sqlite3_step(rows.get()) == SQLITE_ROW) {
            const auto id = integerColumn(rows.get(), 0);
            const auto name = textColumn(rows.get(), 1);
            if (id && name) types[*id] = classifyNoteType(*name);
        }
    }
    if (!types.empty()) return types;

    const auto models = jsonObjectFromFirstRow(db_.get(), "SELECT models FROM col");
    if (!models) return types;
    for (const auto& [key, model] : models->items()) {
        const std::optional<std::int64_t> id = parseId(key);
        if (!id) continue;
        const auto type = model.is_object() ? model.find("type") : model.end();
        // The model's own type number outranks its name, so a model of type 1 called "Basic" is
        // still "cloze". The table loop above has only the name to go by.
        if (type != model.end() && type->is_number_integer() && *type == 1) {
            types[*id] = "cloze";
            continue;
        }
        // A model that is not an object leaves both lookups at end(), yet its id still gets an
        // entry, whereas an unreadable table row is left out.
        const auto name = model.is_object() ? model.find("name") : model.end();
        types[*id] = classifyNoteType(name != model.end() && name->is_string() ? name->get<std::string>() : "");
    }
    return types;
}

Outcome<bool> CollectionDatabase::forEachNote(const std::function<void(const RawNote&)>& visit) const {
    const Statement rows = prepare(db_.get(), "SELECT mid, flds, tags FROM notes");
    if (!rows) return Failure("Failed to read notes");
    // A failing step (for example a damaged page) ends the walk; notes read so far count.
    while (sqlite3_step(rows.get()) == SQLITE_ROW) {
        const auto noteTypeId = integerColumn(rows.get(), 0);
        const auto fields = textColumn(rows.get(), 1);
        // Only the type id and the fields are required. Unreadable tags do not cost the note, as
        // they are replaced below.
        if (!noteTypeId || !fields) continue;
        const auto tags = textColumn(rows.get(), 2);
        visit(RawNote{*noteTypeId, *fields, tags.value_or("")});
    }
    return true;
}

}  // namespace kivora::anki
