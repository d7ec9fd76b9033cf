#pragma once
// The named native commands the interface may call. One JSON object of named
// arguments in, one JSON value out. A command reports its outcome inside the
// value it returns; an unexpected result (std::unexpected) means the call itself
// could not run (missing or non-string argument, unreadable data file) and the
// interface's promise rejects with that message. The data file's document is the
// exception to "JSON in, JSON out": it crosses the bridge as itself.

#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace kivora::backups {
class BackupKeeper;
}

namespace kivora {

using Json = nlohmann::json;
// What a command answered, as a value.
using CommandResult = std::expected<Json, std::string>;

// A result the command wrote as JSON text itself: records of many thousands of
// entries (an Anki package's cards) are written straight from their fields
// rather than built as a tree of values first. Transports send it as it is.
struct JsonText {
    std::string text;
};
// What a handler returns: a value, or its JSON text.
using HandlerResult = std::expected<std::variant<Json, JsonText>, std::string>;

// A filter of an open-file dialog: a label and the extensions it shows
// (lower case, without the dot; the dialog matches them without regard to case).
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

struct OpenFileRequest {
    std::string title;
    std::vector<FileFilter> filters;
};

// What the running shell offers to commands. The shell (window or browser mode)
// fills it in; commands never touch GTK themselves.
struct ShellServices {
    // Shows a native open-file dialog owned by the main window and blocks the
    // calling worker thread until the user answers. nullopt: dismissed (also
    // when no display exists).
    std::function<std::optional<std::filesystem::path>(const OpenFileRequest&)> pickFile;
    // Hands a web address to the desktop's default handler; true when accepted.
    std::function<bool(const std::string&)> openUri;
    // Shows a folder in the desktop's file manager; true when accepted.
    std::function<bool(const std::filesystem::path&)> openFolder = {};
};

struct CommandContext {
    std::filesystem::path dataDir;  // created by the data-file commands at every call
    ShellServices shell;
    // The automatic copies of the data file; absent where none are kept.
    std::shared_ptr<backups::BackupKeeper> backups = {};
};

using CommandHandler = std::function<HandlerResult(const Json& args, const CommandContext&)>;

struct NamedCommand {
    std::string name;
    CommandHandler handler;
    // The string argument that a transport may take from the raw request body
    // instead of from JSON (empty: none). A document of many megabytes then
    // crosses without being escaped by the page and unescaped here.
    std::string textArgument = {};
    // A string result goes back as the raw reply body rather than as JSON.
    bool textResult = false;
    // The raw body argument is a file's bytes, of any kind, rather than UTF-8
    // text: transports take it as it arrived, unchecked.
    bool binaryBody = false;
};

// Returns the string argument `name`, or the argument error the interface sees.
std::expected<std::string, std::string> stringArgument(const Json& args, const std::string& name);

}  // namespace kivora
