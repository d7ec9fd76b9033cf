// The layout of a text of notes: headings, list items, table rows, paragraphs and fenced code.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

enum class BlockKind { Heading, Item, Row, Paragraph, Code };

struct Block {
    BlockKind kind;
    std::string text{};              // one line's worth: a heading, an item, "cell: cell", a run of prose, code
    std::string language{};          // Code: the fence's info word
    std::size_t position = 0;        // byte offset in the notes, for reading order
    std::size_t list = kNowhere;     // Item: the items of one list share this number
    std::size_t section = kNowhere;  // index of the heading the block stands under
    bool endsWithColon = false;      // Paragraph: a lead-in such as "The stages are:"
};

std::vector<Block> readBlocks(std::string_view notes);

// Whether `line` reads like a heading: short, capitalised, without closing punctuation.
bool headingLike(std::string_view line);

}  // namespace kivora::services::generator
