/*
 * Carries the page's requests about automatic copies to the keeper held in the command context,
 * and turns what it returns into JSON. A refusal by the keeper travels inside the value under
 * "error", while a missing or non-string argument makes the call itself fail. Where no keeper
 * exists, listing answers an empty array, opening the folder answers false, and the other two
 * commands answer the fixed error object.
 */
#include "backup_commands.hpp"

#include "backup_keeper.hpp"

namespace kivora {

namespace {

const Json kNoBackups = Json{{"error", "backups are not kept here"}};

Json describe(const backups::DocumentSummary& summary) {
    return Json{{"decks", summary.decks}, {"cards", summary.cards}};
}

CommandResult listBackups(const Json&, const CommandContext& ctx) {
    Json list = Json::array();
    if (!ctx.backups) return list;
    for (const auto& entry : ctx.backups->list()) {
        Json item{{"name", entry.name}, {"time", backups::isoTime(entry.time)}, {"size", entry.size}};
        // A copy that holds no readable document is listed without counts and cannot be restored.
        if (entry.summary)
            item.update(describe(*entry.summary));
        else
            item["decks"] = item["cards"] = nullptr;
        list.push_back(std::move(item));
    }
    return list;
}

CommandResult restoreBackup(const Json& args, const CommandContext& ctx) {
    auto name = stringArgument(args, "name");
    if (!name) return std::unexpected(name.error());
    // The argument is checked before this, so a call without a name is rejected even where no
    // backups are kept.
    if (!ctx.backups) return kNoBackups;
    auto restored = ctx.backups->restore(*name);
    if (!restored) return Json{{"error", restored.error()}};
    Json result = describe(*restored);
    result["restored"] = *name;
    return result;
}

CommandResult setAsideDataFile(const Json&, const CommandContext& ctx) {
    if (!ctx.backups) return kNoBackups;
    auto aside = ctx.backups->setAsideDataFile();
    if (!aside) return Json{{"error", aside.error()}};
    return Json{{"name", *aside}};
}

CommandResult openBackupsFolder(const Json&, const CommandContext& ctx) {
    // openFolder is empty unless the shell fills it in, and calling an empty std::function throws.
    if (!ctx.backups || !ctx.shell.openFolder) return Json(false);
    return Json(ctx.shell.openFolder(ctx.backups->folder()));
}

}  // namespace

std::vector<NamedCommand> backupCommands() {
    return {
        {"list_backups", listBackups},
        {"restore_backup", restoreBackup},
        {"set_aside_data_file", setAsideDataFile},
        {"open_backups_folder", openBackupsFolder},
    };
}

}  // namespace kivora
