// Reads one Anki package end to end through the parse_dropped_apkg command, as
// the bridge calls it (handler plus the reply's JSON text), and prints the
// median wall time of the runs and the process's peak memory.
//   anki_read_bench <package> [runs]

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "dispatcher.hpp"
#include "import_commands.hpp"
#include "json_codec.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: anki_read_bench <package> [runs]\n";
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    kivora::NamedCommand parse;
    for (auto& command : kivora::importCommands()) {
        if (command.name == "parse_dropped_apkg") parse = command;
    }
    const kivora::CommandContext context{};
    const kivora::Json args{{"path", argv[1]}};

    std::vector<double> seconds;
    std::string reply;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        kivora::HandlerResult result = parse.handler(args, context);
        reply = result ? kivora::encodeReply(parse, *result).body : "";
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const auto record = kivora::parseJson(reply);
    if (!record || !record->contains("decks")) {
        std::cerr << "reading failed: " << reply.substr(0, 200) << '\n';
        return 1;
    }
    const std::size_t replyBytes = reply.size();
    const std::size_t cards = record->at("decks").at(0).at("cards").size();
    std::ranges::sort(seconds);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::cout << "median_seconds " << seconds[seconds.size() / 2] << '\n'
              << "cards " << cards << '\n'
              << "reply_bytes " << replyBytes << '\n'
              << "peak_rss_mb " << usage.ru_maxrss / 1024.0 << '\n';
    return 0;
}
