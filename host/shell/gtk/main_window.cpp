#include "main_window.hpp"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "gobject_ptr.hpp"
#include "json_codec.hpp"
#include "large_buffer.hpp"
#include "main_thread.hpp"
#include "scheme_commands.hpp"
#include "utf8.hpp"

namespace kivora {

namespace {

constexpr const char* kHandlerName = "kivora";
constexpr int kWidth = 1280, kHeight = 820, kMinWidth = 960, kMinHeight = 640;
// How long the page may take to run its unload handlers when the window is closed.
constexpr guint kCloseGraceMs = 2000;
constexpr GdkRGBA kBackground{0x1a / 255.0, 0x1a / 255.0, 0x1a / 255.0, 1.0};

GdkAtom uriListAtom() { return gdk_atom_intern_static_string("text/uri-list"); }

// The string property `name` of a script value as UTF-8, or nullopt when the
// property is missing or not a string.
std::optional<std::string> stringProperty(JSCValue* object, const char* name) {
    if (!jsc_value_is_object(object)) return std::nullopt;
    GObjectPtr<JSCValue> value(jsc_value_object_get_property(object, name));
    if (!value || !jsc_value_is_string(value.get())) return std::nullopt;
    GBytesPtr bytes(jsc_value_to_string_as_bytes(value.get()));
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    std::string text;
    reserveLarge(text, size);
    text.append(data, size);
    return text;
}

// A drag that starts outside the application and carries files.
bool isOutsideFileDrag(GdkDragContext* context) {
    if (gtk_drag_get_source_widget(context) != nullptr) return false;
    for (GList* target = gdk_drag_context_list_targets(context); target; target = target->next)
        if (GDK_POINTER_TO_ATOM(target->data) == uriListAtom()) return true;
    return false;
}

std::vector<std::string> droppedPaths(GtkSelectionData* data) {
    std::vector<std::string> paths;
    gchar** uris = gtk_selection_data_get_uris(data);
    for (gchar** uri = uris; uri && *uri; ++uri) {
        GCharPtr path(g_filename_from_uri(*uri, nullptr, nullptr));
        if (path) paths.emplace_back(path.get());
    }
    g_strfreev(uris);
    return paths;
}

void setWindowIcon(GtkWindow* window, AppAssets& assets) {
    auto icon = assets.get("/logo-mark.png");
    if (!icon) return;
    GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    const auto* bytes = reinterpret_cast<const guchar*>(icon->body->data());
    if (gdk_pixbuf_loader_write(loader.get(), bytes, icon->body->size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr)) {
        if (GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get())) gtk_window_set_icon(window, pixbuf);
    }
}

}  // namespace

MainWindow::PendingReply::PendingReply(JSCContext* context, WebKitScriptMessageReply* reply)
    : context_(JSC_CONTEXT(g_object_ref(context))), reply_(webkit_script_message_reply_ref(reply)) {}

MainWindow::PendingReply::~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
}

void MainWindow::PendingReply::answer(EncodedResult result) {
    const char* key = !result ? "error" : result->kind == EncodedReply::Kind::text ? "text" : "json";
    const std::string& body = result ? result->body : result.error();
    // The script string is made from a copy of the bytes, so they may be borrowed.
    GBytesPtr bytes(g_bytes_new_static(body.data(), body.size()));
    GObjectPtr<JSCValue> value(jsc_value_new_string_from_bytes(context_, bytes.get()));
    GObjectPtr<JSCValue> object(jsc_value_new_object(context_, nullptr, nullptr));
    jsc_value_object_set_property(object.get(), key, value.get());
    webkit_script_message_reply_return_value(reply_, object.get());
}

