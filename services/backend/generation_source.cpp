/*
 * Yields the plain text for the cards: notes win if present as a string, otherwise the PDF is
 * base64-decoded, passed to the reader and its text cut to the notes' limit. Failures carry a
 * status and a message, and the reader's own are passed on. The code point helpers work by
 * skipping UTF-8 continuation bytes.
 */
#include "backend/generation_source.hpp"

#include "backend/generation_request.hpp"
#include "common/crypto.hpp"

namespace kivora::services {

namespace {

// Continuation bytes have the form 10xxxxxx, so every other byte starts a code point.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::size_t codePointCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += continuationByte(c) ? 0 : 1;
    return count;
}

std::string_view firstCodePoints(std::string_view text, std::size_t limit) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (continuationByte(text[i])) continue;
        // The cut falls on the lead byte of the first code point too many: with a limit of 1, "éa"
        // keeps both bytes of "é".
        if (seen == limit) return text.substr(0, i);
        ++seen;
    }
    return text;
}

std::expected<std::string, CardGenerator::Failure> generationText(const nlohmann::json& request,
                                                                  const PdfReader& readPdf) {
    if (const auto notes = request.find("notes"); notes != request.end() && notes->is_string())
        return notes->get<std::string>();
    const auto pdf = request.find("pdf");
    if (pdf == request.end() || !pdf->is_string())
        return std::unexpected(CardGenerator::Failure{400, "Send either notes or a PDF"});
    const auto bytes = crypto::base64Decode(pdf->get_ref<const std::string&>());
    if (!bytes) return std::unexpected(CardGenerator::Failure{400, "pdf must be base64"});
    auto text = readPdf(*bytes);
    if (!text) return std::unexpected(CardGenerator::Failure{text.error().status, text.error().message});
    return std::string(firstCodePoints(*text, kMaxNotesCharacters));
}

}  // namespace kivora::services
