// The text layer of a PDF, for card generation.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace kivora::services {

struct PdfTextError {
    std::string message;  // a sentence for the user, e.g. why the file could not be read
};

// The text of every page of the PDF in `pdfBytes`, pages separated by blank lines.
std::expected<std::string, PdfTextError> pdfText(std::string_view pdfBytes);

}  // namespace kivora::services
