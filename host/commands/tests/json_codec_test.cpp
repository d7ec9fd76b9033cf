/*
 * Checks parseJson and dumpJson against the Json library's own parse and dump. Valid texts must
 * give the same value as the library, invalid ones must give no value, and dumped text must match
 * the library's and parse back. Many strings place quotes, backslashes and control bytes at varied
 * offsets, so that code scanning several bytes at a time is tested at its edges.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json_codec.hpp"

using namespace kivora;

TEST(JsonCodec, ParsesLikeTheReferenceLibrary) {
    const std::vector<std::string> valid{
        R"({"data":"plain"})",
        R"({"data":"esc \" \\ \/ \b \f \n \r \t end"})",
        R"({"data":"\u00e9\u4e2d\ud83d\ude00 and raw é中😀"})",
        R"( { "a" : [ 1 , -2.5e3 , true , false , null , { } , [ ] ] , "b" : { "c" : "d" } } )",
        R"("top-level string")",
        R"(0)",
        R"({"dup":1,"dup":2})",
        R"({"n":-0,"big":12345678901234567890,"f":1.5E-7})",
        // Quotes and backslashes at every offset of an eight-byte word, and bytes above 0x7F.
        R"({"a":"ends in a backslash \\","b":"x\\\"y","c":"\\\\"})",
        R"(["0123456\"89abcdef0123456\\89abcdef","é0123456789abcdef\u007f\u0080😀"])",
        "\"0123456789abcdef\x7f\xc3\xa9 plain to the end\"",
    };
    for (const auto& text : valid) {
        auto ours = parseJson(text);
        ASSERT_TRUE(ours.has_value()) << text;
        EXPECT_EQ(*ours, Json::parse(text)) << text;
    }
}

TEST(JsonCodec, RejectsWhatIsNotJson) {
    // The last entry is well-formed JSON, so its refusal requires a nesting limit below 600. In
    // the two entries before it the closing quote is escaped: an odd run of backslashes, one or
    // three, leaves the string open. The literal with \x1f is split because the letters after it
    // would otherwise be read as more hex digits.
    const std::vector<std::string> invalid{
        "",
        "{",
        R"({"a":})",
        R"({"a":1,})",
        R"({"a" 1})",
        R"(["unterminated)",
        "\"raw\ncontrol\"",
        R"("bad \x escape")",
        R"("\ud83d alone")",
        R"("\ude00 low alone")",
        R"("\u12g4")",
        R"({"a":1} trailing)",
        R"(tru)",
        R"(01)",
        R"(1.)",
        "\"\xff\"",
        "\"0123456789abc\x1f"
        "def0123\"",
        R"("0123456789abcdef\")",
        R"("0123456789abcdef\\\")",
        std::string(600, '[') + std::string(600, ']'),
    };
    for (const auto& text : invalid) EXPECT_FALSE(parseJson(text).has_value()) << text;
}

TEST(JsonCodec, DumpsCompactTextThatParsesBack) {
    const Json value = {{"ok", "line\nquote\" backslash\\ tab\t bell\x07 é 😀"},
                        {"list", {1, 2.5, nullptr, true, Json::object(), Json::array()}}};
    const std::string text = dumpJson(value);
    EXPECT_EQ(text, value.dump());
    EXPECT_EQ(Json::parse(text), value);
    // Bytes that are not UTF-8 cannot travel as JSON text and are replaced.
    EXPECT_EQ(Json::parse(dumpJson(Json("a\xff"
                                        "b"))),
              Json("a\xef\xbf\xbd"
                   "b"));
}

TEST(JsonCodec, LargeStringsSurviveTheRoundTrip) {
    std::string big(8 * 1024 * 1024, 'x');
    big[12345] = '"';
    big[777777] = '\n';
    // The text ends in two backslashes, dumped as four right before the closing quote. A parser
    // that misjudged that run would miss the end of the string.
    big[big.size() - 2] = '\\';
    big[big.size() - 1] = '\\';
    const std::string text = dumpJson(Json{{"data", big}});
    auto parsed = parseJson(text);
    ASSERT_TRUE(parsed.has_value());
    // Borrows the parsed string by reference, which avoids copying 8 MiB for the comparison.
    EXPECT_EQ((*parsed)["data"].get_ref<const std::string&>(), big);
}
