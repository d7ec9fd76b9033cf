#include "backend/pdf_helper/extract_text.hpp"

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include <poppler-document.h>
#include <poppler-page.h>

namespace kivora::services::pdf_helper {

namespace {

// Typographic ligatures become their letters, so that words read as words ("ﬁnd" is "find").
constexpr std::pair<std::string_view, std::string_view> kLigatures[] = {
    {"\uFB00", "ff"}, {"\uFB01", "fi"}, {"\uFB02", "fl"}, {"\uFB03", "ffi"}, {"\uFB04", "ffl"}};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Appends a line break after dropping the line's trailing blanks; never more than one empty line.
void breakLine(std::string& text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    if (!text.ends_with("\n\n")) text += '\n';
}

// The page's text without control characters (form feeds become line breaks), without trailing
// blanks on its lines, and without blank lines at either end.
std::string cleanPageText(std::string_view raw) {
    std::string text;
    text.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size();) {
        bool ligature = false;
        for (const auto& [glyph, letters] : kLigatures) {
            if (raw.substr(i).starts_with(glyph)) {
                text += letters;
                i += glyph.size();
                ligature = true;
                break;
            }
        }
        if (ligature) continue;
        const auto c = static_cast<unsigned char>(raw[i++]);
        if (c == '\n' || c == '\f' || c == '\v') {
            breakLine(text);
        } else if (c == '\t' || (c >= 0x20 && c != 0x7F)) {
            text += static_cast<char>(c);
        }
    }
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

std::expected<std::string, ExtractFailure> extractText(std::string_view pdf, int maxPages) {
    if (!pdf.starts_with("%PDF-"))
        return std::unexpected(ExtractFailure{kNotPdf, "the input does not start with %PDF-"});
    if (pdf.size() > INT_MAX) return std::unexpected(ExtractFailure{kUnreadable, "the input is too large"});

    // poppler reads the bytes in place; `pdf` outlives the document.
    const std::unique_ptr<poppler::document> document(
        poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
    if (!document) return std::unexpected(ExtractFailure{kUnreadable, "poppler could not parse the document"});
    if (document->is_locked()) return std::unexpected(ExtractFailure{kLocked, "the document needs a password"});
    const int pages = document->pages();
    if (pages > maxPages)
        return std::unexpected(
            ExtractFailure{kTooManyPages, std::to_string(pages) + " pages, more than " + std::to_string(maxPages)});

    std::string text;
    for (int index = 0; index < pages; ++index) {
        const std::unique_ptr<poppler::page> page(document->create_page(index));
        if (!page) continue;
        const auto utf8 = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
        const std::string pageText = cleanPageText(std::string_view(utf8.data(), utf8.size()));
        if (pageText.empty()) continue;
        if (!text.empty()) text += "\n\n";
        text += pageText;
    }
    if (text.empty()) return std::unexpected(ExtractFailure{kNoText, "no page has a text layer"});
    return text;
}

}  // namespace kivora::services::pdf_helper
