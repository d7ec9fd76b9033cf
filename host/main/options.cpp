/*
 * Reads the arguments from left to right in one pass, setting a field for those it knows and
 * keeping the complete list in the result. A bad port ends the pass with an error, while an
 * unknown argument does not.
 */
#include "options.hpp"

#include <charconv>

namespace kivora {

std::expected<Options, std::string> parseOptions(const std::vector<std::string>& arguments) {
    Options options;
    options.arguments = arguments;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& arg = arguments[i];
        if (arg == "--serve") {
            options.serve = true;
        } else if (arg == "--port" || arg.starts_with("--port=")) {
            // The two-word form consumes the next argument whatever it is, so "--port --serve" is
            // an invalid port. A final "--port" gives an empty value, which from_chars rejects.
            std::string value = arg == "--port" ? (i + 1 < arguments.size() ? arguments[++i] : "") : arg.substr(7);
            int port = -1;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), port);
            // from_chars stops at the first character it cannot use: "80x" yields 80 but is
            // refused because end falls short of the value's end.
            if (error != std::errc{} || end != value.data() + value.size() || port < 0 || port > 65535)
                return std::unexpected("invalid port: " + value);
            options.port = port;
        } else if (arg == "--automation") {
            options.automation = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        }
        // Anything else (addresses, options of the desktop launcher) is passed along untouched.
    }
    return options;
}

}  // namespace kivora
