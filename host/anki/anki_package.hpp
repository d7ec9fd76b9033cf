#pragma once
// Reads an Anki package (.apkg / .colpkg) into one deck of plain cards.
// Media, scheduling, templates and fields after the second are left out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "outcome.hpp"

namespace kivora::anki {

struct Card {
    std::string type;  // "basic", "reverse" or "cloze"
    std::string front;
    std::string back;
    std::optional<std::string> text;  // cloze cards only
    std::vector<std::string> tags;
};

struct Deck {
    std::string name;
    std::vector<Card> cards;
};

struct ReadLimits {
    // The largest collection database a package may unpack to.
    std::uint64_t maxDatabaseBytes = std::uint64_t{2} << 30;
};

// Reads the package at `path`. The failure is the message the user sees.
Outcome<Deck> readAnkiPackage(const std::filesystem::path& path, const ReadLimits& limits = {});

// Reads a package already in memory; `path` only names the deck when the
// collection names none.
Outcome<Deck> readAnkiPackageBytes(std::string_view bytes, const std::filesystem::path& path,
                                   const ReadLimits& limits = {});

// The record handed to the interface: {"decks":[{"name","cards":[...]}]} or
// {"error": message}. Its keys are inserted in the order the interface reads
// them (decks; name, cards; type, front, back, text, tags), which a JSON type
// that keeps insertion order, such as nlohmann::ordered_json, preserves.
template <class JsonType = nlohmann::ordered_json>
JsonType ankiResultRecord(Outcome<Deck> outcome) {
    if (!outcome) return JsonType{{"error", outcome.error()}};
    JsonType cards = JsonType::array();
    cards.template get_ref<typename JsonType::array_t&>().reserve(outcome->cards.size());
    for (Card& card : outcome->cards) {
        JsonType entry = JsonType::object();
        entry["type"] = std::move(card.type);
        entry["front"] = std::move(card.front);
        entry["back"] = std::move(card.back);
        entry["text"] = card.text ? JsonType(std::move(*card.text)) : JsonType(nullptr);
        entry["tags"] = std::move(card.tags);
        cards.push_back(std::move(entry));
    }
    JsonType deck = JsonType::object();
    deck["name"] = std::move(outcome->name);
    deck["cards"] = std::move(cards);
    JsonType record = JsonType::object();
    record["decks"] = JsonType::array({std::move(deck)});
    return record;
}

}  // namespace kivora::anki
