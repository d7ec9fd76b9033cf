// kivora-services: the local services as a stand-alone program (used by tests, or to serve a small group).
//   kivora-services --data-dir DIR [--port N] [--access-token-lifetime SECONDS] [--allow-origin ORIGIN]...
// Google sign-in and SMTP delivery are read from the environment and DIR/kivora-services.conf.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "external_config.hpp"
#include "services.hpp"

namespace {

int usage() {
    std::cerr << "usage: kivora-services --data-dir DIR [--port N] [--access-token-lifetime SECONDS] "
                 "[--allow-origin ORIGIN]...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    kivora::services::Options options;
    options.allowedOrigins = {"kivora-app://app"};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        try {
            if (arg == "--data-dir") {
                options.dataDir = value;
            } else if (arg == "--port") {
                const int port = std::stoi(value);
                if (port < 0 || port > 65535) return usage();
                options.port = static_cast<std::uint16_t>(port);
            } else if (arg == "--access-token-lifetime") {
                options.accessTokenLifetime = std::chrono::seconds(std::stoi(value));
            } else if (arg == "--allow-origin") {
                options.allowedOrigins.push_back(value);
            } else {
                return usage();
            }
        } catch (const std::exception&) {
            return usage();
        }
    }
    if (options.dataDir.empty()) return usage();

    options.onMail = [](const kivora::services::OutboxMessage& mail) {
        std::cout << "kivora-services: mail to " << mail.recipient << ": " << mail.subject << " (" << mail.file.string()
                  << ")" << std::endl;
    };
    for (const auto& line : kivora::services::applyExternalConfig(options))
        std::cerr << "kivora-services: " << line << std::endl;

    // Block the stop signals before any thread starts, then wait for one.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    auto server = kivora::services::Server::start(std::move(options));
    if (!server) {
        std::cerr << "kivora-services: " << server.error() << std::endl;
        return 1;
    }
    std::cout << "kivora-services listening on " << (*server)->url() << std::endl;

    int received = 0;
    sigwait(&signals, &received);
    return 0;
}
