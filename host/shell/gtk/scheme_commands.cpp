/*
 * Answers a command posted to the application's scheme: the rest of the path names the command,
 * the query's args holds its named arguments as JSON, and the request body supplies one more
 * argument. The command and its arguments are checked first, so the body is read only for a
 * request that passes. The dispatcher then gets the assembled object, and its reply hops to the
 * main thread, where the request is finished. Refusals and results both leave through respond, so
 * a path must call it once and then stop.
 */
#include "scheme_commands.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "gobject_ptr.hpp"
#include "json_codec.hpp"
#include "large_buffer.hpp"
#include "main_thread.hpp"
#include "outcome.hpp"

namespace kivora {

namespace {

constexpr gsize kReadChunk = gsize{1} << 20;

// Moves the body to the heap and lets the GBytes free it, because the stream may still be read
// after this function returns. It finishes the request, so nothing can be answered on it
// afterwards.
void respond(WebKitURISchemeRequest* request, int status, std::string body, const char* type) {
    auto owned = std::make_unique<std::string>(std::move(body));
    // Taken before the call below: arguments are evaluated in no fixed order, so owned could
    // already be released and null by the time its data is asked for.
    const std::string* text = owned.get();
    GBytesPtr bytes(g_bytes_new_with_free_func(
        text->data(), text->size(),
        +[](gpointer data) { std::unique_ptr<std::string>(static_cast<std::string*>(data)); }, owned.release()));
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    webkit_uri_scheme_response_set_content_type(response.get(), type);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", type);
    soup_message_headers_append(headers, "Cache-Control", "no-store");
    soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void refuse(WebKitURISchemeRequest* request, int status, const std::string& message) {
    // The message may quote the address, whose bytes need not be UTF-8.
    respond(request, status, dumpJson(Json{{"error", message}}), "application/json");
}

const std::string& tooLarge() {
    static const std::string message =
        "the request body is larger than " + std::to_string(kMaxBodyBytes >> 20) + " MiB";
    return message;
}

// The request's body in full; the web process has already handed it over.
Outcome<std::string> readBody(WebKitURISchemeRequest* request) {
    std::string body;
    GObjectPtr<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
    // A request without a body counts as an empty one, not as a failure.
    if (!stream) return body;
    // A declared length over the limit is refused before any reading. An absent header gives 0, so
    // this only saves work and the loop still counts what arrives.
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        const goffset length = soup_message_headers_get_content_length(headers);
        if (length > static_cast<goffset>(kMaxBodyBytes)) return Failure(tooLarge());
        if (length > 0) reserveLarge(body, static_cast<std::size_t>(length));
    }
    std::vector<char> chunk(kReadChunk);
    for (;;) {
        GError* raw = nullptr;
        const gssize read = g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, &raw);
        GErrorPtr error(raw);
        if (read < 0) return Failure(std::string("cannot read the request body: ") + error->message);
        if (read == 0) return body;
        // Tested before appending, so the body never outgrows the limit; one of exactly
        // kMaxBodyBytes passes.
        if (body.size() + static_cast<std::size_t>(read) > kMaxBodyBytes) return Failure(tooLarge());
        body.append(chunk.data(), static_cast<std::size_t>(read));
    }
}

// The named arguments from the query's `args`, an object of JSON; {} without one.
Outcome<Json> queryArguments(WebKitURISchemeRequest* request) {
    GError* raw = nullptr;
    // The query stays percent-encoded until it has been split at &, so a %26 inside args does not
    // end the value: args=%7B%22a%22%3A%22x%26y%22%7D gives {"a":"x&y"}.
    GUri* parsed = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_QUERY, &raw);
    GErrorPtr error(raw);
    if (!parsed) return Failure(std::string("the address does not parse"));
    const char* query = g_uri_get_query(parsed);
    std::optional<std::string> args;
    if (query) {
        GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr);
        if (params) {
            if (const auto* value = static_cast<const char*>(g_hash_table_lookup(params, "args"))) args = value;
            g_hash_table_unref(params);
        }
    }
    g_uri_unref(parsed);
    if (!args) return Json::object();
    auto json = parseJson(*args);
    if (!json || !json->is_object()) return Failure(std::string("the arguments are not a JSON object"));
    return std::move(*json);
}

}  // namespace

// Expects a path that starts with kCommandPathPrefix, as substr throws on a shorter one. A null
// dispatcher is answered like an unknown command, with 404.
void answerCommandRequest(WebKitURISchemeRequest* request, CommandDispatcher* commands) {
    const std::string path = webkit_uri_scheme_request_get_path(request);
    const std::string name = path.substr(std::string_view(kCommandPathPrefix).size());
    const NamedCommand* command = commands ? commands->find(name) : nullptr;
    if (!command) return refuse(request, 404, "command " + name + " not found");
    // Every other command goes through the script message handler.
    if (!command->binaryBody) return refuse(request, 415, name + " takes no bytes");
    auto args = queryArguments(request);
    if (!args) return refuse(request, 400, args.error());
    auto body = readBody(request);
    if (!body) return refuse(request, 413, body.error());
    (*args)[command->textArgument] = std::move(*body);

    // The request stays referenced until it is answered, on the main thread.
    auto pending = std::shared_ptr<WebKitURISchemeRequest>(WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)),
                                                           [](WebKitURISchemeRequest* held) { g_object_unref(held); });
    // Moving pending on empties this callback's own reference, so it can deliver one reply only.
    commands->dispatchReply(name, std::move(*args), [pending](EncodedResult result) mutable {
        runOnMainThread([pending = std::move(pending), result = std::move(result)]() mutable {
            if (!result) return refuse(pending.get(), 400, result.error());
            const bool text = result->kind == EncodedReply::Kind::text;
            respond(pending.get(), 200, std::move(result->body),
                    text ? "text/plain; charset=utf-8" : "application/json");
        });
    });
}

}  // namespace kivora
