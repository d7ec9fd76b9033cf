#include <chrono>
#include <future>
#include <string>

#include <gtest/gtest.h>

#include "app_assets.hpp"

using namespace kivora;

// The configuration may arrive after the window asks for its files: the entry
// document waits for it, other files do not.
TEST(AppAssets, EntryDocumentWaitsForALateConfiguration) {
    std::promise<RuntimeConfig> config;
    AppAssets assets(config.get_future().share());

    auto icon = assets.get("/logo-mark.png");
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(icon->mime, "image/png");

    auto entry = std::async(std::launch::async, [&assets] { return assets.get("/"); });
    EXPECT_EQ(entry.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
    RuntimeConfig late;
    late.version = "1.2.3";
    late.accountServiceUrl = "http://127.0.0.1:54321";
    config.set_value(late);

    auto document = entry.get();
    ASSERT_TRUE(document.has_value());
    EXPECT_NE(document->body->find(
                  R"(window.__KIVORA__={"accountServiceKey":"","accountServiceUrl":"http://127.0.0.1:54321")"),
              std::string::npos);
    EXPECT_NE(assets.contentSecurityPolicy().find("connect-src 'self' http://127.0.0.1:54321 ws://127.0.0.1:54321"),
              std::string::npos);
}

// With nosniff the web view judges stylesheets and scripts by the Content-Type
// header of the response, so every asset must carry it among its headers.
TEST(AppAssets, EveryAssetCarriesItsTypeBesideNosniff) {
    AppAssets assets{RuntimeConfig{}};
    for (const char* path : {"/", "/logo-mark.png", "/logo.svg"}) {
        auto asset = assets.get(path);
        ASSERT_TRUE(asset.has_value()) << path;
        auto headers = assets.headersFor(*asset);
        auto value = [&](std::string_view name) {
            for (const auto& header : headers)
                if (header.name == name) return header.value;
            return std::string();
        };
        EXPECT_EQ(value("Content-Type"), asset->mime) << path;
        EXPECT_FALSE(asset->mime.empty()) << path;
        EXPECT_EQ(value("X-Content-Type-Options"), "nosniff") << path;
        EXPECT_FALSE(value("Content-Security-Policy").empty()) << path;
    }
}
