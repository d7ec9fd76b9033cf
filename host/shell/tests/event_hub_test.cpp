/*
 * Checks that EventHub keeps events emitted before a receiver is attached, and that a deep link
 * waits further until markReady names its event.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event_hub.hpp"

using namespace kivora;

TEST(EventHub, DeepLinksWaitUntilThePageListensAndArriveOnce) {
    EventHub hub;
    std::vector<std::string> delivered;
    hub.emit("deep-link", "kivora://early");
    hub.emit("drag-leave", nlohmann::json::object());
    hub.attach([&](const std::string& event, const nlohmann::json& payload) {
        delivered.push_back(event + " " + payload.dump());
    });
    EXPECT_EQ(delivered, std::vector<std::string>{"drag-leave {}"});
    hub.markReady("drag-over");
    EXPECT_EQ(delivered.size(), 1u);
    hub.markReady("deep-link");
    // A repeated call must not deliver the early link again; a later link then goes straight
    // through.
    hub.markReady("deep-link");
    hub.emit("deep-link", "kivora://later");
    EXPECT_EQ(delivered, (std::vector<std::string>{"drag-leave {}", "deep-link \"kivora://early\"",
                                                   "deep-link \"kivora://later\""}));
}
