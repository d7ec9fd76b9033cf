// The text of an uploaded PDF, for card generation.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace kivora::services {

// `status` is the HTTP status to answer with, `message` the sentence shown to the user.
struct PdfTextError {
    int status;
    std::string message;
};

// The PDF's text as UTF-8, its pages separated by a blank line.
std::expected<std::string, PdfTextError> pdfText(std::string_view pdfBytes);

}  // namespace kivora::services
