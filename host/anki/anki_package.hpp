#pragma once
// Reads an Anki package (.apkg / .colpkg) into one deck of plain cards.
// Media, scheduling, templates and fields after the second are left out.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The record handed to the interface, as compact JSON text:
// {"decks":[{"name","cards":[{"type","front","back","text","tags"}]}]} or
// {"error": message}, its keys in the order the interface reads them. Written
// straight from the deck: a package of many thousands of notes would otherwise
// become as many trees of values, built and freed again only to be written out.
std::string ankiResultJson(const Outcome<Deck>& outcome);

}  // namespace kivora::anki
