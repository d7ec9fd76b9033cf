// How kivora-pdf-text ends: its exit status tells the backend which message to show.
#pragma once

namespace kivora::services::pdf_helper {

enum ExitCode : int {
    kTextWritten = 0,
    kUsage = 2,
    kNotPdf = 3,        // the input does not start with "%PDF-"
    kLocked = 4,        // a password is needed to open it
    kNoText = 5,        // no page has a text layer
    kTooManyPages = 6,  // more pages than --max-pages
    kUnreadable = 7,    // poppler could not parse it
};

inline constexpr int kDefaultMaxPages = 300;

}  // namespace kivora::services::pdf_helper
