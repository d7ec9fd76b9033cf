#pragma once
// What a copy of the data file holds, read without building the document:
// whether it is a document at all (a JSON object) and how many decks and cards
// it has.

#include <cstddef>
#include <optional>
#include <string_view>

namespace kivora::backups {

struct DocumentSummary {
    std::size_t decks = 0;
    std::size_t cards = 0;
};

// nullopt when `text` is not a complete JSON object (a cut-off or damaged file).
// Decks are the members of the top-level "decks" array, cards the members of
// each deck's "cards" array; other shapes count as none.
std::optional<DocumentSummary> summarizeDocument(std::string_view text);

}  // namespace kivora::backups
