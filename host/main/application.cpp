#include "application.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "app_assets.hpp"
#include "app_commands.hpp"
#include "app_config.hpp"
#include "backup_keeper.hpp"
#include "compositing.hpp"
#include "bridge_server.hpp"
#include "data_file_service.hpp"
#include "data_folder.hpp"
#include "deep_links.hpp"
#include "desktop_entry.hpp"
#include "desktop_services.hpp"
#include "dispatcher.hpp"
#include "event_hub.hpp"
#include "large_stack.hpp"
#include "local_services.hpp"
#include "main_thread.hpp"
#include "main_window.hpp"
#include "options.hpp"
#include "self_restart.hpp"
#include "single_instance.hpp"
#include "staged_executable.hpp"
#include "version.hpp"

namespace kivora {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRunFailed = "error while running Kivora";
// Browser mode's port, handed to the process that replaces this one after an
// update, so that the open page finds its server at the same address.
constexpr const char* kRestartPortVariable = "KIVORA_RESTART_PORT";

bool displayAvailable() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

fs::path executablePath(const std::string& argv0) {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::absolute(argv0) : self;
}

// Everything the running process holds; destroyed in reverse order.
struct Session {
    fs::path dataDir;
    // Resolved at start: once an update has replaced the file, /proc/self/exe
    // names the old, deleted one.
    fs::path executable;
    std::atomic<bool> restartRequested = false;
    std::unique_ptr<services::Server> services;  // the embedded account service and backend, when local
    EventHub events;
    std::unique_ptr<AppAssets> assets;
    std::unique_ptr<MainWindow> window;  // desktop mode only
    bool backdropBlur = true;            // the page's glass surfaces can blur what lies below
    std::shared_ptr<backups::BackupKeeper> backups;
    std::unique_ptr<CommandDispatcher> commands;
    std::unique_ptr<BridgeServer> server;  // browser mode only
    std::promise<RuntimeConfig> config;    // what the page is told, once the services run
    std::unique_ptr<LargeStackThread> preparing;
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);

    ~Session() { g_main_loop_unref(loop); }

    // A later launch: bring the window forward, then pass on its first address.
    void onLaunch(const nlohmann::json& launch) {
        std::vector<std::string> args;
        for (const auto& arg : launch.value("args", nlohmann::json::array()))
            if (arg.is_string()) args.push_back(arg.get<std::string>());
        runOnMainThread([this, args = std::move(args)] {
            if (window) window->present();
            if (auto link = firstDeepLink(args)) events.emit(kDeepLinkEvent, *link);
        });
    }

    // Starts the local services and then completes `config`, on a thread with a
    // deep stack. False when the thread could not be created.
    bool startPreparing(std::optional<std::string> token) {
        preparing = std::make_unique<LargeStackThread>(8u << 20, [this, token = std::move(token)] {
            std::optional<LocalServiceAddresses> localAddresses;
            if (localServicesConfigured()) {
                auto started = startLocalServices(dataDir);
                if (!started) {
                    std::cerr << kRunFailed << ": the local account service did not start: " << started.error()
                              << std::endl;
                    // Nothing needs finishing: the page has not loaded, so no command has run.
                    std::_Exit(1);
                }
                services = std::move(*started);
                localAddresses = LocalServiceAddresses{services->url(), services->publishableKey()};
            }
            RuntimeConfig runtime = computeRuntimeConfig(dataDir, token, localAddresses);
            runtime.backdropBlur = backdropBlur;
            config.set_value(std::move(runtime));
            assets->get("/index.html");  // decompressed before the page asks for it
        });
        if (preparing->joinable()) return true;
        std::cerr << "unable to create thread with 8MiB stack" << std::endl;
        return false;
    }

    // Ends the session as closing it does; the process then runs itself anew.
    void requestRestart() {
        restartRequested = true;
        runOnMainThread([this] {
            if (window)
                window->requestClose();
            else
                g_main_loop_quit(loop);
        });
    }

    UpdaterWiring updates() {
        return {std::make_shared<updater::Updater>(updaterSettings(executable)),
                updater::RestartHooks{.executable = executable,
                                      .finishPendingWrites = [this] { commands->finishDataFileCommands(); },
                                      .requestRestart = [this] { requestRestart(); }}};
    }

    // A termination signal closes the window as its close button does, so the page
    // saves what it holds; without a window it stops the loop at once.
    void quitOnSignals() {
        for (int signal : {SIGINT, SIGTERM, SIGHUP})
            g_unix_signal_add(
                signal,
                +[](gpointer data) -> gboolean {
                    auto* session = static_cast<Session*>(data);
                    if (session->window)
                        session->window->requestClose();
                    else
                        g_main_loop_quit(session->loop);
                    return G_SOURCE_CONTINUE;
                },
                this);
    }
};

// The port a restart asked for, taken out of the environment so that no child inherits it.
std::optional<int> takeRestartPort() {
    const char* value = std::getenv(kRestartPortVariable);
    std::optional<int> port;
    if (value && *value) port = std::atoi(value);
    ::unsetenv(kRestartPortVariable);
    if (port && (*port <= 0 || *port > 65535)) port.reset();
    return port;
}

