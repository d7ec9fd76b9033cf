/*
 * Checks a JSON body member by member and copies what passes into a fresh object, so unknown
 * members are dropped and later code can rely on types and limits. The first check that fails ends
 * the work with its message. Exactly one of notes and PDF must hold text, and only that one is
 * copied.
 */
#include "backend/generation_request.hpp"

#include <algorithm>
#include <array>

#include "backend/generation_source.hpp"
#include "common/crypto.hpp"

namespace kivora::services {

using nlohmann::json;

std::expected<json, std::string> validateGenerationRequest(const json& body) {
    if (!body.is_object()) return std::unexpected("The request must be a JSON object");
    json request = json::object();

    static constexpr std::array styles = {"mixed", "simple", "fill-in-blank", "quiz"};
    const auto style = body.find("style");
    if (style == body.end() || !style->is_string() ||
        std::find(styles.begin(), styles.end(), style->get<std::string>()) == styles.end())
        return std::unexpected("style must be one of mixed, simple, fill-in-blank or quiz");
    request["style"] = *style;

    const auto count = body.find("count");
    // An unsigned number too large for int64 wraps to a negative one and is refused with the rest;
    // 5.0 fails too, being a float in JSON terms.
    if (count == body.end() || !count->is_number_integer() || count->get<std::int64_t>() < 1 ||
        count->get<std::int64_t>() > 100)
        return std::unexpected("count must be a whole number from 1 to 100");
    request["count"] = *count;

    const auto deckName = body.find("deckName");
    // size() counts bytes, so a name in a non-Latin script reaches 500 with fewer characters.
    if (deckName == body.end() || !deckName->is_string() || deckName->get<std::string>().empty() ||
        deckName->get<std::string>().size() > 500)
        return std::unexpected("deckName is required");
    request["deckName"] = *deckName;

    if (const auto deckId = body.find("deckId"); deckId != body.end() && !deckId->is_null()) {
        if (!deckId->is_string() || deckId->get<std::string>().size() > 200)
            return std::unexpected("deckId must be a string");
        request["deckId"] = *deckId;
    }

    // Absent, null and "" all come back as an empty string, so the either-or check below only has
    // to compare emptiness.
    const auto text = [&](const char* name) -> std::expected<std::string, std::string> {
        const auto it = body.find(name);
        if (it == body.end() || it->is_null()) return std::string();
        if (!it->is_string()) return std::unexpected(std::string(name) + " must be a string");
        return it->get<std::string>();
    };
    const auto notes = text("notes");
    if (!notes) return std::unexpected(notes.error());
    const auto pdf = text("pdf");
    if (!pdf) return std::unexpected(pdf.error());
    // Equal emptiness means that both were sent or neither was.
    if (notes->empty() == pdf->empty()) return std::unexpected("Send either notes or a PDF");
    if (!pdf->empty()) {
        if (!crypto::isStandardBase64(*pdf) || pdf->size() % 4 != 0) return std::unexpected("pdf must be base64");
        // Four base64 characters carry three bytes, and padding can stand for up to two of them,
        // hence the + 2: a PDF of exactly 10,485,760 bytes encodes to 13,981,016 characters, which
        // this sum reads as 10,485,762.
        if (pdf->size() / 4 * 3 > kMaxPdfBytes + 2) return std::unexpected("PDF is too large. Maximum size is 10 MB.");
        request["pdf"] = *pdf;
    } else {
        if (codePointCount(*notes) > kMaxNotesCharacters)
            return std::unexpected("Notes are too long. The limit is 200,000 characters.");
        request["notes"] = *notes;
    }
    return request;
}

}  // namespace kivora::services