MainWindow::MainWindow(AppAssets& assets, Options options) : assets_(assets) {
    const auto storage = options.dataDir / "webview";
    GObjectPtr<WebKitWebsiteDataManager> manager(
        webkit_website_data_manager_new("base-data-directory", (storage / "data").c_str(), "base-cache-directory",
                                        (storage / "cache").c_str(), nullptr));
    context_ = webkit_web_context_new_with_website_data_manager(manager.get());
    // One page that lives as long as the window: no back-forward cache, small
    // memory caches (its files come from the executable, not the network).
    webkit_web_context_set_cache_model(context_, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    webkit_web_context_register_uri_scheme(context_, kAppScheme, onSchemeRequest, this, nullptr);
    downloads_ = std::make_unique<DownloadHandler>(
        context_, [this](const std::string& event, const nlohmann::json& payload) { emit(event, payload); });
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context_);
    webkit_security_manager_register_uri_scheme_as_secure(security, kAppScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAppScheme);
    // The application's own pages may show notifications from the start; no other origin may.
    g_signal_connect(context_, "initialize-notification-permissions",
                     G_CALLBACK(+[](WebKitWebContext* context, gpointer) {
                         WebKitSecurityOrigin* origin = webkit_security_origin_new_for_uri(kAppUrl);
                         GList* allowed = g_list_append(nullptr, origin);
                         webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
                         g_list_free(allowed);
                         webkit_security_origin_unref(origin);
                     }),
                     nullptr);

    content_ = webkit_user_content_manager_new();
    webkit_user_content_manager_register_script_message_handler_with_reply(content_, kHandlerName, nullptr);
    g_signal_connect(content_, "script-message-with-reply-received::kivora", G_CALLBACK(onScriptMessage), this);

    GObjectPtr<WebKitSettings> settings(webkit_settings_new());
    webkit_settings_set_enable_developer_extras(settings.get(), g_getenv("KIVORA_DEVTOOLS") != nullptr);
    webkit_settings_set_javascript_can_access_clipboard(settings.get(), TRUE);
    // The page's console (uncaught errors included) goes to the host's log.
    webkit_settings_set_enable_write_console_messages_to_stdout(settings.get(), TRUE);
    // Features the interface never uses, so the web process sets none of them up.
    webkit_settings_set_enable_webgl(settings.get(), FALSE);
    webkit_settings_set_enable_page_cache(settings.get(), FALSE);
    webkit_settings_set_enable_mediasource(settings.get(), FALSE);
    webkit_settings_set_enable_media_stream(settings.get(), FALSE);
    webkit_settings_set_enable_webrtc(settings.get(), FALSE);
    if (!options.acceleratedCompositing)
        webkit_settings_set_hardware_acceleration_policy(settings.get(), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);

    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                         content_, "settings", settings.get(), "is-controlled-by-automation",
                                         options.automation ? TRUE : FALSE, nullptr));
    webkit_web_view_set_background_color(view_, &kBackground);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    g_signal_connect(view_, "permission-request", G_CALLBACK(onPermissionRequest), this);
    g_signal_connect(view_, "show-notification", G_CALLBACK(onShowNotification), this);
    g_signal_connect(view_, "drag-motion", G_CALLBACK(onDragMotion), this);
    g_signal_connect(view_, "drag-leave", G_CALLBACK(onDragLeave), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(onDragDrop), this);
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(onDragDataReceived), this);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_title(window, "Kivora");
    gtk_window_set_role(window, "main");
    gtk_window_set_default_size(window, kWidth, kHeight);
    GdkGeometry minimum{};
    minimum.min_width = kMinWidth;
    minimum.min_height = kMinHeight;
    gtk_window_set_geometry_hints(window, nullptr, &minimum, GDK_HINT_MIN_SIZE);
    setWindowIcon(window, assets_);

    GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    gtk_css_provider_load_from_data(css.get(), "window { background-color: #1a1a1a; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window_), GTK_STYLE_PROVIDER(css.get()),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

    g_signal_connect(
        window_, "window-state-event", G_CALLBACK(+[](GtkWidget*, GdkEventWindowState* event, gpointer self) {
            static_cast<MainWindow*>(self)->fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
            return FALSE;
        }),
        this);
    g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         auto* window = static_cast<MainWindow*>(self);
                         window->window_ = nullptr;
                         if (window->closeTimeout_ != 0) g_source_remove(window->closeTimeout_);
                         window->closeTimeout_ = 0;
                     }),
                     this);
    // window.close() from the page (and the automation session ending) closes the window.
    g_signal_connect_swapped(view_, "close", G_CALLBACK(gtk_widget_destroy), window_);
    g_signal_connect(window_, "delete-event", G_CALLBACK(onDeleteEvent), this);

    if (options.automation) {
        webkit_web_context_set_automation_allowed(context_, TRUE);
        g_signal_connect(context_, "automation-started",
                         G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
                             WebKitApplicationInfo* info = webkit_application_info_new();
                             webkit_application_info_set_name(info, "Kivora");
                             webkit_application_info_set_version(info, KIVORA_VERSION_MAJOR, KIVORA_VERSION_MINOR,
                                                                 KIVORA_VERSION_PATCH);
                             webkit_automation_session_set_application_info(session, info);
                             webkit_application_info_unref(info);
                             g_signal_connect(session, "create-web-view",
                                              G_CALLBACK(+[](WebKitAutomationSession*, gpointer owner) {
                                                  return static_cast<MainWindow*>(owner)->view_;
                                              }),
                                              self);
                         }),
                         this);
    }
}

