// Reads a PDF's text through kivora-pdf-text, a separate process under limits, so that a hostile
// or broken file can only ever stop that process.
#include "backend/pdf_text.hpp"

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "backend/pdf_helper/exit_codes.hpp"
#include "common/limited_process.hpp"

namespace kivora::services {

namespace {

using namespace std::chrono_literals;

// Both the helper's --max-pages argument and the sentence about too many pages are built from
// this, so they agree.
constexpr int kMaxPages = 300;
// The shifts by 20 give MiB: 512 MiB of address space and 8 MiB of output. The wall time exceeds
// the CPU time because it also has to end a helper that waits without computing.
const ProcessLimits kLimits{.cpuTime = 10s,
                            .addressSpaceBytes = std::size_t{512} << 20,
                            .wallTime = 20s,
                            .maxOutputBytes = std::size_t{8} << 20};

constexpr const char* kHelperName = "kivora-pdf-text";
constexpr const char* kHelperOverride = "KIVORA_PDF_TEXT";

constexpr int kUnprocessable = 422;
constexpr const char* kNotPdf = "This file is not a PDF.";
constexpr const char* kLocked = "This PDF is password-protected. Remove the password and upload it again.";
constexpr const char* kNoText = "No text found in this PDF. Scanned pages are not supported.";
constexpr const char* kUnreadable = "This PDF could not be read. It may be damaged or incomplete.";
constexpr const char* kTooSlow = "Reading this PDF took too long. Upload a smaller PDF or paste its text as notes.";
constexpr const char* kTooMuchText = "This PDF holds too much text. Upload a shorter part of it.";
constexpr const char* kReaderStopped =
    "The PDF reader stopped on this file. It may be damaged or too complex; try pasting its text as notes.";
constexpr const char* kUnavailable = "PDF reading is not available in this installation. Paste the text as notes.";

// Beside the running executable (kivora or kivora-services); tests and benchmarks name it
// through the environment.
std::filesystem::path helperPath() {
    // A variable set to an empty string counts as unset.
    if (const char* path = std::getenv(kHelperOverride); path && *path) return path;
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing; the result is then the bare
    // helper name without a directory.
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path() : self.parent_path()) / kHelperName;
}

// The sequence length a lead byte announces, or 0 if it cannot start one: 0x80 to 0xBF are
// continuation bytes, 0xC0 and 0xC1 could only begin overlong forms, and 0xF5 upwards would pass
// U+10FFFF.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
std::size_t validSequence(std::string_view bytes) {
    // char may be signed, in which case 0xE2 would be negative and fail the range comparisons.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // Reads the first byte unchecked, so `bytes` must not be empty; both loops in validUtf8 test
    // that first.
    const std::size_t length = sequenceLength(byte(0));
    // A sequence cut off by the end of the text is invalid as well: E2 82 announces three bytes
    // but has two.
    if (length == 0 || length > bytes.size()) return 0;
    // Continuation bytes have the form 10xxxxxx. The tests after this loop may read byte(1)
    // because the lead bytes they name announce at least three bytes, which the length check has
    // already found present.
    for (std::size_t i = 1; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    // overlong forms, UTF-16 surrogates and code points above U+10FFFF
    if ((byte(0) == 0xE0 && byte(1) < 0xA0) || (byte(0) == 0xED && byte(1) > 0x9F) ||
        (byte(0) == 0xF0 && byte(1) < 0x90) || (byte(0) == 0xF4 && byte(1) > 0x8F))
        return 0;
    return length;
}

// The helper's output is trusted with nothing: bytes that are not UTF-8 become U+FFFD.
std::string validUtf8(std::string text) {
    // The first pass only measures the valid prefix, so text that is already well formed is
    // returned without building a second string.
    std::string_view rest(text);
    std::size_t length = 0;
    while (!rest.empty() && (length = validSequence(rest)) > 0) rest.remove_prefix(length);
    if (rest.empty()) return text;

    // `rest` now starts at the first bad byte; everything before it is kept as it is.
    std::string repaired(text, 0, text.size() - rest.size());
    while (!rest.empty()) {
        length = validSequence(rest);
        // Skipping a single byte after a failure lets the next valid character survive. E2 82
        // followed by "b" fails at E2 and again at 82, giving two U+FFFD and then "b".
        if (length == 0) {
            repaired += "\uFFFD";
            length = 1;
        } else {
            repaired.append(rest.substr(0, length));
        }
        rest.remove_prefix(length);
    }
    return repaired;
}

PdfTextError unprocessable(const char* message) { return PdfTextError{kUnprocessable, message}; }

// The cases need the pdf_helper:: prefix, since the unqualified kNotPdf, kLocked, kNoText and
// kUnreadable are this file's messages and not exit codes.
PdfTextError helperFailure(int exitCode) {
    switch (exitCode) {
        case pdf_helper::kNotPdf: return unprocessable(kNotPdf);
        case pdf_helper::kLocked: return unprocessable(kLocked);
        case pdf_helper::kNoText: return unprocessable(kNoText);
        case pdf_helper::kTooManyPages:
            return PdfTextError{kUnprocessable, "This PDF has more than " + std::to_string(kMaxPages) +
                                                    " pages. Upload a shorter part of it."};
        case pdf_helper::kUnreadable: return unprocessable(kUnreadable);
        // Also takes the helper's usage error (2) and its failure to write the text (1).
        default: return unprocessable(kReaderStopped);
    }
}

}  // namespace

std::expected<std::string, PdfTextError> pdfText(std::string_view pdfBytes) {
    // The arguments match what the helper's main accepts: exactly one option and its value. The
    // PDF itself is handed over as bytes, so no file path is involved.
    auto outcome = runLimited({helperPath().string(), "--max-pages", std::to_string(kMaxPages)}, pdfBytes, kLimits);
    if (!outcome) return std::unexpected(PdfTextError{500, kUnavailable});

    using End = ProcessOutcome::End;
    switch (outcome->end) {
        case End::exited:
            // The status is checked before the output is used, so text written by a run that then
            // failed is dropped.
            if (outcome->code != pdf_helper::kTextWritten) return std::unexpected(helperFailure(outcome->code));
            return validUtf8(std::move(outcome->output));
        case End::timedOut: return std::unexpected(unprocessable(kTooSlow));
        case End::outputTooLarge: return std::unexpected(unprocessable(kTooMuchText));
        case End::signalled:
            // SIGXCPU, and SIGKILL once the hard CPU limit is reached, mean the CPU time ran out.
            if (outcome->code == SIGXCPU || outcome->code == SIGKILL) return std::unexpected(unprocessable(kTooSlow));
            return std::unexpected(unprocessable(kReaderStopped));
    }
    // Every case above returns; this covers a value of `end` outside the listed ones, so that the
    // function cannot run off its end.
    return std::unexpected(unprocessable(kReaderStopped));
}

}  // namespace kivora::services
