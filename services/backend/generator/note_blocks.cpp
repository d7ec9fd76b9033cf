/*
 * Turns raw notes into a flat sequence of blocks in reading order. The text is first cut into
 * lines, then readBlocks walks them once, and the first matching kind takes one or more lines:
 * fence, marked heading, underlined heading, table row, list item, plain heading, and at last
 * prose, which addProse divides into runs. The order of these tests matters because one line can
 * fit several kinds. Two pieces of state run through the walk: the index of the latest heading,
 * stored in later blocks as their section, and the stack of open lists.
 */
#include "backend/generator/note_blocks.hpp"

#include <algorithm>
#include <array>
#include <optional>

namespace kivora::services::generator {

namespace {

struct Line {
    std::string_view text;  // without the line break
    std::size_t position;
    std::size_t indent;  // leading spaces, a tab counting four
};

// Empty notes give one empty line, and so does the text after a final line break. The views point
// into the notes, and position is the start of the line before its indentation, so it can be used
// as an offset in the original text.
std::vector<Line> splitLines(std::string_view notes) {
    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= notes.size()) {
        std::size_t end = notes.find('\n', start);
        if (end == std::string_view::npos) end = notes.size();
        std::string_view text = notes.substr(start, end - start);
        if (text.ends_with('\r')) text.remove_suffix(1);
        std::size_t indent = 0;
        for (char c : text) {
            if (c == ' ')
                indent += 1;
            else if (c == '\t')
                indent += 4;
            else
                break;
        }
        lines.push_back({text, start, indent});
        if (end == notes.size()) break;
        start = end + 1;
    }
    return lines;
}

bool blankLine(std::string_view line) { return trimView(line).empty(); }

// Spaces between the marks are allowed, so "- - -" is a rule. readBlocks asks this before
// itemStart, which would otherwise see a bullet there. A true result also means at least three
// characters, which lets callers read the first one.
bool ruleLine(std::string_view line) {
    const std::string_view t = trimView(line);
    if (t.size() < 3) return false;
    const char c = t[0];
    return (c == '-' || c == '*' || c == '_' || c == '=') &&
           std::ranges::all_of(t, [c](char x) { return x == c || x == ' '; });
}

std::optional<std::string_view> fenceOpening(std::string_view line) {
    const std::string_view t = trimView(line);
    if (t.starts_with("```") || t.starts_with("~~~")) return t;
    return std::nullopt;
}

// Offset of an item's text after its marker ("- ", "* ", "• ", "1. ", "2) ", "a) "), if the line is one.
std::optional<std::size_t> itemStart(std::string_view line) {
    const std::size_t lead = line.find_first_not_of(" \t");
    if (lead == std::string_view::npos) return std::nullopt;
    const std::string_view t = line.substr(lead);
    static constexpr std::array<std::string_view, 10> bullets = {"- ",
                                                                 "* ",
                                                                 "+ ",
                                                                 "\xE2\x80\xA2 ",
                                                                 "\xE2\x80\xA3 ",
                                                                 "\xE2\x97\xA6 ",
                                                                 "\xE2\x96\xAA ",
                                                                 "\xE2\x80\x93 ",
                                                                 "\xE2\x80\x94 ",
                                                                 "\xC2\xB7 "};
    for (std::string_view bullet : bullets) {
        // size() counts bytes, which is what the returned offset needs, since some of these
        // markers take several bytes.
        if (t.starts_with(bullet)) return lead + bullet.size();
    }
    // Counting goes up to four so that a longer number can be told apart and refused: "12.
    // Mitosis" is an item whose text starts at 4, while "1989. A new era" has four digits and
    // stays prose.
    std::size_t digits = 0;
    while (digits < t.size() && digits < 4 && isDigit(t[digits])) ++digits;
    if (digits >= 1 && digits <= 3 && digits + 1 < t.size() && (t[digits] == '.' || t[digits] == ')') &&
        t[digits + 1] == ' ')
        return lead + digits + 2;
    if (t.size() > 3 && isLowerAscii(t[0]) && t[1] == ')' && t[2] == ' ') return lead + 3;
    return std::nullopt;
}

std::optional<std::string_view> markdownHeading(std::string_view line) {
    const std::string_view t = trimView(line);
    std::size_t level = 0;
    while (level < t.size() && t[level] == '#') ++level;
    // The space after the marks is required, so "#tag" is not a heading, nor is a run of seven
    // marks.
    if (level == 0 || level > 6 || level >= t.size() || t[level] != ' ') return std::nullopt;
    std::string_view text = trimView(t.substr(level));
    while (text.ends_with('#')) text = trimView(text.substr(0, text.size() - 1));
    if (text.empty()) return std::nullopt;
    return text;
}

bool tableLine(std::string_view line) {
    const std::string_view t = trimView(line);
    return t.size() >= 3 && t.front() == '|' && t.back() == '|';
}

std::vector<std::string_view> tableCells(std::string_view line) {
    std::string_view t = trimView(line);
    // Requires a line accepted by tableLine, whose minimum of three characters and two outer bars
    // make this cut valid. "| a | b |" becomes the cells "a" and "b"; an empty cell is kept so
    // that the cell count stays true.
    t = t.substr(1, t.size() - 2);
    std::vector<std::string_view> cells;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = t.find('|', start);
        cells.push_back(trimView(t.substr(start, bar == std::string_view::npos ? t.npos : bar - start)));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return cells;
}

bool tableSeparator(std::string_view line) {
    if (!tableLine(line)) return false;
    return std::ranges::all_of(tableCells(line), [](std::string_view cell) {
        return !cell.empty() && cell.find_first_not_of(":- ") == std::string_view::npos;
    });
}

bool hasPairSeparator(std::string_view line) {
    // The separators include their spaces, so "well-known" and "10:30" do not count as pairs.
    for (std::string_view separator : {": ", " - ", " \xE2\x80\x93 ", " \xE2\x80\x94 "}) {
        if (line.find(separator) != std::string_view::npos) return true;
    }
    return false;
}

bool closesSentence(std::string_view line) {
    const std::string_view t = trimView(line);
    if (t.empty()) return true;
    const char last = t.back();
    return last == '.' || last == '!' || last == '?' || last == ':' || last == ';';
}

// Prose lines become runs: wrapped lines are joined, while lines that each stand alone stay apart.
void addProse(const std::vector<Line>& lines, std::size_t section, std::vector<Block>& blocks) {
    std::size_t longest = 0;
    for (const Line& line : lines) longest = std::max(longest, trimView(line.text).size());
    std::string run;
    std::size_t runPosition = 0;
    // Copies the run into a block before clearing it, because text is only a view of run. A run
    // with nothing in it adds no block.
    const auto flush = [&] {
        const std::string_view text = trimView(run);
        if (!text.empty()) {
            blocks.push_back({.kind = BlockKind::Paragraph,
                              .text = std::string(text),
                              .position = runPosition,
                              .section = section,
                              .endsWithColon = text.ends_with(':')});
        }
        run.clear();
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = trimView(lines[i].text);
        if (run.empty())
            runPosition = lines[i].position;
        else
            run.push_back(' ');
        run += text;
        if (i + 1 == lines.size()) break;
        // Wrapped prose has long lines of similar length; a short line, or a block of short lines, is a thought
        // of its own ("bread prices rose sharply in 1788").
        // A capital at the start of the next line starts a thought too: notes list points line by line far more
        // often than a wrapped sentence goes on with a name.
        const std::string_view next = trimView(lines[i + 1].text);
        // Below a longest line of 50 bytes, every line counts as short and stands alone. Otherwise
        // the limit is 60 percent of the longest: with 80, a line of 47 is short and one of 48 may
        // run on.
        const bool shortLine = longest < 50 || text.size() * 10 < longest * 6;
        const bool nextStartsThought = !next.empty() && (isUpperAscii(next[0]) || isDigit(next[0]));
        // Only the next line is tested for a pair separator. A line such as "osmosis: water moves"
        // therefore starts a run of its own, yet can still take in its own wrapped continuation.
        if (closesSentence(text) || hasPairSeparator(next) || shortLine || nextStartsThought) flush();
    }
    flush();
}

}  // namespace

