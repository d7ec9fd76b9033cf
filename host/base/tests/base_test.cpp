/*
 * Tests the base helpers with real threads, files and descriptors as well as tables of text. The
 * idle trim test depends on real time, so its sleeps are chosen against the quiet time it passes
 * in. The table tests attach a reason or the input to each check, so a failure names its row.
 */
#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "file_bytes.hpp"
#include "idle_trim.hpp"
#include "json_text.hpp"
#include "large_buffer.hpp"
#include "unique_fd.hpp"
#include "utf8.hpp"

using namespace kivora;

namespace {

using namespace std::chrono_literals;

TEST(IdleTrim, TrimsOnceAfterAQuietSpellAndNotWhileWorkGoesOn) {
    std::atomic<int> trims{0};
    {
        // The counter is declared outside this scope so that it can still be read after the
        // destructor has joined the thread.
        IdleTrim trim(500ms, [&trims] { ++trims; });
        std::this_thread::sleep_for(300ms);
        EXPECT_EQ(trims, 0) << "no work, nothing to give back";
        // Work every 20 ms for 600 ms keeps the spell from ever being quiet.
        for (int i = 0; i < 30; ++i) {
            // Each call moves the deadline to 500 ms from now, far beyond the 20 ms sleep, so the
            // loop can outlast the quiet time without a trim.
            trim.workDone();
            std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(trims, 0);
        // Polls for up to 100 × 50 ms = 5 s rather than sleeping a fixed time, which leaves room
        // for a slow machine and ends early on a fast one.
        for (int waited = 0; trims == 0 && waited < 100; ++waited) std::this_thread::sleep_for(50ms);
        EXPECT_EQ(trims, 1);
        // Longer than the quiet time, so a second trim would show here if the pending flag had
        // stayed set.
        std::this_thread::sleep_for(700ms);
        EXPECT_EQ(trims, 1) << "one trim per quiet spell";
    }
    EXPECT_EQ(trims, 1) << "stopping does not trim";
}

TEST(Utf8, AcceptsWellFormedTextOnly) {
    struct Case {
        std::string_view text;
        bool valid;
        const char* why;
    };
    // Rows containing NUL give their length, because a view built from a plain literal stops at
    // the first NUL. In the row truncated between ASCII words, the first eight bytes pass the word
    // test, then the sequence check meets E2 82 followed by `a` and refuses it. That literal is
    // split so that the `a` is not read as part of the hex escape.
    const Case cases[] = {
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", true, "two- and four-byte forms"},
        {std::string_view("\0", 1), true, "NUL is a character"},
        {"plain ASCII longer than one eight-byte word", true, "ASCII runs"},
        {"\xC0\xAF", false, "overlong \"/\""},
        {"\xE0\x80\xAF", false, "overlong three-byte form"},
        {"\xED\xA0\x80", false, "surrogate"},
        {"\xF4\x90\x80\x80", false, "above U+10FFFF"},
        {"\xE2\x82", false, "truncated at the end"},
        {"abcdefgh\xE2\x82"
         "abcdefgh",
         false, "truncated between ASCII words"},
        {"\x80", false, "lone continuation byte"},
        {std::string_view("\xFF\xFE"
                          "a\0",
                          4),
         false, "UTF-16 byte-order mark"},
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.why;
}

TEST(JsonText, EscapesWhatJsonMustAndReplacesWhatIsNotUtf8) {
    struct Case {
        std::string_view text;
        std::string_view literal;
    };
    // Backslashes in the raw literals are characters of the expected output. In the last row FF
    // gives one replacement, C3 A9 is kept, and the cut-off E2 82 gives two replacements.
    const Case cases[] = {
        {"", R"("")"},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80 / plain", "\"caf\xC3\xA9 \xF0\x9F\x98\x80 / plain\""},
        {"quote\" backslash\\ line\n cr\r tab\t", R"("quote\" backslash\\ line\n cr\r tab\t")"},
        {std::string_view("bell\x07 nul\0 unit\x1f", 16), R"("bell\u0007 nul\u0000 unit\u001f")"},
        {"a run longer than one word, then \" and \xC3\xA9 inside more of the run",
         "\"a run longer than one word, then \\\" and \xC3\xA9 inside more of the run\""},
        // Bytes that are not UTF-8 each become U+FFFD; the valid text around them stays.
        {"a\xFF\xC3\xA9\xE2\x82", "\"a\xEF\xBF\xBD\xC3\xA9\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const Case& c : cases) {
        // Starting with a bracket shows that the literal is appended and the existing text kept.
        std::string out = "[";
        appendJsonString(out, c.text);
        EXPECT_EQ(out, "[" + std::string(c.literal)) << c.text;
    }
}

TEST(FileBytes, ReadsEveryByteOrSaysWhyNot) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("kivora-bytes-" + std::to_string(::getpid()));
    std::string bytes(200'000, '\0');  // more than one read, NUL bytes included
    // Since 7 is odd, the products run through all 256 byte values before repeating, so a lost or
    // shifted block would be noticed.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(path, std::ios::binary) << bytes;
    const Outcome<std::string> read = readFileBytes(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(read.has_value()) << read.error();
    EXPECT_EQ(*read, bytes);

    // The file has just been removed, so the same path now serves as the missing one.
    const Outcome<std::string> missing = readFileBytes(path);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error(), "No such file or directory");
}

TEST(LargeBuffer, AddsRoomAndKeepsTheText) {
    std::string text = "kept";
    // The unused part, 8 MiB less four bytes, is above the 2 MiB threshold, so the page
    // preparation runs as well.
    reserveLarge(text, 8u << 20);
    EXPECT_GE(text.capacity(), 8u << 20);
    EXPECT_EQ(text, "kept");
    text.append(8u << 20, 'x');  // the prepared room is ordinary writable memory
    EXPECT_EQ(text.size(), (8u << 20) + 4);
}

TEST(UniqueFd, ClosesWhatItOwnsAndHandsOverOnMove) {
    int raw = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(raw, 0);
    {
        UniqueFd first(raw);
        UniqueFd second(std::move(first));
        // The moved-from object is read on purpose: it must be empty, or both destructors would
        // close the same descriptor.
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), raw);
    }
    EXPECT_EQ(::fcntl(raw, F_GETFD), -1);  // closed once, by the last owner
}

}  // namespace
