#include "core_commands.hpp"

#include <algorithm>
#include <array>

#include "data_file_service.hpp"
#include "open_external.hpp"

namespace kivora {

std::expected<std::string, std::string> stringArgument(const Json& args, const std::string& name) {
    if (!args.is_object() || !args.contains(name)) return std::unexpected("missing required key " + name);
    const Json& value = args.at(name);
    if (!value.is_string()) return std::unexpected("invalid type for argument " + name + ": expected a string");
    return value.get<std::string>();
}

namespace {

CommandResult readData(const Json&, const CommandContext& ctx) {
    auto text = datafile::readData(ctx.dataDir);
    if (!text) return std::unexpected(text.error());
    return *text ? Json(std::move(**text)) : Json(nullptr);
}

CommandResult writeData(const Json& args, const CommandContext& ctx) {
    auto data = stringArgument(args, "data");
    if (!data) return std::unexpected(data.error());
    return Json(datafile::writeData(ctx.dataDir, *data));
}

CommandResult deleteData(const Json&, const CommandContext& ctx) {
    return Json(datafile::deleteData(ctx.dataDir));
}

CommandResult backupPreMigrationData(const Json& args, const CommandContext& ctx) {
    auto data = stringArgument(args, "data");
    if (!data) return std::unexpected(data.error());
    return Json(datafile::backupPreMigrationData(ctx.dataDir, *data));
}

CommandResult openExternal(const Json& args, const CommandContext& ctx) {
    auto url = stringArgument(args, "url");
    if (!url) return std::unexpected(url.error());
    if (!isWebAddress(*url) || !ctx.shell.openUri) return Json(false);
    return Json(ctx.shell.openUri(*url));
}

constexpr std::array<std::string_view, 4> kDataFileCommands{"read_data", "write_data", "delete_data",
                                                            "backup_pre_migration_data"};

}  // namespace

std::vector<NamedCommand> coreCommands() {
    return {
        {"read_data", readData},
        {"write_data", writeData},
        {"delete_data", deleteData},
        {"backup_pre_migration_data", backupPreMigrationData},
        {"open_external", openExternal},
    };
}

bool isDataFileCommand(std::string_view name) {
    return std::ranges::find(kDataFileCommands, name) != kDataFileCommands.end();
}

}  // namespace kivora
