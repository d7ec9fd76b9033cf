/*
 * Finds an enumeration inside one sentence and cuts it into items without copying text. Trigger
 * phrases are tried one after another; the text behind a hit is split at commas and at the closing
 * joiner, and the first split that passes the size checks is returned. The result holds views into
 * the caller's sentence, so that text must outlive it.
 */
#include "backend/generator/inline_lists.hpp"

#include <array>

#include "backend/generator/text_tools.hpp"

namespace kivora::services::generator {

namespace {

// This is the order of the search, not of the sentence: an " are " is tried before a colon that
// stands further left.
constexpr std::array<std::string_view, 10> kTriggers = {" are ",     " include ",    " includes ",    " including ",
                                                        " such as ", " consist of ", " consists of ", ": ",
                                                        " are: ",    " were "};

// Splits "a, b, and c" / "a, b or c" into its items.
std::vector<std::string_view> splitItems(std::string_view list) {
    std::vector<std::string_view> items;
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t comma = list.find(", ", start);
        std::string_view piece = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
        const bool last = comma == std::string_view::npos;
        if (last) {
            // The last piece holds "b and c" or, after an Oxford comma, "and c".
            for (std::string_view joiner : {" and ", " or "}) {
                // Cutting at the last joiner leaves an earlier one inside its item: "bread and
                // butter and jam" gives "bread and butter" and "jam".
                if (const std::size_t at = piece.rfind(joiner); at != std::string_view::npos) {
                    items.push_back(trimView(piece.substr(0, at)));
                    piece = piece.substr(at + joiner.size());
                    break;
                }
            }
        }
        for (std::string_view joiner : {"and ", "or "}) {
            if (piece.starts_with(joiner)) piece.remove_prefix(joiner.size());
        }
        items.push_back(trimView(piece));
        if (last) break;
        start = comma + 2;
    }
    return items;
}

}  // namespace

std::optional<InlineList> findInlineList(std::string_view sentence) {
    std::string_view s = trimView(sentence);
    while (!s.empty() && (s.back() == '.' || s.back() == '!' || s.back() == ';')) s.remove_suffix(1);
    if (s.find(", ") == std::string_view::npos) return std::nullopt;
    for (std::string_view trigger : kTriggers) {
        const std::size_t at = s.find(trigger);
        if (at == std::string_view::npos || at == 0) continue;
        const std::string_view list = trimView(s.substr(at + trigger.size()));
        if (list.find(" and ") == std::string_view::npos && list.find(" or ") == std::string_view::npos &&
            list.find(", and") == std::string_view::npos)
            continue;
        auto items = splitItems(list);
        if (items.size() < 3 || items.size() > 8) continue;
        bool shortItems = true;
        for (std::string_view item : items) {
            shortItems = shortItems && !item.empty() && wordCount(item) <= 4 && item.find_first_of("()") == item.npos;
        }
        if (!shortItems) continue;
        // listAt counts from the sentence as passed in, not from its trimmed form: for "Rocks are
        // igneous, sedimentary and metamorphic." it is 10.
        return InlineList{trimView(s.substr(0, at + trigger.size())), list,
                          static_cast<std::size_t>(list.data() - sentence.data()), std::move(items)};
    }
    return std::nullopt;
}

}  // namespace kivora::services::generator
