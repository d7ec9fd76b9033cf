/*
 * Follows each WebKit download through its signals. onStarted attaches an ActiveDownload to the
 * download object; the destination handler reserves a file for it, the failure handler records a
 * reason and removes that file, and the finish handler sends the one report. As "finished" also
 * follows a failure, `error` is what tells the two outcomes apart there.
 */
#include "download_handler.hpp"

#include <cstdlib>
#include <optional>
#include <system_error>

#include "download_destination.hpp"

namespace kivora {

namespace {

// One download from its start to its end, kept on the download object.
struct ActiveDownload {
    std::shared_ptr<const DownloadHandler::Report> report;
    std::string url;
    std::string name;                           // as the page suggested it
    std::optional<std::filesystem::path> path;  // reserved in the downloads folder
    std::optional<std::string> error;

    // The reserved file, empty or partly written, is no use once the download failed.
    void discardFile() {
        if (!path) return;
        std::error_code ignored;
        std::filesystem::remove(*path, ignored);
        // Makes a second call do nothing, as both onFailed and onFinished may discard the file.
        path.reset();
    }
};

ActiveDownload& stateOf(gpointer data) { return *static_cast<ActiveDownload*>(data); }

gboolean onDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
    ActiveDownload& state = stateOf(data);
    state.name = suggested ? suggested : "";
    auto reserved = reserveDownloadPath(downloadFolder(), state.name);
    if (!reserved) {
        // Set before the cancel, which makes WebKit emit "failed" with its own message; onFailed
        // keeps a reason that is already there.
        state.error = reserved.error();
        webkit_download_cancel(download);
        return TRUE;
    }
    state.path = *reserved;
    // The reserved empty file is ours to replace.
    webkit_download_set_allow_overwrite(download, TRUE);
    webkit_download_set_destination(download, state.path->c_str());
    return TRUE;
}

void onFailed(WebKitDownload*, GError* error, gpointer data) {
    ActiveDownload& state = stateOf(data);
    // A download cancelled here already says why.
    if (!state.error) state.error = error && error->message ? error->message : "the download failed";
    state.discardFile();
}

// Emitted last, after "failed" when the download failed.
void onFinished(WebKitDownload*, gpointer data) {
    ActiveDownload& state = stateOf(data);
    // Covers a download that ended before a destination was chosen, and ensures that `path` holds
    // a value in the success report below.
    if (!state.error && !state.path) state.error = "the download has no destination";
    if (state.error) {
        state.discardFile();
        (*state.report)(kDownloadFailedEvent, {{"name", state.name}, {"url", state.url}, {"error", *state.error}});
    } else {
        (*state.report)(kDownloadFinishedEvent,
                        {{"name", state.name}, {"url", state.url}, {"path", state.path->string()}});
    }
}

}  // namespace

std::filesystem::path downloadFolder() {
    // An empty variable counts as unset.
    if (const char* overridden = std::getenv("KIVORA_DOWNLOAD_DIR"); overridden && *overridden) return overridden;
    // GLib returns null when the desktop defines no download folder.
    if (const char* xdg = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); xdg && *xdg) return xdg;
    return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

DownloadHandler::DownloadHandler(WebKitWebContext* context, Report report)
    : context_(context), report_(std::make_shared<const Report>(std::move(report))) {
    startedHandler_ = g_signal_connect(context_, "download-started", G_CALLBACK(onStarted), this);
}

// Stops new downloads from being picked up. Those already running go on, since their handlers use
// their own state and not this object.
DownloadHandler::~DownloadHandler() { g_signal_handler_disconnect(context_, startedHandler_); }

void DownloadHandler::onStarted(WebKitWebContext*, WebKitDownload* download, gpointer self) {
    auto state = std::make_unique<ActiveDownload>();
    // Copies the shared pointer, so the report function lives as long as the download needs it.
    state->report = static_cast<DownloadHandler*>(self)->report_;
    const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
    state->url = uri ? uri : "";
    // The signal handlers borrow this pointer, which stays valid because the download object owns
    // the state.
    ActiveDownload* data = state.get();
    // Freed with the download object.
    g_object_set_data_full(G_OBJECT(download), "kivora-download", state.release(), [](gpointer owned) {
        std::unique_ptr<ActiveDownload>(static_cast<ActiveDownload*>(owned));
    });
    g_signal_connect(download, "decide-destination", G_CALLBACK(onDecideDestination), data);
    g_signal_connect(download, "failed", G_CALLBACK(onFailed), data);
    g_signal_connect(download, "finished", G_CALLBACK(onFinished), data);
}

}  // namespace kivora
