// Times card generation from notes: the offline generator alone, and the whole POST /api/generate-cards
// through the local services. Prints the median of the runs for each style.
//   generate_bench <notes file>... [--bytes N] [--runs N]
// The files are repeated, in turn, until the notes reach N bytes (default 50 KB).

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <httplib.h>

#include "backend/generator/offline_generator.hpp"
#include "common/crypto.hpp"
#include "services.hpp"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Takes the values by copy, so sorting leaves the caller's order alone. There must be at least one
// value, which holds because `runs` is never below 1.
double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Reads the whole file as it stands. A file that cannot be opened gives an empty string and not an
// error.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> files;
    std::size_t bytes = 50 * 1024;
    int runs = 9;
    // An option consumes the argument after it through ++i. An option in last place has no value,
    // fails its test and is taken as a file name.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--bytes" && i + 1 < argc)
            bytes = std::stoul(argv[++i]);
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            files.push_back(arg);
    }
    if (files.empty()) {
        std::cerr << "usage: generate_bench <notes file>... [--bytes N] [--runs N]\n";
        return 2;
    }
    std::string notes;
    // Goes round the files by remainder: with two files, turns 0, 1, 2 read the first, the second
    // and the first again. The blank line separates the texts and also guarantees that the loop
    // ends, since each turn adds at least two bytes even when a file is empty.
    for (std::size_t turn = 0; notes.size() < bytes; ++turn) notes += readFile(files[turn % files.size()]) + "\n\n";
    // The loop leaves at least `bytes` bytes, so this only shortens, never pads.
    notes.resize(bytes);
    while (!notes.empty() && (static_cast<unsigned char>(notes.back()) & 0xC0) == 0x80) notes.pop_back();

    std::cout << "notes: " << notes.size() << " bytes, 20 cards asked for, median of " << runs << " runs\n";
    for (const char* style : {"mixed", "simple", "fill-in-blank", "quiz"}) {
        std::vector<double> ms;
        std::size_t cards = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = Clock::now();
            // Asks for 20 cards; the count printed below is that of the last run.
            cards = kivora::services::generateOfflineCards(notes, style, 20).size();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::cout << "offline generator, " << style << ": " << median(ms) << " ms (" << cards << " cards)\n";
    }

    // The whole request through the local services, as the interface sends it.
    const auto dir = std::filesystem::temp_directory_path() / ("kivora-generate-bench-" + std::to_string(::getpid()));
    kivora::services::Options options;
    options.dataDir = dir;
    // The mail callback writes here by reference, each message replacing the one before, so this
    // has to outlive the server's use of the callback.
    kivora::services::OutboxMessage mail;
    options.onMail = [&](const kivora::services::OutboxMessage& m) { mail = m; };
    auto server = kivora::services::Server::start(std::move(options));
    if (!server) {
        std::cerr << server.error() << "\n";
        return 1;
    }
    // The port is asked of the running server, not fixed in advance.
    httplib::Client http("127.0.0.1", (*server)->port());
    const httplib::Headers keyed = {{"apikey", (*server)->publishableKey()}};
    // The reply is not looked at. What counts is the mail the signup causes: the next request
    // reads mail.secret at once, so the callback must have run by the time this call returns.
    http.Post("/auth/v1/signup", keyed, R"({"email":"bench@example.com","password":"long enough"})",
              "application/json");
    // Trades the mailed secret for an access token, which the timed requests then send in place of
    // the publishable key.
    const auto verified = http.Post(
        "/auth/v1/verify", keyed,
        json{{"email", "bench@example.com"}, {"token", mail.secret}, {"type", "signup"}}.dump(), "application/json");
    const httplib::Headers bearer = {
        {"Authorization", "Bearer " + json::parse(verified->body)["access_token"].get<std::string>()}};
    // Built once, outside the clock, so that encoding the notes as JSON is not counted in the
    // request time.
    const std::string body = json{{"notes", notes}, {"style", "mixed"}, {"count", 20}, {"deckName", "Bench"}}.dump();
    std::vector<double> ms;
    int status = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const auto res = http.Post("/api/generate-cards", bearer, body, "application/json");
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // 0 stands for no HTTP response at all. An error status does not stop the runs, so the
        // median means little unless the printed status is a success.
        status = res ? res->status : 0;
    }
    std::cout << "POST /api/generate-cards, mixed: " << median(ms) << " ms (status " << status << ")\n";
    // Destroys the server before its data folder is deleted, so that it is not still using the
    // files.
    server->reset();
    std::filesystem::remove_all(dir);
    return 0;
}
