// Reads one Anki package end to end through the parse_dropped_apkg command, as
// the bridge calls it (handler plus JSON text of the reply), and prints the
// median wall time of the runs and the process's peak memory.
//   anki_read_bench <package> [runs]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "import_commands.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: anki_read_bench <package> [runs]\n";
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    kivora::CommandHandler parse;
    for (auto& command : kivora::importCommands()) {
        if (command.name == "parse_dropped_apkg") parse = command.handler;
    }
    const kivora::CommandContext context{};
    const kivora::Json args{{"path", argv[1]}};

    std::vector<double> seconds;
    std::size_t replyBytes = 0;
    std::size_t cards = 0;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const kivora::CommandResult result = parse(args, context);
        const std::string reply = result ? result->dump() : "";
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!result || !result->contains("decks")) {
            std::cerr << "reading failed: " << reply << '\n';
            return 1;
        }
        replyBytes = reply.size();
        cards = result->at("decks").at(0).at("cards").size();
    }
    std::ranges::sort(seconds);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "median_seconds " << seconds[seconds.size() / 2] << '\n'
              << "cards " << cards << '\n'
              << "reply_bytes " << replyBytes << '\n'
              << "peak_rss_mb " << usage.ru_maxrss / 1024.0 << '\n';
    return 0;
}
