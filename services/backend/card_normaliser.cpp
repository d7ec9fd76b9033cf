/*
 * Rebuilds generated cards from untrusted-shape JSON into a fixed form, skipping a card that fails
 * a check instead of failing the batch. normaliseCards drives each card through normalised, which
 * picks a branch by type and reads members through the text, code and answer helpers, each
 * returning nullopt to reject. What survives is a new object, so members the branch does not name
 * never get through. The style filter and the duplicate check then run on that rebuilt card, and
 * they rely on its members already having the right JSON types.
 */
#include "backend/card_normaliser.hpp"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "backend/cloze_markers.hpp"
#include "backend/code_language.hpp"
#include "backend/generation_source.hpp"

namespace kivora::services {

using nlohmann::json;

namespace {

bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Drops control characters other than line breaks and tabs, and turns CR LF into LF.
std::string withoutControls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Unsigned, so that UTF-8 bytes from 0x80 up compare as greater than 0x20 and are kept; as
        // negative chars they would be dropped.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            // The LF is copied on the next pass. A CR on its own becomes a line break, so "a\rb"
            // gives "a\nb".
            if (i + 1 < text.size() && text[i + 1] == '\n') continue;
            out.push_back('\n');
        } else if (c >= 0x20 || c == '\n' || c == '\t') {
            // DEL lies above 0x20 and so needs its own test.
            if (c != 0x7F) out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::string trimmed(std::string_view text) {
    std::string clean = withoutControls(text);
    const auto first = std::find_if_not(clean.begin(), clean.end(), blank);
    const auto last = std::find_if_not(clean.rbegin(), clean.rend(), blank).base();
    // For all-blank text, first is the end and last is the beginning, so the comparison fails and
    // the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

// Code keeps the indentation of its first line: only blank lines around it and trailing blanks go.
std::string trimmedCode(std::string_view text) {
    std::string clean = withoutControls(text);
    while (!clean.empty() && blank(clean.back())) clean.pop_back();
    // start moves past each line break reached while only blanks have been seen. For "\n  \n    x
    // = 1" it ends at 4, so the four spaces before x stay.
    std::size_t start = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) {
        if (clean[i] == '\n')
            start = i + 1;
        else if (!blank(clean[i]))
            break;
    }
    return clean.substr(start);
}

// A trimmed, non-empty string within `limit`, or nothing. Numbers count as their text.
std::optional<std::string> textValue(const json& value, std::size_t limit) {
    std::string text;
    if (value.is_string())
        text = trimmed(value.get_ref<const std::string&>());
    else if (value.is_number())
        text = value.dump();
    // Booleans, null, arrays and objects leave text empty and are rejected here along with blank
    // strings. The limit applies after trimming, so surrounding blanks don't count towards it.
    if (text.empty() || codePointCount(text) > limit) return std::nullopt;
    return text;
}

std::optional<std::string> textMember(const json& card, const char* name, std::size_t limit) {
    const auto it = card.find(name);
    return it != card.end() ? textValue(*it, limit) : std::nullopt;
}

// Unlike textMember, this takes strings only: a number is not accepted as code.
std::optional<std::string> codeMember(const json& card, const char* name) {
    const auto it = card.find(name);
    if (it == card.end() || !it->is_string()) return std::nullopt;
    std::string code = trimmedCode(it->get_ref<const std::string&>());
    if (code.find_first_not_of(" \t\n") == std::string::npos || codePointCount(code) > kMaxCodeLength)
        return std::nullopt;
    return code;
}

// Key for comparing texts: runs of blanks become one space, outer blanks vanish and letters are
// lowered byte by byte, so "  New \n York " gives "new york". A space is written only once another
// character follows, which is why none trails. The key is for comparison, while cards keep their
// own spelling.
std::string foldedKey(std::string_view text) {
    std::string key;
    bool space = false;
    for (char c : text) {
        if (blank(c)) {
            space = !key.empty();
            continue;
        }
        if (space) key.push_back(' ');
        space = false;
        key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return key;
}

std::optional<bool> truthValue(const json& value) {
    if (value.is_boolean()) return value.get<bool>();
    if (!value.is_string()) return std::nullopt;
    const std::string word = foldedKey(value.get_ref<const std::string&>());
    if (word == "true") return true;
    if (word == "false") return false;
    return std::nullopt;
}

// The right option's index from a number, a letter "A"-"D", or the option's own text.
std::optional<std::size_t> optionIndex(const json& value, const std::vector<std::string>& options) {
    if (value.is_number_integer()) {
        const auto index = value.get<std::int64_t>();
        if (index >= 0 && index < static_cast<std::int64_t>(options.size())) return static_cast<std::size_t>(index);
        return std::nullopt;
    }
    if (!value.is_string()) return std::nullopt;
    const std::string text = trimmed(value.get_ref<const std::string&>());
    // "C" gives 2 without a look at options.size(), which holds because multipleChoice passes
    // exactly four. A lowercase "c" or a digit in quotes goes on to be matched as option text.
    if (text.size() == 1 && text[0] >= 'A' && text[0] <= 'D') return static_cast<std::size_t>(text[0] - 'A');
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (foldedKey(options[i]) == foldedKey(text)) return i;
    }
    return std::nullopt;
}

std::optional<json> multipleChoice(const json& card) {
    const auto question = textMember(card, "question", kMaxCardTextLength);
    const auto options = card.find("options");
    const auto answer = card.find("answer");
    if (!question || options == card.end() || !options->is_array() || options->size() != 4 || answer == card.end())
        return std::nullopt;
    std::vector<std::string> texts;
    std::set<std::string> seen;
    for (const auto& option : *options) {
        auto text = textValue(option, kMaxOptionLength);
        // One bad or repeated option rejects the whole card, since dropping it would shift the
        // answer's index. "Paris" and "paris " count as the same option.
        if (!text || !seen.insert(foldedKey(*text)).second) return std::nullopt;
        texts.push_back(std::move(*text));
    }
    const auto index = optionIndex(*answer, texts);
    if (!index) return std::nullopt;
    return json{{"type", "mc"}, {"question", *question}, {"options", texts}, {"answer", *index}};
}

std::optional<json> cloze(const json& card) {
    auto text = textMember(card, "text", kMaxCardTextLength);
    if (!text) return std::nullopt;
    const auto markers = clozeMarkers(*text);
    // One marker with a non-blank answer is enough; the others may be blank.
    const bool answered = std::ranges::any_of(
        markers, [](const ClozeMarker& m) { return std::ranges::any_of(m.answer, [](char c) { return !blank(c); }); });
    if (!answered) return std::nullopt;
    return json{{"type", "cloze"}, {"text", *text}};
}

std::optional<json> normalised(const json& card) {
    if (!card.is_object()) return std::nullopt;
    const auto type = card.find("type");
    if (type == card.end() || !type->is_string()) return std::nullopt;
    // Folding lets "Basic" or " MC " match, and the folded name is what the basic and reverse
    // cards are given as their type.
    const std::string kind = foldedKey(type->get_ref<const std::string&>());

    if (kind == "basic" || kind == "reverse") {
        const auto front = textMember(card, "front", kMaxCardTextLength);
        const auto back = textMember(card, "back", kMaxCardTextLength);
        if (!front || !back) return std::nullopt;
        return json{{"type", kind}, {"front", *front}, {"back", *back}};
    }
    if (kind == "cloze") return cloze(card);
    if (kind == "tf") {
        const auto statement = textMember(card, "statement", kMaxCardTextLength);
        const auto answer = card.find("answer");
        if (!statement || answer == card.end()) return std::nullopt;
        const auto value = truthValue(*answer);
        if (!value) return std::nullopt;
        return json{{"type", "tf"}, {"statement", *statement}, {"answer", *value}};
    }
    if (kind == "mc") return multipleChoice(card);
    if (kind == "code") {
        // The code is the card's front and the explanation its back.
        const auto code = codeMember(card, "question");
        const auto explanation = textMember(card, "answer", kMaxCardTextLength);
        if (!code || !explanation) return std::nullopt;
        const auto language = card.find("language");
        // A missing or non-string language does not reject the card; codeLanguage is called either
        // way.
        const std::string name = language != card.end() && language->is_string() ? language->get<std::string>() : "";
        return json{{"type", "code"}, {"question", *code}, {"answer", *explanation}, {"language", codeLanguage(name)}};
    }
    return std::nullopt;
}

// Expects a card built by normalised: get_ref throws if the member is not a string. Each type has
// just one of these four names, so their order does not matter.
std::string frontOf(const json& card) {
    for (const char* name : {"front", "text", "statement", "question"}) {
        if (const auto it = card.find(name); it != card.end()) return foldedKey(it->get_ref<const std::string&>());
    }
    return {};
}

bool styleAllows(std::string_view style, std::string_view type) {
    if (style == "simple") return type == "basic" || type == "reverse";
    if (style == "fill-in-blank") return type == "cloze";
    if (style == "quiz") return type == "mc" || type == "tf";
    // "mixed" ends up here, as does any style not named above. Code cards pass only this way.
    return true;
}

}  // namespace

json normaliseCards(const json& cards, std::size_t count, std::string_view style) {
    json kept = json::array();
    if (!cards.is_array()) return kept;
    std::set<std::string> fronts;
    for (const auto& card : cards) {
        // Tested before a card is added, so a count of 0 gives an empty array. Skipped cards use
        // up none of the count: with 2 wanted, A, A, B yields A and B.
        if (kept.size() >= count) break;
        auto clean = normalised(card);
        // The style is checked before the front is recorded, so a card of the wrong type cannot
        // block a later one with the same front.
        if (!clean || !styleAllows(style, (*clean)["type"].get<std::string>())) continue;
        // The set is shared by all types, so a basic and a reverse card with the same front
        // collide and the earlier one stays.
        if (!fronts.insert(frontOf(*clean)).second) continue;
        kept.push_back(std::move(*clean));
    }
    return kept;
}

}  // namespace kivora::services
