/*
 * Adapts the data file service and the link opener to the named-command form, and supplies the
 * argument checks that other commands share. Each handler takes its strings from the JSON
 * arguments, calls the service and wraps the answer. Failed writes and deletions come back as
 * false, whereas bad arguments and an unreadable data file make the call itself fail. A successful
 * write also notifies the backup keeper, when there is one.
 */
#include "core_commands.hpp"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "backup_keeper.hpp"
#include "data_file_service.hpp"
#include "open_external.hpp"

namespace kivora {

namespace {

// The object test comes first, so arguments that are an array or null give the missing-key message
// instead of an exception from at().
std::optional<std::string> argumentError(const Json& args, const std::string& name) {
    if (!args.is_object() || !args.contains(name)) return "missing required key " + name;
    if (!args.at(name).is_string()) return "invalid type for argument " + name + ": expected a string";
    return std::nullopt;
}

}  // namespace

// Returns a copy the caller may keep after the arguments are gone.
std::expected<std::string, std::string> stringArgument(const Json& args, const std::string& name) {
    if (auto error = argumentError(args, name)) return std::unexpected(std::move(*error));
    return args.at(name).get<std::string>();
}

namespace {

// The string argument without copying it (documents run to many megabytes).
std::expected<std::reference_wrapper<const std::string>, std::string> stringView(const Json& args,
                                                                                 const std::string& name) {
    if (auto error = argumentError(args, name)) return std::unexpected(std::move(*error));
    // The reference points into args, so it is valid only while the handler's arguments live.
    return std::cref(args.at(name).get_ref<const std::string&>());
}

CommandResult readData(const Json&, const CommandContext& ctx) {
    auto text = datafile::readData(ctx.dataDir);
    if (!text) return std::unexpected(text.error());
    // Null tells the page that no data file exists, which differs from an empty file's empty
    // string.
    return *text ? Json(std::move(**text)) : Json(nullptr);
}

CommandResult writeData(const Json& args, const CommandContext& ctx) {
    auto data = stringView(args, "data");
    if (!data) return std::unexpected(data.error());
    const bool written = datafile::writeData(ctx.dataDir, data->get());
    // Only a document that reached the data file is offered for copying.
    if (written && ctx.backups) ctx.backups->afterSave(data->get());
    return Json(written);
}

CommandResult deleteData(const Json&, const CommandContext& ctx) { return Json(datafile::deleteData(ctx.dataDir)); }

CommandResult backupPreMigrationData(const Json& args, const CommandContext& ctx) {
    auto data = stringView(args, "data");
    if (!data) return std::unexpected(data.error());
    return Json(datafile::backupPreMigrationData(ctx.dataDir, data->get()));
}

CommandResult openExternal(const Json& args, const CommandContext& ctx) {
    auto url = stringArgument(args, "url");
    if (!url) return std::unexpected(url.error());
    // An address that fails the check never reaches the desktop; the page sees the same false as
    // when the shell declines it.
    if (!isWebAddress(*url) || !ctx.shell.openUri) return Json(false);
    return Json(ctx.shell.openUri(*url));
}

// Restoring a backup and setting a damaged file aside replace the data file too.
constexpr std::array<std::string_view, 6> kDataFileCommands{
    "read_data", "write_data", "delete_data", "backup_pre_migration_data", "restore_backup", "set_aside_data_file"};

}  // namespace

// The third field names the argument a transport may take from the raw body; the true on read_data
// sends its text back unescaped.
std::vector<NamedCommand> coreCommands() {
    return {
        {"read_data", readData, "", true}, {"write_data", writeData, "data"},
        {"delete_data", deleteData},       {"backup_pre_migration_data", backupPreMigrationData, "data"},
        {"open_external", openExternal},
    };
}

bool isDataFileCommand(std::string_view name) {
    return std::ranges::find(kDataFileCommands, name) != kDataFileCommands.end();
}

}  // namespace kivora
