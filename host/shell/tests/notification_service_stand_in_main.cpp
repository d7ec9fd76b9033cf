// The notification service stand-in as a program, for end-to-end tests of the
// window: `kivora_notification_stand_in <bus address>` prints "ready" once it
// holds the service's name, then one JSON line per notification it receives or
// is asked to withdraw, and reads "activate <id>" and "dismiss <id>" lines on
// its standard input.
#include <unistd.h>

#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>

#include <gio/gio.h>
#include <glib-unix.h>
#include <nlohmann/json.hpp>

#include "notification_service_stand_in.hpp"

using kivora::testing::NotificationServiceStandIn;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kivora_notification_stand_in <bus address>" << std::endl;
        return 2;
    }
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    NotificationServiceStandIn service(argv[1]);
    service.onOwned = [] { std::cout << "ready" << std::endl; };
    service.onNotify = [](const NotificationServiceStandIn::Received& note) {
        std::cout << nlohmann::json{{"id", note.id},
                                    {"summary", note.summary},
                                    {"body", note.body},
                                    {"actions", note.actions},
                                    {"desktopEntry", note.desktopEntry}}
                         .dump()
                  << std::endl;
    };
    service.onClose = [](std::uint32_t id) { std::cout << nlohmann::json{{"closed", id}}.dump() << std::endl; };

    struct Input {
        NotificationServiceStandIn* service;
        GMainLoop* loop;
        std::string pending;
    } input{&service, loop, {}};
    g_unix_fd_add(
        0, GIOCondition(G_IO_IN | G_IO_HUP),
        +[](gint fd, GIOCondition, gpointer data) -> gboolean {
            auto& in = *static_cast<Input*>(data);
            char buffer[256];
            const ssize_t got = read(fd, buffer, sizeof buffer);
            if (got <= 0) {
                g_main_loop_quit(in.loop);
                return G_SOURCE_REMOVE;
            }
            in.pending.append(buffer, static_cast<std::size_t>(got));
            for (auto end = in.pending.find('\n'); end != std::string::npos; end = in.pending.find('\n')) {
                std::istringstream line(in.pending.substr(0, end));
                in.pending.erase(0, end + 1);
                std::string verb;
                std::uint32_t id = 0;
                line >> verb >> id;
                if (verb == "activate") in.service->activate(id);
                if (verb == "dismiss") in.service->dismiss(id);
            }
            return G_SOURCE_CONTINUE;
        },
        &input);
    g_main_loop_run(loop);
    g_main_loop_unref(loop);
    return 0;
}