// "Lecture 4 - The French Revolution", "Chapter 2: Cells": a numbered part of a course names what follows.
bool labelledHeading(std::string_view t) {
    // Twelve bytes are enough to compare with the longest label. The digit behind the label keeps
    // "Part of the cell" from passing.
    const std::string lower = lowerAscii(t.substr(0, 12));
    for (std::string_view label :
         {"lecture ", "chapter ", "unit ", "week ", "part ", "section ", "lesson ", "module ", "topic "}) {
        if (lower.starts_with(label) && t.size() > label.size() && isDigit(t[label.size()])) return true;
    }
    return false;
}

bool headingLike(std::string_view line) {
    const std::string_view t = trimView(line);
    // Tested first because labelled headings often hold a colon or a spaced dash, which the last
    // check below would refuse. They also get looser limits.
    if (labelledHeading(t)) return t.size() <= 80 && wordCount(t) <= 12;
    if (t.empty() || t.size() > 60 || wordCount(t) > 8) return false;
    if (!isUpperAscii(t[0]) && !isDigit(t[0])) return false;
    const char last = t.back();
    if (last == '.' || last == '!' || last == '?' || last == ';' || last == ',' || last == ':') return false;
    return !hasPairSeparator(t);
}

std::vector<Block> readBlocks(std::string_view notes) {
    const std::vector<Line> lines = splitLines(notes);
    std::vector<Block> blocks;
    // Stays kNowhere until the first heading, so blocks above it belong to no section.
    std::size_t section = kNowhere;
    std::size_t lists = 0;
    // Open lists by indentation, so that a nested list does not end the list around it.
    std::vector<std::pair<std::size_t, std::size_t>> openLists;  // (indent, list number)
    bool afterBlank = true;

    std::size_t i = 0;
    while (i < lines.size()) {
        const Line& line = lines[i];
        if (blankLine(line.text) || ruleLine(line.text)) {
            afterBlank = true;
            ++i;
            continue;
        }
        // The flag is taken over before it is reset, since the plain heading test further down
        // needs to know whether a blank or rule line came just before. The start of the notes
        // counts as such a break.
        const bool wasAfterBlank = afterBlank;
        afterBlank = false;

        if (const auto fence = fenceOpening(line.text)) {
            const std::string_view marker = fence->substr(0, 3);
            const std::string_view info = trimView(fence->substr(3));
            std::string code;
            std::size_t j = i + 1;
            // The lines are copied untrimmed, so the code keeps its indentation, and nothing
            // inside the fence is read as layout. A fence that is never closed runs to the end of
            // the notes.
            while (j < lines.size() && !trimView(lines[j].text).starts_with(marker)) {
                code += lines[j].text;
                code.push_back('\n');
                ++j;
            }
            // The language ends at a space or brace: "python {1}" gives "python". With neither,
            // find_first_of returns npos and the whole info text is taken.
            const std::size_t space = info.find_first_of(" {");
            blocks.push_back({.kind = BlockKind::Code,
                              .text = std::move(code),
                              .language = std::string(info.substr(0, space)),
                              .position = line.position,
                              .section = section});
            openLists.clear();
            i = j + 1;
            continue;
        }
        if (const auto heading = markdownHeading(line.text)) {
            // Read before the push, the size is the index the heading is about to get. A push
            // placed first would make later blocks point one past it.
            section = blocks.size();
            blocks.push_back({.kind = BlockKind::Heading, .text = std::string(*heading), .position = line.position});
            openLists.clear();
            ++i;
            continue;
        }
        // The underline must be looked for here, while the line above it is still in hand; on its
        // own it would be skipped as a rule. The item test keeps a list entry followed by "---"
        // from becoming a heading.
        const bool underlined = i + 1 < lines.size() && ruleLine(lines[i + 1].text) &&
                                (trimView(lines[i + 1].text)[0] == '=' || trimView(lines[i + 1].text)[0] == '-') &&
                                !itemStart(line.text) && headingLike(line.text);
        if (underlined) {
            section = blocks.size();
            blocks.push_back(
                {.kind = BlockKind::Heading, .text = std::string(trimView(line.text)), .position = line.position});
            openLists.clear();
            i += 2;
            continue;
        }
        if (tableLine(line.text)) {
            // A header row and the separator below it are passed over together. Of the other rows,
            // those with exactly two filled cells become blocks, in the "term: meaning" form: "|
            // Mitosis | cell division |" gives "Mitosis: cell division".
            const bool header = i + 1 < lines.size() && tableSeparator(lines[i + 1].text);
            if (!header && !tableSeparator(line.text)) {
                const auto cells = tableCells(line.text);
                if (cells.size() == 2 && !cells[0].empty() && !cells[1].empty()) {
                    blocks.push_back({.kind = BlockKind::Row,
                                      .text = std::string(cells[0]) + ": " + std::string(cells[1]),
                                      .position = line.position,
                                      .section = section});
                }
            }
            openLists.clear();
            i += header ? 2 : 1;
            continue;
        }
        if (const auto start = itemStart(line.text)) {
            while (!openLists.empty() && openLists.back().first > line.indent) openLists.pop_back();
            // Deeper lists are closed by now, so the top is either this item's list or a shallower
            // one that needs a nested list opened. Indents 0, 2, 2, 0 get list numbers 0, 1, 1, 0.
            // Blank lines do not clear the stack, so spaced-out items still share a list.
            if (openLists.empty() || openLists.back().first < line.indent) openLists.emplace_back(line.indent, lists++);
            std::string text(trimView(line.text.substr(*start)));
            std::size_t j = i + 1;
            // Continuation lines are indented past the marker and are not items themselves.
            while (j < lines.size() && !blankLine(lines[j].text) && lines[j].indent > line.indent &&
                   !itemStart(lines[j].text) && !fenceOpening(lines[j].text)) {
                text += ' ';
                text += trimView(lines[j].text);
                ++j;
            }
            blocks.push_back({.kind = BlockKind::Item,
                              .text = std::move(text),
                              .position = line.position,
                              .list = openLists.back().second,
                              .section = section});
            i = j;
            continue;
        }
        openLists.clear();
        const bool nextIsProse =
            i + 1 < lines.size() && !blankLine(lines[i + 1].text) && !headingLike(lines[i + 1].text);
        // The item test matters for numbered items: "1. Mitosis" starts with a digit and can
        // itself look like a heading, which makes nextIsProse false.
        const bool nextIsBreak = i + 1 == lines.size() || blankLine(lines[i + 1].text) || itemStart(lines[i + 1].text);
        // What remains excluded is a line followed by another heading-like line. In a block of
        // "Paris", "London", "Rome", none becomes a heading, and all three go on as prose. The
        // last line of the notes has nothing to head and is prose too.
        if (wasAfterBlank && headingLike(line.text) && i + 1 < lines.size() && (nextIsBreak || nextIsProse)) {
            section = blocks.size();
            blocks.push_back(
                {.kind = BlockKind::Heading, .text = std::string(trimView(line.text)), .position = line.position});
            ++i;
            continue;
        }
        std::vector<Line> prose;
        std::size_t j = i;
        // The line at i has already failed each of these tests above, so at least one line is
        // taken and the outer loop moves forward.
        while (j < lines.size() && !blankLine(lines[j].text) && !ruleLine(lines[j].text) && !itemStart(lines[j].text) &&
               !fenceOpening(lines[j].text) && !markdownHeading(lines[j].text) && !tableLine(lines[j].text)) {
            prose.push_back(lines[j]);
            ++j;
        }
        addProse(prose, section, blocks);
        i = j;
    }
    return blocks;
}

}  // namespace kivora::services::generator
