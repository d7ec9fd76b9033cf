// PDFs made at test time: text pages drawn on cairo's PDF surface, a page with a shape only, and
// a hand-written file that needs a password.
#pragma once

#include <string>
#include <vector>

namespace kivora::services::test_support {

// One page per element, each showing its lines of text from the top down.
std::string textPdf(const std::vector<std::vector<std::string>>& pages);

// One page with a filled rectangle and no text layer.
std::string imageOnlyPdf();

// A one-page PDF whose security handler asks for a user password.
std::string lockedPdf();

}  // namespace kivora::services::test_support
