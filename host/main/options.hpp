#pragma once
#include <expected>
#include <optional>
#include <string>
#include <vector>

namespace kivora {

struct Options {
    bool serve = false;       // browser mode
    int port = 0;             // browser mode port; 0 picks a free one
    bool automation = false;  // let WebDriver drive the window (tests)
    bool help = false;
    bool version = false;
    std::vector<std::string> arguments;  // everything after the program name
};

std::expected<Options, std::string> parseOptions(const std::vector<std::string>& arguments);

inline constexpr const char* kUsage =
    "Usage: kivora [--serve [--port N]] [kivora://address]\n"
    "  --serve      run in browser mode: serve Kivora on 127.0.0.1 and print its address\n"
    "  --port N     the port of browser mode (default: any free port)\n"
    "  --version    print the version\n";

}  // namespace kivora