int runBrowserMode(Session& session, const Options& options, std::optional<int> restartPort) {
    const std::string token = randomToken();
    // The printed address promises a server that answers, services included.
    if (!session.startPreparing(token)) return 1;
    session.preparing->join();
    // Dialogs still appear when a display exists; with none, the file dialogs answer null.
    const bool haveDisplay = displayAvailable() && gtk_init_check(nullptr, nullptr);
    session.commands = std::make_unique<CommandDispatcher>(
        applicationCommands(session.events, WindowControl{}, session.updates()),
        CommandContext{session.dataDir, desktopServices(haveDisplay, [] { return nullptr; }), session.backups});
    session.server = std::make_unique<BridgeServer>(token, *session.assets, *session.commands);
    // After an update the page waits at the old address; should that port be
    // taken meanwhile, any free one serves.
    auto port = restartPort && options.port == 0 ? session.server->start(*restartPort)
                                                 : std::expected<int, std::string>(std::unexpected(""));
    if (!port) port = session.server->start(options.port);
    if (!port) {
        std::cerr << kRunFailed << ": " << port.error() << std::endl;
        return 1;
    }
    session.events.attach([server = session.server.get()](const std::string& event, const nlohmann::json& payload) {
        server->emit(event, payload);
    });
    if (session.services) session.services->addAllowedOrigin("http://127.0.0.1:" + std::to_string(*port));
    std::cout << "Kivora is running at http://127.0.0.1:" << *port << "/" << std::endl;
    session.quitOnSignals();
    g_main_loop_run(session.loop);
    return 0;
}

int runDesktopMode(Session& session, const Options& options) {
    if (!gtk_init_check(nullptr, nullptr)) {
        std::cerr << kRunFailed << ": cannot open the display" << std::endl;
        return 1;
    }
    session.backdropBlur = acceleratedCompositing(compositingChoiceFromEnvironment());
    session.window = std::make_unique<MainWindow>(
        *session.assets, MainWindow::Options{.dataDir = session.dataDir,
                                             .automation = options.automation,
                                             .acceleratedCompositing = session.backdropBlur});
    MainWindow& window = *session.window;
    session.commands = std::make_unique<CommandDispatcher>(
        applicationCommands(session.events, window.control(), session.updates()),
        CommandContext{session.dataDir, desktopServices(true, [&window] { return window.window(); }), session.backups});
    window.connectCommands(*session.commands);
    session.events.attach([&window](const std::string& event, const nlohmann::json& payload) {
        runOnMainThread([&window, event, payload] { window.emit(event, payload); });
    });
    g_signal_connect_swapped(window.window(), "destroy", G_CALLBACK(g_main_loop_quit), session.loop);
    window.show();
    // The local services open their database and prepare password hashing, which
    // touches tens of megabytes; started now, that work overlaps the start of WebKit's
    // processes rather than the window's own set-up. The page's entry document waits
    // for the configuration that names them.
    if (!session.startPreparing(std::nullopt)) return 1;
    session.quitOnSignals();
    g_main_loop_run(session.loop);
    return 0;
}

}  // namespace

int runApplication(const std::string& executable, const std::vector<std::string>& arguments) {
    auto options = parseOptions(arguments);
    if (!options || options->help) {
        if (!options) std::cerr << options.error() << "\n";
        (options ? std::cout : std::cerr) << kUsage;
        return options ? 0 : 2;
    }
    if (options->version) {
        std::cout << "Kivora " << kivoraVersion() << std::endl;
        return 0;
    }

    const std::optional<int> restartPort = takeRestartPort();
    g_set_prgname("kivora");
    g_set_application_name("Kivora");
    auto session = std::make_unique<Session>();
    session->dataDir = dataFolder();
    session->executable = executablePath(executable);
    std::error_code ignored;
    fs::create_directories(session->dataDir, ignored);

    const nlohmann::json launch{{"cwd", fs::current_path(ignored).string()}, {"args", arguments}};
    auto [outcome, instance] =
        SingleInstance::claim(instanceSocketPath(session->dataDir), launch,
                              [&session = *session](const nlohmann::json& later) { session.onLaunch(later); });
    if (outcome == SingleInstance::Outcome::HandedOff) return 0;
    if (outcome == SingleInstance::Outcome::HandOffFailed) {
        std::cerr << kRunFailed << ": the running instance did not answer" << std::endl;
        return 1;
    }
    datafile::removeStaleTemporaryFiles(session->dataDir);
    updater::StagedExecutable::removeAbandoned(session->executable);
    session->backups = std::make_shared<backups::BackupKeeper>(session->dataDir);
    session->backups->backUpAtStart();
    // An address given to this first launch waits until the page listens for it.
    if (auto link = firstDeepLink(arguments)) session->events.emit(kDeepLinkEvent, *link);

    const bool browserMode = options->serve || !displayAvailable();
    session->assets = std::make_unique<AppAssets>(session->config.get_future().share());
    if (!dataFolderOverridden()) registerDesktopEntry(session->executable, *session->assets);

    const int status =
        browserMode ? runBrowserMode(*session, *options, restartPort) : runDesktopMode(*session, *options);
    if (session->preparing) session->preparing->join();

    // Closing ends the process: stop taking work, let queued data-file writes
    // land, then leave without waiting for dialogs or in-flight page requests.
    instance.reset();
    if (session->server) session->server->stop();
    if (session->commands) session->commands->finishDataFileCommands();
    session->backups->finishPending();
    if (session->restartRequested) {
        // The services close their database before the new process opens it.
        session->services.reset();
        std::map<std::string, std::string> environment;
        if (session->server) environment[kRestartPortVariable] = std::to_string(session->server->port());
        updater::endChildProcesses(std::chrono::seconds(1));
        std::cout.flush();
        const std::string error = updater::executeInPlace(session->executable, executable, arguments, environment);
        std::cerr << kRunFailed << ": the restart failed: " << error << std::endl;
        std::_Exit(1);
    }
    std::cout.flush();
    std::_Exit(status);
}

}  // namespace kivora