// The close button asks the page to close first, so that its unload handlers run
// (they flush the pending save and the study timer); the view's "close" signal then
// destroys the window. A page that does not answer in time, a web process that
// hangs, or a second request closes it at once.
gboolean MainWindow::onDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
    static_cast<MainWindow*>(self)->requestClose();
    return TRUE;
}

void MainWindow::requestClose() {
    if (!window_) return;
    if (closeTimeout_ != 0 || !webkit_web_view_get_is_web_process_responsive(view_)) {
        gtk_widget_destroy(window_);
        return;
    }
    closeTimeout_ = g_timeout_add(
        kCloseGraceMs,
        +[](gpointer self) -> gboolean {
            auto* window = static_cast<MainWindow*>(self);
            window->closeTimeout_ = 0;
            if (window->window_) gtk_widget_destroy(window->window_);
            return G_SOURCE_REMOVE;
        },
        this);
    webkit_web_view_try_close(view_);
}

MainWindow::~MainWindow() {
    downloads_.reset();
    if (closeTimeout_ != 0) g_source_remove(closeTimeout_);
    if (window_) gtk_widget_destroy(window_);
    g_object_unref(content_);
    g_object_unref(context_);
}

void MainWindow::show() {
    webkit_web_view_load_uri(view_, kAppUrl);
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::present() {
    if (window_) gtk_window_present(GTK_WINDOW(window_));
}

void MainWindow::emit(const std::string& event, const nlohmann::json& payload) {
    // Paths in payloads (dropped files, saved downloads) need not be UTF-8: such
    // bytes are replaced rather than failing the whole event.
    const std::string script = "window.__kivoraEmit && window.__kivoraEmit(" + nlohmann::json(event).dump() + "," +
                               payload.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace) + ")";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

WindowControl MainWindow::control() {
    WindowControl control;
    control.notificationsAllowed = [] { return true; };
    control.isFullscreen = [this] { return callOnMainThread<bool>([this] { return fullscreen_; }); };
    control.setFullscreen = [this](bool on) {
        runOnMainThread([this, on] {
            if (on)
                gtk_window_fullscreen(GTK_WINDOW(window_));
            else
                gtk_window_unfullscreen(GTK_WINDOW(window_));
        });
    };
    return control;
}

void MainWindow::onSchemeRequest(WebKitURISchemeRequest* request, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    auto& assets = window->assets_;
    const char* path = webkit_uri_scheme_request_get_path(request);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    if (method && std::string_view(method) == "POST" && path && std::string_view(path).starts_with(kCommandPathPrefix))
        return answerCommandRequest(request, window->commands_);
    auto asset = assets.get(path ? path : "/");
    if (!asset) {
        GErrorPtr error(g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s not found", path ? path : "/"));
        webkit_uri_scheme_request_finish_error(request, error.get());
        return;
    }
    // The decompressed file stays cached for the life of the assets, so the view may borrow it.
    GBytes* bytes = g_bytes_new_static(asset->body->data(), asset->body->size());
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes));
    g_bytes_unref(bytes);
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(asset->body->size())));
    webkit_uri_scheme_response_set_content_type(response.get(), asset->mime.c_str());
    // The header map replaces the response's headers wholesale, so it carries the
    // type as well: a stylesheet or script checked under nosniff is judged by its
    // Content-Type header, not by the type set above.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& header : assets.headersFor(*asset))
        soup_message_headers_append(headers, header.name.c_str(), header.value.c_str());
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_response_set_status(response.get(), 200, nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

// The page posts {command, args?: JSON text of the named arguments, text?: the
// command's text argument as a string} and receives {json: JSON text},
// {text: the command's text result} or {error: message}. (Commands that take
// a file's bytes are posted to the application's scheme instead.)
gboolean MainWindow::onScriptMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                                     gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    auto pending = std::make_shared<PendingReply>(jsc_value_get_context(message), reply);
    const auto command = stringProperty(message, "command");
    const NamedCommand* found = command && window->commands_ ? window->commands_->find(*command) : nullptr;
    if (!command || !window->commands_) {
        pending->answer(std::unexpected(std::string("malformed command message")));
        return TRUE;
    }
    if (!found) {
        pending->answer(std::unexpected("command " + *command + " not found"));
        return TRUE;
    }
    Json args = Json::object();
    if (auto json = stringProperty(message, "args")) {
        auto parsed = parseJson(*json);
        if (!parsed) {
            pending->answer(std::unexpected(std::string("the arguments are not valid JSON")));
            return TRUE;
        }
        args = std::move(*parsed);
    }
    if (auto text = stringProperty(message, "text")) {
        if (found->textArgument.empty()) {
            pending->answer(std::unexpected(*command + " takes its arguments as JSON"));
            return TRUE;
        }
        if (!isValidUtf8(*text)) {
            pending->answer(std::unexpected(std::string("the text is not valid UTF-8")));
            return TRUE;
        }
        // The text joins the named arguments, which must then be an object.
        if (!args.is_object()) {
            pending->answer(std::unexpected(std::string("the arguments are not a JSON object")));
            return TRUE;
        }
        args[found->textArgument] = std::move(*text);
    }
    // Moved on to the main thread, so that the last reference, which releases the
    // reply, is dropped there.
    window->commands_->dispatchReply(*command, std::move(args), [pending](EncodedResult result) mutable {
        runOnMainThread([pending = std::move(pending), result = std::move(result)]() mutable {
            pending->answer(std::move(result));
        });
    });
    return TRUE;
}

