/*
 * Builds the table entries that read a file for the page. A path comes from askForFile or from the
 * call's `path` argument, goes to one of the readers, and the content becomes the answer. The pick
 * commands share one handler built by pickAndRead, and the two path-based Anki commands share
 * ankiRecord. parse_apkg_bytes needs no path, since the package arrives within the arguments.
 */
#include "import_commands.hpp"

#include <optional>
#include <string>
#include <utility>

#include "anki_package.hpp"
#include "file_content.hpp"
#include "file_dialog.hpp"

namespace kivora {
namespace {

// The handlers hold references to these requests, so they need to live as long as the program
// does.
const OpenFileRequest csvDialog{"Import CSV or TSV", {{"CSV", {"csv", "tsv", "txt"}}}};
const OpenFileRequest deckFileDialog{"Import Kivora Deck", {{"Kivora Deck", {"kivora", "json"}}}};
const OpenFileRequest imageDialog{"Choose Image", {{"Image", {"png", "jpg", "jpeg"}}}};
const OpenFileRequest ankiDialog{"Import Anki Deck", {{"Anki Deck", {"apkg", "colpkg"}}}};

// An empty file gives "" and an unreadable one null, so the page can tell them apart.
Json orNull(std::optional<std::string> value) { return value ? Json(std::move(*value)) : Json(nullptr); }

// A command that shows `dialog` and answers with `read` (chosen file), or null.
CommandHandler pickAndRead(const OpenFileRequest& dialog,
                           std::optional<std::string> (*read)(const std::filesystem::path&)) {
    // `dialog` is captured by reference: pass a namespace-scope request, since a temporary would
    // be gone by the time the handler runs.
    return [&dialog, read](const Json&, const CommandContext& context) -> CommandResult {
        const DialogAnswer answer = askForFile(context, dialog);
        // A dismissed dialog and a selection that is not local look the same to the page here;
        // parse_anki_decks tells them apart.
        if (answer.kind != DialogAnswer::Kind::localFile) return Json(nullptr);
        return orNull(read(answer.path));
    };
}

// A package that cannot be read still yields a value, because ankiResultJson also writes the error
// record.
JsonText ankiRecord(const std::filesystem::path& path) {
    return JsonText{anki::ankiResultJson(anki::readAnkiPackage(path))};
}

Json ankiError(const char* message) { return Json{{"error", message}}; }

// parse_apkg_bytes {bytes, name?}: a package the page holds (a file dropped on
// it), read as parse_dropped_apkg reads a file; `name` is the file's name, for
// a collection that names no deck.
HandlerResult parseApkgBytes(const Json& args, const CommandContext&) {
    // The key is checked before args["bytes"] is used, as indexing a const object with an absent
    // key is undefined.
    if (!args.is_object() || !args.contains("bytes")) return std::unexpected(std::string("missing required key bytes"));
    if (!args["bytes"].is_string())
        return std::unexpected(std::string("invalid type for argument bytes: expected the package's bytes"));
    std::filesystem::path name;
    if (args.contains("name")) {
        auto given = stringArgument(args, "name");
        if (!given) return std::unexpected(given.error());
        // Only the last component counts: "../dropped/Verbs.colpkg" becomes "Verbs.colpkg".
        // Without the argument `name` stays empty.
        name = std::filesystem::path(*given).filename();
    }
    // A reference into `args` spares a copy of the whole package.
    const std::string& bytes = args["bytes"].get_ref<const std::string&>();
    return JsonText{anki::ankiResultJson(anki::readAnkiPackageBytes(bytes, name))};
}

}  // namespace

std::vector<NamedCommand> importCommands() {
    return {
        {"pick_csv", pickAndRead(csvDialog, readUtf8TextFile)},
        {"pick_kivora_file", pickAndRead(deckFileDialog, readUtf8TextFile)},
        {"pick_image", pickAndRead(imageDialog, readImageDataUrl)},
        {"pick_apkg", pickAndRead(ankiDialog, readBase64File)},
        {"read_dropped_file",
         [](const Json& args, const CommandContext&) -> CommandResult {
             const auto path = stringArgument(args, "path");
             if (!path) return std::unexpected(path.error());
             return orNull(readUtf8TextFile(*path));
         }},
        {"parse_anki_decks",
         [](const Json&, const CommandContext& context) -> HandlerResult {
             const DialogAnswer answer = askForFile(context, ankiDialog);
             switch (answer.kind) {
                 case DialogAnswer::Kind::dismissed: return ankiError("cancelled");
                 case DialogAnswer::Kind::notLocal: return ankiError("invalid path");
                 case DialogAnswer::Kind::localFile: break;
             }
             return ankiRecord(answer.path);
         }},
        {"parse_dropped_apkg",
         [](const Json& args, const CommandContext&) -> HandlerResult {
             const auto path = stringArgument(args, "path");
             if (!path) return std::unexpected(path.error());
             return ankiRecord(*path);
         }},
        {.name = "parse_apkg_bytes", .handler = parseApkgBytes, .textArgument = "bytes", .binaryBody = true},
    };
}

}  // namespace kivora
