/*
 * Pins down, with tables of inputs and exact outputs, how field text is cleaned, how cloze markers
 * are rewritten, how a note type is judged from its name and how tags are split. The two table
 * suites share one case struct, and each row runs as a test of its own, so one failing row does
 * not hide the others.
 */
#include <gtest/gtest.h>

#include "field_text.hpp"
#include "unicode_text.hpp"

namespace kivora::anki {
namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

class CleanFieldText : public testing::TestWithParam<TextCase> {};

TEST_P(CleanFieldText, StripsTagsThenDecodesEntitiesThenTrims) {
    EXPECT_EQ(cleanFieldText(GetParam().input), GetParam().expected);
}

// Tags go before entities are decoded, so `&lt;b&gt;` survives as `<b>`. `&amp;lt;` ends as `<`,
// so what one entity decodes to can form another that is decoded in turn. A lone `>` is dropped,
// an unclosed `<` takes the rest of the text with it, and `&copy;` stays as written.
INSTANTIATE_TEST_SUITE_P(Cases, CleanFieldText,
                         testing::Values(TextCase{"&lt;b&gt;bold&lt;/b&gt;", "<b>bold</b>"},
                                         TextCase{"<b>bold</b>", "bold"}, TextCase{"a<br>b", "ab"},
                                         TextCase{"x > y", "x  y"}, TextCase{"a < b", "a"}, TextCase{"<<b>>x", "x"},
                                         TextCase{"&amp;lt;", "<"},
                                         TextCase{"&nbsp; Tom&#39;s &quot;hat&quot; &copy; ", "Tom's \"hat\" &copy;"},
                                         TextCase{"<img src=\"a.png\">", ""},
                                         TextCase{"\xC2\xA0\xE3\x80\x80 caf\xC3\xA9 \xE2\x80\x83", "caf\xC3\xA9"},
                                         TextCase{"", ""}));

class ConvertAnkiCloze : public testing::TestWithParam<TextCase> {};

TEST_P(ConvertAnkiCloze, RewritesCompleteMarkersOnly) {
    EXPECT_EQ(convertAnkiCloze(GetParam().input), GetParam().expected);
}

// The answer ends at the second `::`, so the hint `river` goes. `{{c::no number}}` counts as a
// marker without digits, while `{{cat}}` lacks `::` and `{{c1::open` lacks an end, so both stay.
// In `{{c1 {{c2::x}}` the inner marker is still found after the outer one fails.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertAnkiCloze,
                         testing::Values(TextCase{"The {{c1::Seine::river}} flows through {{c2::Paris}}.",
                                                  "The {{Seine}} flows through {{Paris}}."},
                                         TextCase{"{{c1}}", "{{c1}}"}, TextCase{"{{c1::open", "{{c1::open"},
                                         TextCase{"{{cat}}", "{{cat}}"}, TextCase{"{{c::no number}}", "{{no number}}"},
                                         TextCase{"{{c12::a::b::c}} and {{c3::}}", "{{a}} and {{}}"},
                                         TextCase{"{{c1 {{c2::x}}", "{{c1 {{x}}"}, TextCase{"plain", "plain"}));

TEST(ClassifyNoteType, JudgesByNameWithoutRegardToCase) {
    EXPECT_EQ(classifyNoteType("Basic (and reversed card)"), "reverse");
    // Cloze wins when a name suggests both kinds.
    EXPECT_EQ(classifyNoteType("My CLOZE notes (reverse)"), "cloze");
    EXPECT_EQ(classifyNoteType("Backwards"), "reverse");
    EXPECT_EQ(classifyNoteType("Basic"), "basic");
    EXPECT_EQ(classifyNoteType(""), "basic");
}

TEST(UnicodeText, SplitsTagsAtAnyWhiteSpace) {
    // The literal is in two parts because the `b` would otherwise be read as a further digit of
    // the hex escape before it.
    EXPECT_EQ(splitAtWhiteSpace("  vocab\tlevel1\xE3\x80\x80"
                                "b::c \n"),
              (std::vector<std::string>{"vocab", "level1", "b::c"}));
    EXPECT_TRUE(splitAtWhiteSpace(" \xC2\xA0 ").empty());
    EXPECT_EQ(splitAtWhiteSpace("caf\xC3\xA9"), (std::vector<std::string>{"caf\xC3\xA9"}));
}

}  // namespace
}  // namespace kivora::anki