// Notifications are the one permission the application's own pages receive;
// every other request (and any request from elsewhere) is refused.
gboolean MainWindow::onPermissionRequest(WebKitWebView* view, WebKitPermissionRequest* request, gpointer) {
    const char* uri = webkit_web_view_get_uri(view);
    const bool own = uri && std::string_view(uri).starts_with(kAppUrl);
    if (own && WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request))
        webkit_permission_request_allow(request);
    else
        webkit_permission_request_deny(request);
    return TRUE;
}

// A page notification goes to the desktop's notification service. Activating it
// brings the window forward and tells the page; when the service drops it, the
// page hears that it closed, and a page that closes it withdraws it.
gboolean MainWindow::onShowNotification(WebKitWebView*, WebKitNotification* notification, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    std::shared_ptr<WebKitNotification> held(WEBKIT_NOTIFICATION(g_object_ref(notification)), g_object_unref);
    const char* title = webkit_notification_get_title(notification);
    const char* body = webkit_notification_get_body(notification);
    DesktopNotifications::Callbacks callbacks;
    callbacks.activated = [window, held](const std::string& token) {
        if (!token.empty() && window->window_) gtk_window_set_startup_id(GTK_WINDOW(window->window_), token.c_str());
        window->present();
        webkit_notification_clicked(held.get());
    };
    callbacks.closed = [held] { webkit_notification_close(held.get()); };
    const auto handle = window->notifications_.show(title ? title : "", body ? body : "", std::move(callbacks));
    if (handle == 0) {
        webkit_notification_close(notification);
        return TRUE;
    }
    using Closing = std::pair<MainWindow*, DesktopNotifications::Handle>;
    auto* closing = std::make_unique<Closing>(window, handle).release();  // freed with the handler
    g_signal_connect_data(
        notification, "closed", G_CALLBACK(+[](WebKitNotification*, gpointer data) {
            auto* target = static_cast<Closing*>(data);
            target->first->notifications_.close(target->second);
        }),
        closing, [](gpointer data, GClosure*) { std::unique_ptr<Closing>(static_cast<Closing*>(data)); },
        GConnectFlags{});
    return TRUE;
}

