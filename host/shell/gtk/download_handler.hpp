#pragma once
// Saves the web view's downloads (the page's exports, handed over as links to
// blob: addresses) in the user's downloads folder, never over an existing file,
// and reports how each one ended:
//   download-finished {name, url, path}   the file is written
//   download-failed   {name, url, error}  nothing usable was written
// `name` is the file name the page suggested, `url` the address it downloaded
// (the page matches reports to its downloads by it), `path` where the file is.
//
// The folder is $KIVORA_DOWNLOAD_DIR when set (automated runs), else the
// desktop's download folder (XDG), else ~/Downloads; it is created when missing.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

namespace kivora {

inline constexpr const char* kDownloadFinishedEvent = "download-finished";
inline constexpr const char* kDownloadFailedEvent = "download-failed";

class DownloadHandler {
public:
    using Report = std::function<void(const std::string& event, const nlohmann::json& payload)>;

    // Handles every download of `context` until destroyed (main thread only).
    DownloadHandler(WebKitWebContext* context, Report report);
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;
    ~DownloadHandler();

private:
    static void onStarted(WebKitWebContext*, WebKitDownload* download, gpointer self);

    WebKitWebContext* context_;
    gulong startedHandler_ = 0;
    // Shared with the downloads in flight, which may outlive the handler.
    std::shared_ptr<const Report> report_;
};

// The folder downloads are saved in.
std::filesystem::path downloadFolder();

}  // namespace kivora
