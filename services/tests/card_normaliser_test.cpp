// The one gate for generated cards: what a model (or any generator) may send, and what reaches the interface.
#include <gtest/gtest.h>

#include "backend/card_normaliser.hpp"

using namespace kivora::services;
using nlohmann::json;

namespace {

struct Case {
    const char* name;
    const char* card;      // as a generator sent it
    const char* expected;  // as the interface receives it; empty: dropped
};

class NormaliserTable : public ::testing::TestWithParam<Case> {};

TEST_P(NormaliserTable, KeepsOnlyWellFormedCards) {
    const Case c = GetParam();
    const json out = normaliseCards(json::array({json::parse(c.card)}), 10);
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(out.empty()) << out.dump();
    } else {
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], json::parse(c.expected));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cards, NormaliserTable,
    ::testing::Values(
        Case{"basic_trimmed", R"({"type":"basic","front":"  Q \n","back":"\tA ","extra":1})",
             R"({"type":"basic","front":"Q","back":"A"})"},
        Case{"type_in_capitals", R"({"type":"Reverse","front":"Q","back":"A"})",
             R"({"type":"reverse","front":"Q","back":"A"})"},
        Case{"unknown_type", R"({"type":"essay","front":"Q","back":"A"})", ""},
        Case{"no_type", R"({"front":"Q","back":"A"})", ""},
        Case{"blank_back", R"({"type":"basic","front":"Q","back":"   "})", ""},
        Case{"back_not_text", R"({"type":"basic","front":"Q","back":["A"]})", ""},
        Case{"number_as_text", R"({"type":"basic","front":"Year of the armistice","back":1918})",
             R"({"type":"basic","front":"Year of the armistice","back":"1918"})"},
        Case{"controls_removed", "{\"type\":\"basic\",\"front\":\"Q\\u0000\\u001b\",\"back\":\"line\\r\\nnext\"}",
             R"({"type":"basic","front":"Q","back":"line\nnext"})"},
        Case{"cloze_with_blank", R"({"type":"cloze","text":"The capital of France is {{c1::Paris}}."})",
             R"({"type":"cloze","text":"The capital of France is {{c1::Paris}}."})"},
        Case{"cloze_without_blank", R"({"type":"cloze","text":"The capital of France is Paris."})", ""},
        Case{"cloze_unclosed", R"({"type":"cloze","text":"The capital is {{Paris"})", ""},
        Case{"cloze_empty_blank", R"({"type":"cloze","text":"The capital is {{c1:: }}."})", ""},
        Case{"tf_boolean", R"({"type":"tf","statement":"Water boils at 100 C.","answer":false})",
             R"({"type":"tf","statement":"Water boils at 100 C.","answer":false})"},
        Case{"tf_word", R"({"type":"tf","statement":"S","answer":" True "})",
             R"({"type":"tf","statement":"S","answer":true})"},
        Case{"tf_number", R"({"type":"tf","statement":"S","answer":1})", ""},
        Case{"tf_missing_answer", R"({"type":"tf","statement":"S"})", ""},
        Case{"mc_index", R"({"type":"mc","question":"Q","options":["a","b","c","d"],"answer":3})",
             R"({"type":"mc","question":"Q","options":["a","b","c","d"],"answer":3})"},
        Case{"mc_letter", R"({"type":"mc","question":"Q","options":["a","b","c","d"],"answer":"B"})",
             R"({"type":"mc","question":"Q","options":["a","b","c","d"],"answer":1})"},
        Case{"mc_option_text", R"({"type":"mc","question":"Q","options":["a","b","c","d"],"answer":"c"})",
             R"({"type":"mc","question":"Q","options":["a","b","c","d"],"answer":2})"},
        Case{"mc_index_out_of_range", R"({"type":"mc","question":"Q","options":["a","b","c","d"],"answer":4})", ""},
        Case{"mc_three_options", R"({"type":"mc","question":"Q","options":["a","b","c"],"answer":0})", ""},
        Case{"mc_five_options", R"({"type":"mc","question":"Q","options":["a","b","c","d","e"],"answer":0})", ""},
        Case{"mc_repeated_option", R"({"type":"mc","question":"Q","options":["a","B","b","d"],"answer":0})", ""},
        Case{"mc_blank_option", R"({"type":"mc","question":"Q","options":["a","","c","d"],"answer":0})", ""},
        Case{"code_card", R"({"type":"code","question":"\n\n    x = 1\n","answer":"Sets x","language":"py"})",
             R"({"type":"code","question":"    x = 1","answer":"Sets x","language":"Python"})"},
        Case{"code_unknown_language", R"({"type":"code","question":"x","answer":"y","language":"COBOL"})",
             R"({"type":"code","question":"x","answer":"y","language":"Other"})"},
        Case{"code_without_explanation", R"({"type":"code","question":"x = 1","answer":""})", ""},
        Case{"not_an_object", R"("basic")", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CardNormaliser, CapsLengthsAndCountAndDropsRepeatedFronts) {
    const std::string longText(kMaxCardTextLength + 1, 'x');
    const json cards = json::array({
        {{"type", "basic"}, {"front", longText}, {"back", "a"}},
        {{"type", "basic"}, {"front", "What is ATP?"}, {"back", "a"}},
        {{"type", "reverse"}, {"front", "what  is ATP?"}, {"back", "b"}},
        {{"type", "mc"},
         {"question", "Q"},
         {"options", {"a", "b", "c", std::string(kMaxOptionLength + 1, 'd')}},
         {"answer", 0}},
        {{"type", "tf"}, {"statement", "S1"}, {"answer", true}},
        {{"type", "tf"}, {"statement", "S2"}, {"answer", true}},
        {{"type", "tf"}, {"statement", "S3"}, {"answer", true}},
    });
    const json out = normaliseCards(cards, 3);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["front"], "What is ATP?");
    EXPECT_EQ(out[1]["statement"], "S1");
    EXPECT_EQ(out[2]["statement"], "S2");
    // A multi-byte character counts once.
    std::string accented;
    for (std::size_t i = 0; i < kMaxCardTextLength; ++i) accented += "\xC3\xA9";
    EXPECT_EQ(normaliseCards(json::array({{{"type", "basic"}, {"front", accented}, {"back", "b"}}}), 1).size(), 1u);
    EXPECT_TRUE(normaliseCards(json::object({{"cards", cards}}), 10).empty());
}

TEST(CardNormaliser, KeepsOnlyTheTypesOfTheStyle) {
    const json cards = json::array({
        {{"type", "basic"}, {"front", "a"}, {"back", "b"}},
        {{"type", "reverse"}, {"front", "c"}, {"back", "d"}},
        {{"type", "cloze"}, {"text", "{{e}}"}},
        {{"type", "tf"}, {"statement", "f"}, {"answer", true}},
        {{"type", "mc"}, {"question", "g"}, {"options", {"1", "2", "3", "4"}}, {"answer", 0}},
        {{"type", "code"}, {"question", "h"}, {"answer", "i"}, {"language", "Go"}},
    });
    const auto types = [&](const char* style) {
        std::string list;
        for (const json& card : normaliseCards(cards, 10, style)) list += card["type"].get<std::string>() + " ";
        return list;
    };
    EXPECT_EQ(types("mixed"), "basic reverse cloze tf mc code ");
    EXPECT_EQ(types("simple"), "basic reverse ");
    EXPECT_EQ(types("fill-in-blank"), "cloze ");
    EXPECT_EQ(types("quiz"), "tf mc ");
}

}  // namespace
