// The offline generator on small notes of each kind: the cards stay within their style, come from the notes,
// are well formed, and are the same every time.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "backend/card_normaliser.hpp"
#include "backend/cloze_markers.hpp"
#include "backend/generator/offline_generator.hpp"
#include "backend/generator/text_tools.hpp"

using namespace kivora::services;
using nlohmann::json;

namespace {

std::string readNotes(const std::string& name) {
    std::ifstream in(std::string(KIVORA_NOTES_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of whitespace as one space and letters in lower case, so that wrapped lines, joined runs and an
// option's first letter matched to the answer's compare alike.
std::string folded(std::string_view text) {
    std::string out;
    for (std::string_view word : generator::splitWords(text)) {
        if (!out.empty()) out.push_back(' ');
        out += generator::lowerAscii(word);
    }
    return out;
}

class Notes {
public:
    explicit Notes(std::string text) : text_(std::move(text)), folded_(folded(text_)) {}
    const std::string& text() const { return text_; }
    bool has(std::string_view piece) const { return folded_.find(folded(piece)) != std::string::npos; }
    // A piece made of parts joined by the generator ("Term: meaning", "a, b, c", "X stands for Y").
    bool hasParts(std::string_view piece) const {
        std::string rest(piece);
        for (const char* joiner : {": ", " \xE2\x80\x94 ", " \xE2\x80\x93 ", " stands for ", ", "}) {
            std::string::size_type at;
            while ((at = rest.find(joiner)) != std::string::npos) rest.replace(at, std::strlen(joiner), "\n");
        }
        std::istringstream parts(rest);
        std::string part;
        while (std::getline(parts, part)) {
            while (!part.empty() && (part.back() == '.' || part.back() == ' ')) part.pop_back();
            if (!part.empty() && !has(part)) return false;
        }
        return true;
    }

private:
    std::string text_;
    std::string folded_;
};

const std::map<std::string, std::set<std::string>> kStyleTypes = {
    {"mixed", {"basic", "reverse", "cloze", "mc", "tf", "code"}},
    {"simple", {"basic", "reverse"}},
    {"fill-in-blank", {"cloze"}},
    {"quiz", {"mc", "tf"}},
};

std::string frontOf(const json& card) {
    for (const char* name : {"front", "text", "statement", "question"}) {
        if (card.contains(name)) return folded(card[name].get<std::string>());
    }
    return {};
}

// Every answer a card asks for is text of the notes, and a false statement is not.
void expectFromNotes(const json& card, const Notes& notes) {
    const std::string type = card["type"];
    SCOPED_TRACE(card.dump());
    if (type == "basic" || type == "reverse") {
        const std::string front = card["front"];
        const std::string back = card["back"];
        if (const auto blank = front.find("_____"); blank != std::string::npos) {
            std::string filled = front;
            filled.replace(blank, 5, back);
            EXPECT_TRUE(notes.has(filled));
        } else {
            EXPECT_TRUE(notes.hasParts(back));
        }
        if (type == "reverse") {
            EXPECT_TRUE(notes.has(front));
        }
    } else if (type == "cloze") {
        const std::string text = card["text"];
        for (const ClozeMarker& marker : clozeMarkers(text)) {
            EXPECT_TRUE(notes.has(marker.answer)) << marker.answer;
            // Blanks hold whole words or numbers.
            EXPECT_TRUE(generator::onWordBoundaries(text, marker.begin, marker.end)) << marker.answer;
            EXPECT_EQ(marker.answer, generator::trimView(marker.answer));
        }
    } else if (type == "mc") {
        for (const auto& option : card["options"]) EXPECT_TRUE(notes.has(option.get<std::string>())) << option;
    } else if (type == "tf") {
        const std::string statement = card["statement"];
        if (card["answer"].get<bool>()) {
            EXPECT_TRUE(notes.hasParts(statement));
        } else {
            EXPECT_FALSE(notes.has(statement));
        }
    } else if (type == "code") {
        EXPECT_TRUE(notes.has(card["question"].get<std::string>()));
        EXPECT_TRUE(notes.hasParts(card["answer"].get<std::string>()));
    }
}

struct Case {
    const char* file;
    const char* style;
    std::size_t count;
    std::size_t atLeast;  // cards these notes are rich enough to give
};

class GeneratorTable : public ::testing::TestWithParam<Case> {};

TEST_P(GeneratorTable, CardsKeepToTheStyleAndComeFromTheNotes) {
    const Case c = GetParam();
    const Notes notes(readNotes(c.file));
    const json cards = generateOfflineCards(notes.text(), c.style, c.count);

    ASSERT_TRUE(cards.is_array());
    EXPECT_GE(cards.size(), c.atLeast);
    EXPECT_LE(cards.size(), c.count);
    // The normaliser keeps every card: the generator makes only well-formed ones.
    EXPECT_EQ(normaliseCards(cards, c.count, c.style), cards);

    std::set<std::string> fronts;
    std::map<std::string, std::size_t> types;
    std::set<bool> truths;
    for (const json& card : cards) {
        const std::string type = card["type"];
        EXPECT_TRUE(kStyleTypes.at(c.style).contains(type)) << card.dump();
        EXPECT_TRUE(fronts.insert(frontOf(card)).second) << "front repeated: " << card.dump();
        ++types[type];
        expectFromNotes(card, notes);
        if (type == "mc") {
            const auto& options = card["options"];
            ASSERT_EQ(options.size(), 4u);
            EXPECT_EQ(std::set<json>(options.begin(), options.end()).size(), 4u);
            EXPECT_LT(card["answer"].get<std::size_t>(), 4u);
        }
        if (type == "tf") truths.insert(card["answer"].get<bool>());
    }
    if (std::string(c.style) == "mixed" && types.size() > 1) {
        for (const auto& [type, n] : types) {
            EXPECT_LE(n * 2, cards.size()) << type;
        }
    }
    if (types["tf"] >= 2) {
        EXPECT_EQ(truths.size(), 2u) << "true/false cards should not all have the same answer";
    }

    EXPECT_EQ(generateOfflineCards(notes.text(), c.style, c.count), cards) << "the same notes gave other cards";
}

INSTANTIATE_TEST_SUITE_P(
    Notes, GeneratorTable,
    ::testing::Values(Case{"glossary.md", "mixed", 20, 10}, Case{"glossary.md", "simple", 10, 10},
                      Case{"glossary.md", "fill-in-blank", 10, 10}, Case{"glossary.md", "quiz", 10, 10},
                      Case{"biology.txt", "mixed", 20, 10}, Case{"biology.txt", "simple", 10, 8},
                      Case{"biology.txt", "fill-in-blank", 20, 8}, Case{"biology.txt", "quiz", 10, 8},
                      Case{"history.md", "mixed", 20, 12}, Case{"history.md", "simple", 10, 10},
                      Case{"history.md", "fill-in-blank", 10, 10}, Case{"history.md", "quiz", 20, 10},
                      Case{"code_notes.md", "mixed", 20, 6}, Case{"code_notes.md", "simple", 10, 4},
                      Case{"code_notes.md", "fill-in-blank", 10, 4}, Case{"code_notes.md", "quiz", 10, 4},
                      Case{"glossary.md", "mixed", 3, 3}, Case{"history.md", "quiz", 1, 1}),
    [](const auto& info) {
        std::string name =
            std::string(info.param.file) + "_" + info.param.style + "_" + std::to_string(info.param.count);
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        return name;
    });

TEST(OfflineGenerator, CodeCardsHoldTheCodeInFrontAndTheExplanationBehind) {
    const json cards = generateOfflineCards(readNotes("code_notes.md"), "mixed", 20);
    std::size_t code = 0;
    for (const json& card : cards) {
        if (card["type"] != "code") continue;
        ++code;
        EXPECT_EQ(card["language"], "Python");
        if (card["question"] == "def reverse(text):\n    return text[::-1]") {
            EXPECT_EQ(card["answer"], "This function reverses a string with slicing");
        }
    }
    EXPECT_GE(code, 2u);
}

TEST(OfflineGenerator, ProseWithoutFactsIsRefusedWithAHint) {
    OfflineGenerator generator([](std::string_view) -> std::expected<std::string, PdfTextError> {
        return std::unexpected(PdfTextError{422, "unused"});
    });
    for (const char* notes : {"", "   \n\n", "ATP", "We went out for a long walk and it was lovely."}) {
        const auto result =
            generator.generate({{"notes", notes}, {"style", "mixed"}, {"count", 10}, {"deckName", "d"}});
        ASSERT_FALSE(result.has_value()) << notes;
        EXPECT_EQ(result.error().status, 422);
        EXPECT_EQ(result.error().message, kNothingUsable);
    }
    const auto prose =
        generator.generate({{"notes", readNotes("prose.txt")}, {"style", "quiz"}, {"count", 10}, {"deckName", "d"}});
    ASSERT_FALSE(prose.has_value());
    EXPECT_EQ(prose.error().status, 422);
}

TEST(OfflineGenerator, ReadsThePdfThroughItsReaderAndReportsItsMessage) {
    std::string seen;
    OfflineGenerator generator([&](std::string_view bytes) -> std::expected<std::string, PdfTextError> {
        seen = std::string(bytes);
        if (bytes.starts_with("%PDF-")) return readNotes("glossary.md");
        return std::unexpected(PdfTextError{422, "This file is not a PDF."});
    });
    const json request = {{"pdf", "JVBERi0xLjQ="}, {"style", "simple"}, {"count", 5}, {"deckName", "d"}};
    const auto cards = generator.generate(request);
    EXPECT_EQ(seen, "%PDF-1.4");
    ASSERT_TRUE(cards.has_value());
    EXPECT_EQ(cards->size(), 5u);

    const auto refused =
        generator.generate({{"pdf", "aGVsbG8="}, {"style", "simple"}, {"count", 5}, {"deckName", "d"}});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().status, 422);
    EXPECT_EQ(refused.error().message, "This file is not a PDF.");
}

// The words of `text`, lower case, with the punctuation around them dropped.
std::vector<std::string> wordsOf(std::string_view text) {
    std::vector<std::string> words;
    for (std::string_view word : generator::splitWords(text)) {
        std::string w = generator::lowerAscii(word);
        while (!w.empty() && std::ispunct(static_cast<unsigned char>(w.back()))) w.pop_back();
        if (!w.empty()) words.push_back(std::move(w));
    }
    return words;
}

// A false statement is a line or sentence of the notes with one short run of words swapped for another run
// that the notes also hold.
TEST(OfflineGenerator, FalseStatementsSwapInATermOrNumberOfTheSameNotes) {
    std::size_t falseOnes = 0;
    for (const char* file : {"glossary.md", "biology.txt", "history.md", "code_notes.md"}) {
        const Notes notes(readNotes(file));
        std::vector<std::vector<std::string>> sources;
        std::istringstream lines(notes.text());
        for (std::string line; std::getline(lines, line);) {
            for (std::size_t start = 0; start < line.size();) {
                std::size_t stop = line.find(". ", start);
                if (stop == std::string::npos) stop = line.size();
                sources.push_back(wordsOf(line.substr(start, stop - start)));
                start = stop + 1;
            }
        }
        for (const char* style : {"quiz", "mixed"}) {
            for (const json& card : generateOfflineCards(notes.text(), style, 20)) {
                if (card["type"] != "tf" || card["answer"].get<bool>()) continue;
                ++falseOnes;
                const std::string text = card["statement"];
                if (text.find(" stands for ") != std::string::npos) {
                    // "DNA stands for Adenosine triphosphate": both names are the notes', wrongly paired.
                    EXPECT_TRUE(notes.hasParts(text)) << text;
                    continue;
                }
                const auto statement = wordsOf(text);
                bool explained = false;
                for (const auto& source : sources) {
                    std::size_t prefix = 0;
                    while (prefix < statement.size() && prefix < source.size() && statement[prefix] == source[prefix])
                        ++prefix;
                    std::size_t suffix = 0;
                    while (suffix + prefix < statement.size() && suffix + prefix < source.size() &&
                           statement[statement.size() - 1 - suffix] == source[source.size() - 1 - suffix])
                        ++suffix;
                    const std::size_t swappedIn = statement.size() - prefix - suffix;
                    const std::size_t swappedOut = source.size() - prefix - suffix;
                    if (swappedIn == 0 || swappedOut == 0 || swappedIn > 5 || swappedOut > 5) continue;
                    std::string in;
                    for (std::size_t i = prefix; i < prefix + swappedIn; ++i)
                        in += (in.empty() ? "" : " ") + statement[i];
                    explained = explained || notes.has(in);
                }
                EXPECT_TRUE(explained) << file << ": " << card.dump();
            }
        }
    }
    EXPECT_GE(falseOnes, 6u);
}

}  // namespace
