// Text from PDFs through the kivora-pdf-text helper, on files made at test time: the pages'
// text, the message for each file it cannot read, and a helper that crashes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "backend/pdf_text.hpp"
#include "pdf_fixtures.hpp"

using namespace kivora::services;
using namespace kivora::services::test_support;

namespace {

// Names the helper program that pdfText runs; the tests below swap it to provoke failures.
constexpr const char* kHelperVariable = "KIVORA_PDF_TEXT";

// Points pdfText at the real helper before each test and clears the variable afterwards, so a test
// that swaps the helper does not affect the next one.
class PdfText : public ::testing::Test {
protected:
    void SetUp() override { ::setenv(kHelperVariable, KIVORA_PDF_TEXT_HELPER, 1); }
    void TearDown() override { ::unsetenv(kHelperVariable); }
};

// The standard fixes the sequence mt19937 yields for a seed, so the same seed gives the same bytes
// on every run and a failure can be repeated.
std::string randomBytes(std::size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (auto& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
    return bytes;
}

std::vector<std::string> linesOfPage(int page) {
    return {"Page " + std::to_string(page) + ": the cell membrane controls what enters the cell.",
            "Osmosis is the movement of water across a membrane."};
}

}  // namespace

TEST_F(PdfText, ReadsEveryPageInOrderSeparatedByBlankLines) {
    // The last page covers accents, a dash and the single-character fi ligature, which must come
    // out as the two letters f and i.
    const std::string pdf = textPdf({
        {"Photosynthesis: plants turn light into chemical energy.", "It takes place in the chloroplasts."},
        {},  // a blank page leaves no gap of its own
        {"Mitochondria are the powerhouse of the cell."},
        {"Café, naïve, ﬁeld — 1648 (Treaty of Westphalia)"},
    });
    const auto text = pdfText(pdf);
    ASSERT_TRUE(text) << text.error().message;
    // Lines are joined by one newline and pages by two, with nothing after the last page. The
    // blank second page adds no separator, so the first and third pages are one blank line apart.
    EXPECT_EQ(*text,
              "Photosynthesis: plants turn light into chemical energy.\nIt takes place in the chloroplasts.\n\n"
              "Mitochondria are the powerhouse of the cell.\n\n"
              "Café, naïve, field — 1648 (Treaty of Westphalia)");
}

TEST_F(PdfText, FilesItCannotReadGetTheirMessages) {
    const std::string fullPdf = textPdf({linesOfPage(1), linesOfPage(2), linesOfPage(3)});
    std::string randomFile = randomBytes(4096, 7);
    randomFile[0] = 'Q';  // whatever the seed, not a PDF header
    // One page more than the 300 allowed, so this tests the limit at its edge.
    std::vector<std::vector<std::string>> manyPages(301, std::vector<std::string>{"A short page."});

    const std::string notPdf = "This file is not a PDF.";
    const std::string unreadable = "This PDF could not be read. It may be damaged or incomplete.";
    const struct {
        const char* name;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"random bytes", randomFile, notPdf},
        {"plain text", "Lecture 1: cells\nThe nucleus holds the DNA.\n", notPdf},
        {"empty", "", notPdf},
        {"header then garbage", "%PDF-1.7\n" + randomBytes(4096, 11), unreadable},
        {"truncated", fullPdf.substr(0, fullPdf.size() / 2), unreadable},
        {"locked", lockedPdf(), "This PDF is password-protected. Remove the password and upload it again."},
        {"image only", imageOnlyPdf(), "No text found in this PDF. Scanned pages are not supported."},
        {"301 pages", textPdf(manyPages), "This PDF has more than 300 pages. Upload a shorter part of it."},
    };
    // Each of these is a fault of the uploaded file, so the status is 422 throughout and the
    // message tells the cases apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = pdfText(c.bytes);
        ASSERT_FALSE(text) << *text;
        EXPECT_EQ(text.error().status, 422);
        EXPECT_EQ(text.error().message, c.message);
    }
}

TEST_F(PdfText, DamagedCopiesNeverReachTheCaller) {
    // Bytes overwritten at random places: each copy gives text or a message, and the helper's
    // fate (whatever poppler makes of it) stays in the helper.
    const std::string pdf = textPdf({linesOfPage(1), linesOfPage(2)});
    std::mt19937 generator(2024);
    for (int round = 0; round < 25; ++round) {
        std::string damaged = pdf;
        // Starts at offset 8 to leave the %PDF-1.x header whole, so a copy is not turned away as
        // something other than a PDF. The remainder keeps the index below the file's size. Two
        // writes may hit the same byte, so up to 24 bytes change.
        for (int i = 0; i < 24; ++i) damaged[8 + generator() % (damaged.size() - 8)] = static_cast<char>(generator());
        const auto text = pdfText(damaged);
        // Text is an acceptable result as well, since the damage may fall where it does not
        // matter; its content is not checked.
        if (!text) {
            EXPECT_EQ(text.error().status, 422) << "round " << round;
            EXPECT_FALSE(text.error().message.empty());
        }
    }
}

TEST_F(PdfText, AHelperThatCrashesGivesAMessageAndTheNextFileStillReads) {
    ::setenv(kHelperVariable, KIVORA_MISBEHAVING_HELPER, 1);  // aborts on the arguments pdfText passes
    const auto crashed = pdfText(textPdf({linesOfPage(1)}));
    ASSERT_FALSE(crashed);
    // A crash while reading counts against the file, so it has the same 422 as an unreadable PDF
    // but its own message.
    EXPECT_EQ(crashed.error().status, 422);
    EXPECT_EQ(crashed.error().message,
              "The PDF reader stopped on this file. It may be damaged or too complex; try pasting its text as notes.");

    ::setenv(kHelperVariable, KIVORA_PDF_TEXT_HELPER, 1);
    // Uses a different page number from the crashed call, so the text must come from this file.
    const auto text = pdfText(textPdf({linesOfPage(2)}));
    ASSERT_TRUE(text) << text.error().message;
    EXPECT_TRUE(text->starts_with("Page 2:"));
}

TEST_F(PdfText, AMissingHelperIsAServerError) {
    ::setenv(kHelperVariable, "/nonexistent/kivora-pdf-text", 1);
    // The file itself is good here. A helper that cannot be started is a fault of the
    // installation, hence 500 and not 422.
    const auto text = pdfText(textPdf({linesOfPage(1)}));
    ASSERT_FALSE(text);
    EXPECT_EQ(text.error().status, 500);
    EXPECT_EQ(text.error().message, "PDF reading is not available in this installation. Paste the text as notes.");
}
