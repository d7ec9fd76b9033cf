#pragma once
// The window "main": a WebKitGTK web view showing the embedded interface under
// kivora-app://app/, with commands over a script message handler that replies
// (the data file's document passed as a string of its own both ways), events
// through evaluated script, file drops reported as drag events, the page's
// downloads saved in the downloads folder, and its notifications shown by the
// desktop.

#include <filesystem>
#include <memory>
#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <nlohmann/json.hpp>

#include "app_assets.hpp"
#include "desktop_notifications.hpp"
#include "dispatcher.hpp"
#include "download_handler.hpp"
#include "shell_commands.hpp"

namespace kivora {

inline constexpr const char* kAppScheme = "kivora-app";
inline constexpr const char* kAppUrl = "kivora-app://app/";

class MainWindow {
public:
    struct Options {
        std::filesystem::path dataDir;  // the web view's storage lives below it
        bool automation = false;        // allow WebDriver to drive the view
        bool acceleratedCompositing = true;
    };

    MainWindow(AppAssets& assets, Options options);
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    ~MainWindow();

    // Commands arrive only once a dispatcher is connected; call before show().
    void connectCommands(CommandDispatcher& commands) { commands_ = &commands; }
    void show();
    void present();
    // Closes the window once the page has run its unload handlers (main thread only).
    void requestClose();
    // Main thread only.
    void emit(const std::string& event, const nlohmann::json& payload);

    WindowControl control();
    GtkWindow* window() const { return GTK_WINDOW(window_); }

private:
    // A script message waiting for its reply, with the script context it came
    // from; both stay referenced until the reply is given (main thread only).
    class PendingReply {
    public:
        PendingReply(JSCContext* context, WebKitScriptMessageReply* reply);
        PendingReply(const PendingReply&) = delete;
        PendingReply& operator=(const PendingReply&) = delete;
        ~PendingReply();
        void answer(EncodedResult result);

    private:
        JSCContext* context_;
        WebKitScriptMessageReply* reply_;
    };

    static gboolean onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self);
    static void onSchemeRequest(WebKitURISchemeRequest* request, gpointer self);
    static gboolean onScriptMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                    gpointer self);
    static gboolean onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer self);
    static gboolean onShowNotification(WebKitWebView*, WebKitNotification* notification, gpointer self);
    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer self);
    static gboolean onDragMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
    static void onDragLeave(GtkWidget* widget, GdkDragContext* context, guint time, gpointer self);
    static gboolean onDragDrop(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time, gpointer self);
    static void onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                                   guint info, guint time, gpointer self);

    nlohmann::json position(gint x, gint y) const;

    AppAssets& assets_;
    CommandDispatcher* commands_ = nullptr;
    WebKitWebContext* context_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    GtkWidget* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    std::unique_ptr<DownloadHandler> downloads_;
    guint closeTimeout_ = 0;  // set while the page runs its unload handlers
    bool fullscreen_ = false;
    DesktopNotifications notifications_;

    // An outside file drag over the view, from its first motion to drop or leave.
    bool fileDrag_ = false;
    bool dropping_ = false;
};

}  // namespace kivora
