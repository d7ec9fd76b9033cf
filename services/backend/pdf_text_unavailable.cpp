// Builds without a PDF reader: every PDF is refused with a sentence saying so.
#include "backend/pdf_text.hpp"

namespace kivora::services {

std::expected<std::string, PdfTextError> pdfText(std::string_view) {
    return std::unexpected(PdfTextError{"PDF import is not available"});
}

}  // namespace kivora::services
