/*
 * Checks how a name suggested by a page becomes a file in the download folder. safeDownloadName
 * turns the suggestion into a single file name, and reserveDownloadPath then claims a free path
 * for it, numbering the name when it is taken. The reservation tests work on real files in a
 * TempFolder, because a path counts as taken once its file exists.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../../commands/tests/temp_folder.hpp"
#include "download_destination.hpp"
#include "utf8.hpp"

using namespace kivora;

namespace {

void writeText(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }

TEST(DownloadDestination, SuggestedNamesBecomeOneSafeFileName) {
    // Separators, control characters and invalid bytes each become an underscore, and leading dots
    // and outer spaces go. So "../../etc/passwd" turns into ".._.._etc_passwd" and then loses its
    // first two dots, while ".." has nothing left and falls back to "download".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Biology-2024-05-01.csv", "Biology-2024-05-01.csv"},
        {"Ünïcødé 日本 \"quoted\".kivora", "Ünïcødé 日本 \"quoted\".kivora"},
        {"Bio/Chem.kivora", "Bio_Chem.kivora"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"/absolute/name.csv", "_absolute_name.csv"},
        {"a\\b.tsv", "a_b.tsv"},
        {"line\nbreak\ttab\x7f.csv", "line_break_tab_.csv"},
        {"caf\xE9.csv", "caf_.csv"},
        {"  .hidden.kivora  ", "hidden.kivora"},
        {"..", "download"},
        {"", "download"},
    };
    for (const auto& [suggested, expected] : cases) EXPECT_EQ(safeDownloadName(suggested), expected) << suggested;

    std::string longStem;
    // Each "é" takes two bytes, so with ".kivora" the name has 407 bytes and the stem must shrink
    // to fit 255. The cut has to keep the extension and may not split a character.
    for (int i = 0; i < 200; ++i) longStem += "é";  // 400 bytes
    const std::string cut = safeDownloadName(longStem + ".kivora");
    EXPECT_LE(cut.size(), 255u);
    EXPECT_TRUE(cut.ends_with("é.kivora"));
    EXPECT_TRUE(isValidUtf8(cut));
}

TEST(DownloadDestination, TakenNamesGetTheNextFreeNumber) {
    TempFolder temp;
    // None of these three levels exists yet, so the first reservation has to create them.
    const auto folder = temp.path() / "not" / "yet" / "there";
    writeText(temp.path() / "outside.csv", "");

    const auto first = reserveDownloadPath(folder, "Deck-2024-05-01.csv");
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(*first, folder / "Deck-2024-05-01.csv");
    // Reserving creates the file at once, which is how the next call with the same name sees it as
    // taken even before anything is written.
    EXPECT_TRUE(std::filesystem::is_regular_file(*first));
    writeText(*first, "first export");

    const auto second = reserveDownloadPath(folder, "Deck-2024-05-01.csv");
    const auto third = reserveDownloadPath(folder, "Deck-2024-05-01.csv");
    ASSERT_TRUE(second && third);
    EXPECT_EQ(*second, folder / "Deck-2024-05-01 (1).csv");
    EXPECT_EQ(*third, folder / "Deck-2024-05-01 (2).csv");
    EXPECT_EQ(fileText(*first), "first export") << "a taken name is never written over";

    // A freed number is taken again; a name without extension is numbered at its end.
    std::filesystem::remove(*second);
    EXPECT_EQ(reserveDownloadPath(folder, "Deck-2024-05-01.csv").value(), *second);
    EXPECT_EQ(reserveDownloadPath(folder, "notes").value(), folder / "notes");
    EXPECT_EQ(reserveDownloadPath(folder, "notes").value(), folder / "notes (1)");

    // Whatever the page suggests, the file lands in the folder itself.
    const auto escaping = reserveDownloadPath(folder, "../../outside.csv");
    ASSERT_TRUE(escaping);
    EXPECT_EQ(escaping->parent_path(), folder);
    EXPECT_EQ(fileText(temp.path() / "outside.csv"), "");
}

TEST(DownloadDestination, LongNamesStayWithinTheFileSystemsLimitWhenNumbered) {
    TempFolder temp;
    const std::string name = std::string(300, 'x') + ".kivora";
    const auto first = reserveDownloadPath(temp.path(), name);
    // Both calls shorten the name alike, so the second one needs a number. " (1).kivora" takes 11
    // bytes, which leaves at most 244 for the stem.
    const auto second = reserveDownloadPath(temp.path(), name);
    ASSERT_TRUE(first && second) << (first ? second.error() : first.error());
    EXPECT_NE(*first, *second);
    EXPECT_TRUE(second->filename().string().ends_with(" (1).kivora"));
    EXPECT_LE(second->filename().string().size(), 255u);
}

TEST(DownloadDestination, AFolderThatCannotBeMadeIsReported) {
    TempFolder temp;
    writeText(temp.path() / "file", "");
    // "file" is a regular file, so no directory can be created beneath it.
    const auto reserved = reserveDownloadPath(temp.path() / "file" / "Downloads", "deck.csv");
    ASSERT_FALSE(reserved);
    EXPECT_NE(reserved.error().find("Downloads"), std::string::npos);
}

}  // namespace
