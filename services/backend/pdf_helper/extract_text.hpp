// The text layer of a PDF held in memory, page by page, through poppler.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "backend/pdf_helper/exit_codes.hpp"

namespace kivora::services::pdf_helper {

struct ExtractFailure {
    ExitCode code;
    std::string reason;  // one line for stderr
};

// The UTF-8 text of every page that has any, pages separated by a blank line.
std::expected<std::string, ExtractFailure> extractText(std::string_view pdf, int maxPages);

}  // namespace kivora::services::pdf_helper
