// PDF text benchmark: a 100-page text PDF, drawn with cairo, read through pdfText, the
// helper's start included; and a one-page PDF, which is mostly that start.
//   pdf_text_bench [pages] [runs]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backend/pdf_text.hpp"
#include "pdf_fixtures.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Forty-eight lines of lecture notes per page, varied so that no two pages are alike.
std::vector<std::vector<std::string>> lecturePages(int pages) {
    const std::vector<std::string> sentences = {
        "The mitochondrion is the site of aerobic respiration in eukaryotic cells.",
        "Osmosis: the movement of water across a partially permeable membrane.",
        "Deoxyribonucleic acid (DNA) stores the genetic instructions of an organism.",
        "In 1648 the Peace of Westphalia ended the Thirty Years' War in Europe.",
        "Enzymes are proteins that lower the activation energy of a reaction.",
        "Photosynthesis converts light energy into chemical energy in chloroplasts.",
    };
    // One entry per page up front, so that the loops can append lines by page index.
    std::vector<std::vector<std::string>> result(static_cast<std::size_t>(pages));
    // The number in front of each line is what makes pages differ, since the order of the six
    // sentences repeats every six pages. Page index 2, line index 5 gives "3.6 " and sentence (2 +
    // 5) % 6 = 1, the one on osmosis.
    for (int page = 0; page < pages; ++page)
        for (int line = 0; line < 48; ++line)
            result[static_cast<std::size_t>(page)].push_back(
                std::to_string(page + 1) + "." + std::to_string(line + 1) + " " +
                sentences[static_cast<std::size_t>(page + line) % sentences.size()]);
    return result;
}

// Times are in seconds; `characters` is the size of the text from the last run.
struct Timing {
    double median;
    double slowest;
    std::size_t characters;
};

// Reads the same PDF `runs` times, calling pdfText afresh each time. One failed reading ends the
// whole program with status 1, so a returned Timing rests on successful runs alone. `runs` must be
// at least 1, which main checks.
Timing measure(const std::string& pdf, int runs) {
    std::vector<double> seconds;
    std::size_t characters = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const auto text = kivora::services::pdfText(pdf);
        // The clock is read before the result is examined, so error handling stays out of the
        // figure.
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        if (!text) {
            std::fprintf(stderr, "pdf_text_bench: %s\n", text.error().message.c_str());
            std::exit(1);
        }
        characters = text->size();
    }
    // Sorting serves both figures: with 9 runs the median is index 4 and the slowest is the last
    // element.
    std::sort(seconds.begin(), seconds.end());
    return Timing{seconds[seconds.size() / 2], seconds.back(), characters};
}

}  // namespace

int main(int argc, char** argv) {
    const int pages = argc > 1 ? std::atoi(argv[1]) : 100;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 9;
    // atoi gives 0 for text that is not a number, so such arguments end up here as well.
    if (pages < 1 || runs < 1) {
        std::fprintf(stderr, "usage: pdf_text_bench [pages] [runs]\n");
        return 2;
    }
    ::setenv("KIVORA_PDF_TEXT", KIVORA_PDF_TEXT_HELPER, 1);

    // Both PDFs are drawn before any timing starts, so cairo's work is not part of the results.
    const std::string large = kivora::services::test_support::textPdf(lecturePages(pages));
    const std::string small = kivora::services::test_support::textPdf(lecturePages(1));
    const Timing largeTiming = measure(large, runs);
    const Timing smallTiming = measure(small, runs);

    // Covers only children that have ended and been waited for, hence the call after both
    // measurements. The peak is that of the largest single child, not a sum over the runs.
    rusage children{};
    ::getrusage(RUSAGE_CHILDREN, &children);
    std::printf("%d-page PDF (%zu bytes, %zu characters of text): %.3f s median of %d, slowest %.3f s (goal: 3 s)\n",
                pages, large.size(), largeTiming.characters, largeTiming.median, runs, largeTiming.slowest);
    std::printf("1-page PDF, mostly the helper's start: %.3f s median of %d, slowest %.3f s\n", smallTiming.median,
                runs, smallTiming.slowest);
    // Linux reports ru_maxrss in kilobytes, so 51200 prints as 50.0.
    std::printf("helper peak RSS: %.1f MB (limit 512 MiB of address space)\n", children.ru_maxrss / 1024.0);
    return 0;
}
