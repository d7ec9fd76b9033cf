// The text cards are made from: the request's notes, or the text layer of its PDF.
#pragma once

#include <expected>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "backend/pdf_text.hpp"
#include "services.hpp"

namespace kivora::services {

using PdfReader = std::function<std::expected<std::string, PdfTextError>(std::string_view pdfBytes)>;

// `request` is a validated generation request. A PDF's text longer than the notes' limit is cut to it.
std::expected<std::string, CardGenerator::Failure> generationText(const nlohmann::json& request,
                                                                  const PdfReader& readPdf);

// `text` cut to at most `limit` code points, never inside a UTF-8 sequence.
std::string_view firstCodePoints(std::string_view text, std::size_t limit);

// The number of code points in UTF-8 `text`.
std::size_t codePointCount(std::string_view text);

}  // namespace kivora::services