// The view shows the application only. Links to the web open in the default
// browser; everything else (a dropped file among them) is refused.
gboolean MainWindow::onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                    gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
        return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    // blob: and data: addresses are the page's own exports, which become downloads.
    const bool own = target.starts_with(kAppUrl) || target == "about:blank" || target.starts_with("blob:") ||
                     target.starts_with("data:");
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && own) {
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    const bool web = target.starts_with("https://") || target.starts_with("http://");
    if (web && webkit_navigation_action_is_user_gesture(action))
        g_app_info_launch_default_for_uri(target.c_str(), nullptr, nullptr);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

nlohmann::json MainWindow::position(gint x, gint y) const {
    const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(view_));
    return {{"x", x * scale}, {"y", y * scale}};
}

gboolean MainWindow::onDragMotion(GtkWidget* widget, GdkDragContext* context, gint x, gint y, guint time,
                                  gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    if (!window->fileDrag_) {
        if (!isOutsideFileDrag(context)) return FALSE;  // the page's own drags stay with the view
        window->fileDrag_ = true;
        window->dropping_ = false;
        gtk_drag_get_data(widget, context, uriListAtom(), time);  // answered as drag-enter
    } else {
        window->emit("drag-over", {{"type", "over"}, {"position", window->position(x, y)}});
    }
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
}

void MainWindow::onDragLeave(GtkWidget* widget, GdkDragContext*, guint, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    if (!window->fileDrag_) return;
    g_signal_stop_emission_by_name(widget, "drag-leave");
    // GTK also sends a leave just before a drop; report it only when no drop follows.
    g_idle_add(
        +[](gpointer data) -> gboolean {
            auto* owner = static_cast<MainWindow*>(data);
            if (owner->fileDrag_ && !owner->dropping_) {
                owner->fileDrag_ = false;
                owner->emit("drag-leave", {{"type", "leave"}});
            }
            return G_SOURCE_REMOVE;
        },
        window);
}

gboolean MainWindow::onDragDrop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    if (!window->fileDrag_) return FALSE;
    window->dropping_ = true;
    gtk_drag_get_data(widget, context, uriListAtom(), time);
    return TRUE;
}

void MainWindow::onDragDataReceived(GtkWidget* widget, GdkDragContext* context, gint x, gint y, GtkSelectionData* data,
                                    guint, guint time, gpointer self) {
    auto* window = static_cast<MainWindow*>(self);
    if (!window->fileDrag_) return;
    g_signal_stop_emission_by_name(widget, "drag-data-received");
    const auto paths = droppedPaths(data);
    if (window->dropping_) {
        window->fileDrag_ = false;
        window->dropping_ = false;
        gtk_drag_finish(context, !paths.empty(), FALSE, time);
        window->emit("drag-drop", {{"type", "drop"}, {"paths", paths}, {"position", window->position(x, y)}});
    } else {
        window->emit("drag-enter", {{"type", "enter"}, {"paths", paths}, {"position", window->position(x, y)}});
    }
}

}  // namespace kivora
