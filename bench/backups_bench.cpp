// Times the automatic backups on a 50,000-card document (about 22 MB): what a
// save pays (afterSave, due or not), counting decks and cards, taking a copy,
// and listing ten copies cold (first listing of a run) and warm (cached).
// Prints the median of the runs.
//   backups_bench [--runs N]

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "backup_keeper.hpp"
#include "document_summary.hpp"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace kivora::backups;

// Builds the JSON text by hand: 50 decks of 1,000 cards, each card the same literal with the same
// id. The document therefore has a realistic size and shape, but its ids are not unique.
std::string largeDocument() {
    const std::string card =
        R"({"id":"0b5c3f0e-1a2b-4c3d-8e9f-0a1b2c3d4e5f","type":"basic","front":"What is the capital of the country )"
        R"(with a long name?","back":"An answer with <b>markup</b> and more words in it.","tags":["geo"],)"
        R"("createdAt":"2025-01-01T00:00:00.000Z","due":"2026-12-20","interval":12.5,"ease":2.5,"reps":7,)"
        R"("stability":14.2,"fsrsDifficulty":5.3,"correctCount":6,"ratings":[4,4,2,4,5,4,4],)"
        R"("notes":"Some notes that make the card a little longer, as real cards often are."})";
    std::string text = R"({"decks":[)";
    for (int d = 0; d < 50; ++d) {
        // The comma goes in front of each deck but the first, so the array never ends with a stray
        // one.
        text += d ? "," : "";
        text += R"({"id":"deck","name":"Deck","cards":[)";
        for (int c = 0; c < 1000; ++c) text += (c ? "," : "") + card;
        text += "]}";
    }
    return text + R"(],"settings":{},"stats":{}})";
}

// Runs the step `runs` times, passing it the run's index so that it can vary its input, and
// returns the middle time. An even count takes the upper of the two middle values: 4 runs give
// index 2. `runs` must be at least 1, or there is no element to return.
template <typename Step>
double medianMs(int runs, Step step) {
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        step(i);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::ranges::sort(times);
    return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 5;
    // The loop stops one short of the end so that a value always follows; a trailing --runs is
    // ignored. Text that is not a number reads as 0 and is raised to 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));

    const std::string document = largeDocument();
    // mkdtemp overwrites the X's in place, so the pattern has to be a named, writable string.
    std::string pattern = (fs::temp_directory_path() / "kivora-backups-bench-XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    Instant now = BackupKeeper::systemNow();
    // Captures `now` by reference: adding an hour to it moves the keeper's time without any
    // waiting. `now` must outlive both keepers.
    const auto clock = [&now] { return now; };

    std::cout << "document: " << document.size() / 1'000'000.0 << " MB, 50 decks, 50,000 cards\n";
    std::cout << "count decks and cards: " << medianMs(runs, [&](int) { summarizeDocument(document); }) << " ms\n";
    {
        // The block destroys this keeper before the cold one is made, so the cold listing starts
        // from an object that has listed nothing yet.
        BackupKeeper keeper(dir, clock);
        // Each run moves the clock an hour and appends `i` spaces, so that no two runs share a
        // time or a text. Building that longer string is part of the measured time.
        std::cout << "take a copy (write, fsync, prune): " << medianMs(runs, [&](int i) {
            now += std::chrono::hours(1);
            keeper.copyNow(document + std::string(static_cast<std::size_t>(i), ' '));
        }) << " ms\n";
        // Milliseconds for a thousand calls read as microseconds per call.
        std::cout << "afterSave, not due (what most saves pay): "
                  << medianMs(runs, [&](int) { for (int n = 0; n < 1000; ++n) keeper.afterSave(document); })
                  << " us a call\n";
        now += std::chrono::hours(1);
        // Measured once: the clock does not move inside the step, so a second call would not meet
        // the same conditions.
        std::cout << "afterSave, due (copy handed to the background): "
                  << medianMs(1, [&](int) { keeper.afterSave(document); }) << " ms\n";
        keeper.finishPending();
        // Tops the folder up to ten: the runs made `runs` copies and the due save one, so 5 runs
        // leave 10 - 5 - 1 = 4 to add. With 9 runs or more nothing is added.
        for (int i = 0; i < 10 - runs - 1; ++i) {
            now += std::chrono::hours(1);
            keeper.copyNow(document + std::string(static_cast<std::size_t>(i + 100), ' '));
        }
    }
    BackupKeeper cold(dir, clock);
    std::size_t copies = 0;
    // One run, because a second call on the same keeper would be warm. `copies` is set inside the
    // step and can be printed in the same statement since << evaluates its operands from left to
    // right.
    std::cout << "list, cold: " << medianMs(1, [&](int) { copies = cold.list().size(); }) << " ms for " << copies
              << " copies\n";
    std::cout << "list, warm: " << medianMs(runs, [&](int) { cold.list(); }) << " ms\n";
    fs::remove_all(dir);
}
