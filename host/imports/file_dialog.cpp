/*
 * Turns a selection into one of three answers: dismissed, a local file with an absolute path, or
 * something not local. The environment's answer comes first and passes through classify; the
 * shell's answer is taken as it is, provided its path is absolute.
 */
#include "file_dialog.hpp"

#include <cstdlib>
#include <string_view>

namespace kivora {
namespace {

DialogAnswer classify(const std::filesystem::path& chosen) {
    const std::string text = chosen.string();
    if (text.empty()) return {DialogAnswer::Kind::dismissed, {}};
    if (text.find("://") != std::string::npos) return {DialogAnswer::Kind::notLocal, {}};
    std::error_code error;
    // A relative scripted path such as "cards.csv" is resolved against the current directory; the
    // file need not exist.
    std::filesystem::path absolute = std::filesystem::absolute(chosen, error);
    if (error) return {DialogAnswer::Kind::notLocal, {}};
    return {DialogAnswer::Kind::localFile, std::move(absolute)};
}

}  // namespace

DialogAnswer askForFile(const CommandContext& context, const OpenFileRequest& request) {
    if (const char* scripted = std::getenv("KIVORA_PICK_FILE")) return classify(scripted);
    if (!context.shell.pickFile) return {DialogAnswer::Kind::dismissed, {}};
    const std::optional<std::filesystem::path> chosen = context.shell.pickFile(request);
    if (!chosen) return {DialogAnswer::Kind::dismissed, {}};
    if (!chosen->is_absolute()) return {DialogAnswer::Kind::notLocal, {}};
    return {DialogAnswer::Kind::localFile, *chosen};
}

}  // namespace kivora
