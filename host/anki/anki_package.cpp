/*
 * Turns an Anki package into a Deck, and the outcome of that reading into the JSON reply. The
 * package's bytes are opened as an archive, its database is copied to a temporary file and opened
 * there, and each note becomes at most one card. Every stage returns an outcome or an optional,
 * and the first failure ends the reading with a message. The JSON writer takes the same Outcome,
 * so success and failure leave by one path.
 */
#include "anki_package.hpp"

#include <map>

#include "collection_database.hpp"
#include "field_text.hpp"
#include "file_bytes.hpp"
#include "json_text.hpp"
#include "large_buffer.hpp"
#include "package_archive.hpp"
#include "temp_database_file.hpp"
#include "unicode_text.hpp"
#include "utf8.hpp"

namespace kivora::anki {
namespace {

// Splits at the 0x1F separator and keeps empty fields: n separators give n + 1 parts. Empty input
// still gives one empty part, so callers may use index 0 unchecked. The parts are views into the
// note's text and must not outlive it.
std::vector<std::string_view> splitFields(std::string_view fields) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t sep; (sep = fields.find('\x1f', start)) != std::string_view::npos; start = sep + 1) {
        parts.push_back(fields.substr(start, sep - start));
    }
    parts.push_back(fields.substr(start));
    return parts;
}

// Uses the first two fields as front and back and ignores the rest. A front that is empty after
// cleaning yields no card, even if the back has text.
std::optional<Card> cardFromNote(const RawNote& note, const std::map<std::int64_t, std::string>& noteTypes) {
    const std::vector<std::string_view> fields = splitFields(note.fields);
    Card card;
    card.front = cleanFieldText(fields[0]);
    if (card.front.empty()) return std::nullopt;
    card.back = fields.size() > 1 ? cleanFieldText(fields[1]) : "";
    card.tags = splitAtWhiteSpace(note.tags);
    // The text decides, not the note type: a front containing "{{c" makes a cloze card whatever
    // the type map says. `text` is set only here, and `front` keeps the unconverted markup.
    if (card.front.find("{{c") != std::string::npos) {
        card.type = "cloze";
        card.text = convertAnkiCloze(card.front);
    } else {
        const auto type = noteTypes.find(note.noteTypeId);
        // A note type id missing from the map falls back to "basic".
        card.type = type != noteTypes.end() ? type->second : "basic";
    }
    return card;
}

// The first deck name that is not "Default", in order of deck id; the package's
// file name when the collection names no deck.
std::string chooseDeckName(const std::map<std::int64_t, std::string>& deckNames, const std::filesystem::path& path) {
    // The map iterates in id order, so {1: "Default", 5: "Biology"} gives "Biology". If "Default"
    // is the only name it is kept, and the file name is not tried.
    if (!deckNames.empty()) {
        for (const auto& [id, name] : deckNames) {
            if (name != "Default") return name;
        }
        return "Default";
    }
    // "Biology.apkg" gives "Biology". A stem that is not valid UTF-8 is replaced, since the name
    // ends up in JSON text.
    std::string stem = path.filename().stem().string();
    return stem.empty() || !isValidUtf8(stem) ? "Imported Deck" : stem;
}

}  // namespace

Outcome<Deck> readAnkiPackage(const std::filesystem::path& path, const ReadLimits& limits) {
    const Outcome<std::string> bytes = readFileBytes(path);
    if (!bytes) return Failure(bytes.error());
    return readAnkiPackageBytes(*bytes, path, limits);
}

// Works on bytes already in memory. `path` is not opened here; it only supplies the fallback deck
// name.
Outcome<Deck> readAnkiPackageBytes(std::string_view bytes, const std::filesystem::path& path,
                                   const ReadLimits& limits) {
    Outcome<PackageArchive> archive = PackageArchive::open(bytes);
    if (!archive) return Failure(archive.error());

    Outcome<DatabaseEntry> entry = archive->openDatabase();
    if (!entry) return Failure(entry.error());

    // Removed when this reading ends, however it ends.
    std::optional<TempDatabaseFile> file = TempDatabaseFile::create();
    if (!file) return Failure("Failed to write temp database");
    // The size limit is handed to the copy itself, and a failure there ends the reading before the
    // database is opened.
    const Outcome<std::uint64_t> extracted = entry->copyTo(*file, limits.maxDatabaseBytes);
    if (!extracted) return Failure(extracted.error());

    // The database is opened by path, so the temporary file must exist while it is in use. Being
    // declared later, `database` is destroyed first and the file removed after it.
    const Outcome<CollectionDatabase> database = CollectionDatabase::open(file->path());
    if (!database) return Failure(database.error());

    const std::map<std::int64_t, std::string> deckNames = database->deckNames();
    const std::map<std::int64_t, std::string> noteTypes = database->noteTypes();
    Deck deck;
    // Cards keep the order of the walk, and notes that yield no card are skipped without an error.
    // If the walk fails, the cards gathered so far are discarded.
    const Outcome<bool> walked = database->forEachNote([&](const RawNote& note) {
        if (std::optional<Card> card = cardFromNote(note, noteTypes)) deck.cards.push_back(std::move(*card));
    });
    if (!walked) return Failure(walked.error());
    deck.name = chooseDeckName(deckNames, path);
    return deck;
}

// A failure becomes {"error":"..."}; a success becomes a "decks" array that holds exactly one
// deck.
std::string ankiResultJson(const Outcome<Deck>& outcome) {
    std::string out;
    if (!outcome) {
        out = R"({"error":)";
        appendJsonString(out, outcome.error());
        out += '}';
        return out;
    }
    // Estimates the size so that a large reply seldom has to grow. The 64 covers a card's fixed
    // text: an empty basic card takes 60 characters with its comma. The 3 is a tag's two quotes
    // and comma.
    std::size_t estimate = outcome->name.size() + 32;
    for (const Card& card : outcome->cards) {
        estimate += card.front.size() + card.back.size() + (card.text ? card.text->size() : 0) + 64;
        for (const std::string& tag : card.tags) estimate += tag.size() + 3;
    }
    reserveLarge(out, estimate + estimate / 8);  // room for escapes too
    out += R"({"decks":[{"name":)";
    appendJsonString(out, outcome->name);
    out += R"(,"cards":[)";
    bool firstCard = true;
    for (const Card& card : outcome->cards) {
        out += firstCard ? R"({"type":)" : R"(,{"type":)";
        firstCard = false;
        appendJsonString(out, card.type);
        out += R"(,"front":)";
        appendJsonString(out, card.front);
        out += R"(,"back":)";
        appendJsonString(out, card.back);
        out += R"(,"text":)";
        // The key is written for every card, with null where there is no cloze text.
        if (card.text)
            appendJsonString(out, *card.text);
        else
            out += "null";
        out += R"(,"tags":[)";
        for (std::size_t i = 0; i < card.tags.size(); ++i) {
            if (i > 0) out += ',';
            appendJsonString(out, card.tags[i]);
        }
        out += "]}";
    }
    out += "]}]}";
    return out;
}

}  // namespace kivora::anki
