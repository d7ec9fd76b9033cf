/*
 * Builds the functions that commands use to reach the desktop. pickFile queues the dialog on the
 * main thread and blocks its own thread on a future until the response handler fulfils the
 * promise. With a display it must therefore not be called on the main thread, which has to run the
 * dialog. openUri and openFolder launch the default handler directly from the calling thread.
 */
#include "desktop_services.hpp"

#include <cctype>
#include <memory>

#include "gobject_ptr.hpp"
#include "main_thread.hpp"

namespace kivora {

namespace {

// "csv" -> "*.[cC][sS][vV]": GTK's patterns are case-sensitive.
std::string caseInsensitivePattern(const std::string& extension) {
    std::string pattern = "*.";
    // The unsigned type matters: std::isalpha is undefined for the negative values a plain char
    // can hold. Digits pass unchanged, so "mp3" gives "*.[mM][pP]3".
    for (unsigned char c : extension) {
        if (std::isalpha(c)) {
            pattern += '[';
            pattern += static_cast<char>(std::tolower(c));
            pattern += static_cast<char>(std::toupper(c));
            pattern += ']';
        } else {
            pattern += static_cast<char>(c);
        }
    }
    return pattern;
}

// Shared by the waiting thread, the tasks on the main thread and the response handler.
struct PendingPick {
    GObjectPtr<GtkFileChooserNative> dialog;
    std::promise<std::optional<std::filesystem::path>> result;
};

void showDialog(const OpenFileRequest& request, GtkWindow* parent, std::shared_ptr<PendingPick> pick) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new(request.title.empty() ? "Open" : request.title.c_str(), parent,
                                    GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
    pick->dialog.reset(dialog);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), parent != nullptr);
    for (const auto& filter : request.filters) {
        GtkFileFilter* gtkFilter = gtk_file_filter_new();
        gtk_file_filter_set_name(gtkFilter, filter.name.c_str());
        for (const auto& extension : filter.extensions)
            gtk_file_filter_add_pattern(gtkFilter, caseInsensitivePattern(extension).c_str());
        gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), gtkFilter);  // takes the floating reference
    }
    // The handler owns this copy and the pick owns the dialog, a cycle that pickFile breaks when
    // it resets `dialog`.
    auto* holder = std::make_unique<std::shared_ptr<PendingPick>>(pick).release();  // freed with the handler
    g_signal_connect_data(
        dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, gint response, gpointer data) {
            auto& pending = *static_cast<std::shared_ptr<PendingPick>*>(data);
            std::optional<std::filesystem::path> chosen;
            if (response == GTK_RESPONSE_ACCEPT) {
                GCharPtr file(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native)));
                if (file) chosen = std::filesystem::path(file.get());
            }
            // A cancelled or closed dialog has to answer too, with nullopt, or pickFile would wait
            // forever.
            pending->result.set_value(std::move(chosen));
        }),
        holder,
        [](gpointer data, GClosure*) {
            std::unique_ptr<std::shared_ptr<PendingPick>>(static_cast<std::shared_ptr<PendingPick>*>(data));
        },
        GConnectFlags{});
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

ShellServices desktopServices(bool haveDisplay, std::function<GtkWindow*()> parent) {
    ShellServices services;
    services.pickFile = [haveDisplay, parent](const OpenFileRequest& request) -> std::optional<std::filesystem::path> {
        if (!haveDisplay) return std::nullopt;
        auto pick = std::make_shared<PendingPick>();
        auto answer = pick->result.get_future();
        // The task holds copies because it may run later, and it calls `parent` itself so that the
        // window is looked up on the main thread.
        runOnMainThread([request, parent, pick] { showDialog(request, parent ? parent() : nullptr, pick); });
        auto chosen = answer.get();
        // The dialog object is released on the thread that made it.
        runOnMainThread([pick] { pick->dialog.reset(); });
        return chosen;
    };
    services.openUri = [](const std::string& url) {
        GError* raw = nullptr;
        const bool launched = g_app_info_launch_default_for_uri(url.c_str(), nullptr, &raw);
        // Owns the error only to free it; the caller just learns whether the launch worked.
        GErrorPtr error(raw);
        return launched;
    };
    services.openFolder = [haveDisplay](const std::filesystem::path& folder) {
        if (!haveDisplay) return false;
        GError* raw = nullptr;
        // Gives null for a path that is not absolute, and the function then returns false.
        GCharPtr uri(g_filename_to_uri(folder.c_str(), nullptr, &raw));
        GErrorPtr error(raw);
        return uri && g_app_info_launch_default_for_uri(uri.get(), nullptr, nullptr);
    };
    return services;
}

}  // namespace kivora
