/*
 * Runs the import commands' handlers directly, without a dispatcher, against files in a scratch
 * folder. The fixture supplies a shell whose dialog records each request and returns shellAnswer_,
 * while ScriptedDialog answers through the environment and so bypasses that shell. Tests choose
 * one of these routes, call a command by name and compare the decoded answer. The recorded
 * requests also show whether a dialog would have opened.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <optional>
#include <string>

#include "anki_fixtures.hpp"
#include "dispatcher.hpp"
#include "file_content.hpp"
#include "import_commands.hpp"

namespace kivora {
namespace {

namespace fixtures = anki::fixtures;

// Sets KIVORA_PICK_FILE for the life of the object.
class ScriptedDialog {
public:
    // The variable belongs to the whole process, so two of these objects must not overlap: the
    // first to end would remove the other's answer.
    explicit ScriptedDialog(const std::string& answer) { ::setenv("KIVORA_PICK_FILE", answer.c_str(), 1); }
    ~ScriptedDialog() { ::unsetenv("KIVORA_PICK_FILE"); }
    ScriptedDialog(const ScriptedDialog&) = delete;
    ScriptedDialog& operator=(const ScriptedDialog&) = delete;
};

// Holds the context given to the handlers and the dialog's side of the exchange. Each test gets a
// fresh fixture, so requests and answers do not carry over.
class ImportCommandsTest : public testing::Test {
protected:
    // A KIVORA_PICK_FILE inherited from the environment would answer the dialogs before the fake
    // shell is asked, so it is cleared first.
    void SetUp() override {
        ::unsetenv("KIVORA_PICK_FILE");
        context_.dataDir = scratch_.path();
        context_.shell.pickFile = [this](const OpenFileRequest& request) {
            requests_.push_back(request);
            return shellAnswer_;
        };
    }

    // Looks the command up in a newly built table and decodes its result, so that plain values and
    // the JsonText of the Anki commands compare alike. An unknown name fails the test and returns
    // an error.
    CommandResult call(const std::string& name, const Json& args = Json::object()) {
        for (const NamedCommand& command : importCommands()) {
            if (command.name == name) return decodeResult(command.handler(args, context_));
        }
        ADD_FAILURE() << "no command " << name;
        return std::unexpected("no command");
    }

    // The command's result when the dialog answers with a file holding `bytes`.
    Json pickWithFile(const std::string& command, const std::string& fileName, std::string_view bytes) {
        const auto path = scratch_ / fileName;
        fixtures::writeFile(path, bytes);
        // Has to stay alive until the command has run, because the variable is read during the
        // call.
        const ScriptedDialog dialog(path.string());
        const CommandResult result = call(command);
        // A fatal assertion cannot be used in a function that returns a value, so a failed call is
        // recorded and a placeholder string returned.
        EXPECT_TRUE(result.has_value());
        return result.value_or(Json("call failed"));
    }

    fixtures::ScratchFolder scratch_;
    CommandContext context_;
    std::vector<OpenFileRequest> requests_;
    // Empty by default, which stands for a dialog the user dismissed.
    std::optional<std::filesystem::path> shellAnswer_;
};

TEST_F(ImportCommandsTest, TableHoldsTheImportCommands) {
    std::vector<std::string> names;
    for (const NamedCommand& command : importCommands()) names.push_back(command.name);
    EXPECT_EQ(names,
              (std::vector<std::string>{"pick_csv", "pick_kivora_file", "pick_image", "pick_apkg", "read_dropped_file",
                                        "parse_anki_decks", "parse_dropped_apkg", "parse_apkg_bytes"}));
}

// shellAnswer_ stays empty, so every command reaches the shell, leaves its request behind and
// reports a dismissal.
TEST_F(ImportCommandsTest, EachDialogOffersItsOneFilterAndDismissalGivesNothing) {
    const std::vector<std::pair<std::string, FileFilter>> expected = {
        {"pick_csv", {"CSV", {"csv", "tsv", "txt"}}},
        {"pick_kivora_file", {"Kivora Deck", {"kivora", "json"}}},
        {"pick_image", {"Image", {"png", "jpg", "jpeg"}}},
        {"pick_apkg", {"Anki Deck", {"apkg", "colpkg"}}},
        {"parse_anki_decks", {"Anki Deck", {"apkg", "colpkg"}}},
    };
    for (const auto& [command, filter] : expected) {
        SCOPED_TRACE(command);
        // Leaves only the current command's request for the count below.
        requests_.clear();
        const CommandResult result = call(command);
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, (command == "parse_anki_decks" ? Json{{"error", "cancelled"}} : Json(nullptr)));
        // Fatal, because the next lines index the first element.
        ASSERT_EQ(requests_.size(), 1u);
        ASSERT_EQ(requests_[0].filters.size(), 1u);
        EXPECT_EQ(requests_[0].filters[0].name, filter.name);
        EXPECT_EQ(requests_[0].filters[0].extensions, filter.extensions);
    }
}

TEST_F(ImportCommandsTest, ShellAnswerIsReadAndNoShellMeansDismissed) {
    const auto path = scratch_ / "cards.csv";
    fixtures::writeFile(path, "front,back\n");
    shellAnswer_ = path;
    EXPECT_EQ(call("pick_csv").value(), Json("front,back\n"));
    // The shell's relative path is not resolved against the current directory, as a scripted one
    // would be; it counts as not local.
    shellAnswer_ = std::filesystem::path("relative/not-local.csv");
    EXPECT_EQ(call("pick_csv").value(), Json(nullptr));
    EXPECT_EQ(call("parse_anki_decks").value(), (Json{{"error", "invalid path"}}));

    // An empty function is what the code tests for before asking, and it gives the same answer as
    // a dismissal.
    context_.shell.pickFile = nullptr;  // no display
    EXPECT_EQ(call("pick_kivora_file").value(), Json(nullptr));
}

TEST_F(ImportCommandsTest, ScriptedAnswerReplacesTheDialog) {
    const auto path = scratch_ / "deck.kivora";
    fixtures::writeFile(path, R"({"name":"x"})");
    {
        const ScriptedDialog dialog(path.string());
        // The expected value is one JSON string holding the file's text, not the parsed object.
        EXPECT_EQ(call("pick_kivora_file").value(), Json(R"({"name":"x"})"));
    }
    {
        // A variable set to "" differs from an unset one: it still answers the dialog, as a
        // dismissal.
        const ScriptedDialog dismissed("");
        EXPECT_EQ(call("pick_kivora_file").value(), Json(nullptr));
        EXPECT_EQ(call("parse_anki_decks").value(), (Json{{"error", "cancelled"}}));
    }
    {
        // The "://" marks the answer as not local, which pick_apkg reports as null and
        // parse_anki_decks as an error.
        const ScriptedDialog remote("https://example.invalid/deck.apkg");
        EXPECT_EQ(call("pick_apkg").value(), Json(nullptr));
        EXPECT_EQ(call("parse_anki_decks").value(), (Json{{"error", "invalid path"}}));
    }
    {
        // An absent file still counts as a local selection; the null comes from the reader that
        // fails to open it.
        const ScriptedDialog missing((scratch_ / "absent.csv").string());
        EXPECT_EQ(call("pick_csv").value(), Json(nullptr));
    }
    EXPECT_TRUE(requests_.empty()) << "the scripted answer must not open a dialog";
}

TEST_F(ImportCommandsTest, TextMustBeUtf8AndKeepsItsByteOrderMark) {
    // The literals are split after the byte-order mark because the "a" that follows is a hex digit
    // and would extend the last escape.
    EXPECT_EQ(pickWithFile("pick_csv", "bom.csv",
                           "\xEF\xBB\xBF"
                           "a,b\n"),
              Json("\xEF\xBB\xBF"
                   "a,b\n"));
    // The length is given because the text contains zero bytes: two for the mark and six for three
    // UTF-16 units make 8. The byte 0xFF does not occur in UTF-8.
    EXPECT_EQ(pickWithFile("pick_csv", "utf16.csv",
                           std::string("\xFF\xFE"
                                       "a\0,\0b\0",
                                       8)),
              Json(nullptr));
    // 0xE9 opens a three-byte sequence in UTF-8, but the file ends there.
    EXPECT_EQ(pickWithFile("pick_csv", "latin1.txt", "caf\xE9"), Json(nullptr));
    // No bytes at all are valid UTF-8, so the answer is an empty string and not null.
    EXPECT_EQ(pickWithFile("pick_kivora_file", "empty.json", ""), Json(""));
}

TEST_F(ImportCommandsTest, ImagesBecomeDataUrlsTypedByTheirName) {
    // The upper-case ending still selects PNG. Four bytes encode as one full group and a single
    // left-over byte, hence the two padding signs.
    EXPECT_EQ(pickWithFile("pick_image", "photo.PNG", "\x89PNG"), Json("data:image/png;base64,iVBORw=="));
    EXPECT_EQ(pickWithFile("pick_image", "photo.jpeg", "abc"), Json("data:image/jpeg;base64,YWJj"));
    // The type follows the name alone, and an ending other than ".png" falls back to JPEG.
    EXPECT_EQ(pickWithFile("pick_image", "photo.gif", "ab"), Json("data:image/jpeg;base64,YWI="));
    EXPECT_EQ(pickWithFile("pick_image", "empty.jpg", ""), Json("data:image/jpeg;base64,"));
}

TEST_F(ImportCommandsTest, PackagesTravelAsBase64) {
    const std::string package = fixtures::legacyPackage({});
    EXPECT_EQ(pickWithFile("pick_apkg", "deck.apkg", package), Json(base64Encode(package)));
    // Six, five and four bytes leave a remainder of zero, two and one, which covers no padding,
    // one sign and two.
    EXPECT_EQ(base64Encode("foobar"), "Zm9vYmFy");
    EXPECT_EQ(base64Encode("fooba"), "Zm9vYmE=");
    EXPECT_EQ(base64Encode("foob"), "Zm9vYg==");
    // The bits split into 63, 62, 60 and 0, which reaches "/" and "+" as well as bytes above 0x7F
    // and a zero byte.
    EXPECT_EQ(base64Encode(std::string("\xFF\xEF\x00", 3)), "/+8A");
}

TEST_F(ImportCommandsTest, DroppedFilesAreReadWithoutDialog) {
    const auto path = scratch_ / "notes.tsv";
    fixtures::writeFile(path, "a\tb\n");
    EXPECT_EQ(call("read_dropped_file", {{"path", path.string()}}).value(), Json("a\tb\n"));
    EXPECT_EQ(call("read_dropped_file", {{"path", (scratch_ / "absent").string()}}).value(), Json(nullptr));
    // A folder exists but has no content to read, so it answers like an absent file.
    EXPECT_EQ(call("read_dropped_file", {{"path", scratch_.path().string()}}).value(), Json(nullptr));
    // Wrong arguments fail the call itself, unlike the unreadable files above.
    EXPECT_FALSE(call("read_dropped_file").has_value());
    EXPECT_FALSE(call("read_dropped_file", {{"path", 7}}).has_value());
    EXPECT_TRUE(requests_.empty());
}

TEST_F(ImportCommandsTest, AnkiCommandsAnswerWithTheRecord) {
    // The byte 0x1F separates a note's fields, here front and back. Its literal is split because
    // the "F" of "France" would otherwise be read as part of the escape.
    fixtures::Collection collection;
    collection.decksJson = R"({"3":{"name":"Rivers"}})";
    collection.notes = {{1,
                         "Seine\x1f"
                         "France",
                         "geo"}};
    const auto path = scratch_ / "rivers.apkg";
    fixtures::writeFile(path, fixtures::legacyPackage(collection));
    const Json expected = Json::parse(
        R"({"decks":[{"name":"Rivers","cards":[{"type":"basic","front":"Seine","back":"France","text":null,"tags":["geo"]}]}]})");

    // The dropped path and the scripted dialog must lead to the same record.
    EXPECT_EQ(call("parse_dropped_apkg", {{"path", path.string()}}).value(), expected);
    {
        const ScriptedDialog dialog(path.string());
        EXPECT_EQ(call("parse_anki_decks").value(), expected);
    }
    // The call succeeds although the file is absent: the system's message travels inside the
    // record.
    EXPECT_EQ(call("parse_dropped_apkg", {{"path", (scratch_ / "absent.apkg").string()}}).value(),
              (Json{{"error", "No such file or directory"}}));
    EXPECT_FALSE(call("parse_dropped_apkg", Json::object()).has_value());
}

TEST_F(ImportCommandsTest, PackageBytesAreReadLikeTheDroppedFile) {
    const std::vector<NamedCommand> commands = importCommands();
    // call() passes arguments straight to the handler, so the two properties describing the raw
    // byte argument are checked on the table entry itself.
    const auto byteCommand = std::ranges::find(commands, "parse_apkg_bytes", &NamedCommand::name);
    ASSERT_NE(byteCommand, commands.end());
    EXPECT_TRUE(byteCommand->binaryBody);
    EXPECT_EQ(byteCommand->textArgument, "bytes");

    fixtures::Collection named;
    named.schema = fixtures::Collection::Schema::current;
    named.deckRows = {{1, "Default"}, {2, "Rivers"}};
    named.noteTypeRows = {{7, "Cloze"}};
    named.notes = {{7,
                    "The {{c1::Seine}}\x1f"
                    "France",
                    "geo"},
                   {7,
                    "<img src=x.png>\x1f"
                    "skipped"}};
    // With no deck named in the collection, the deck's name has to come from the file's name, so
    // this package shows whether `name` is used as the path is.
    fixtures::Collection unnamed;
    unnamed.decksJson = "{}";
    unnamed.notes = {{1,
                      "Seine\x1f"
                      "France"}};
    // Each package is read once from disk and once from memory, and the two answers are compared
    // with each other.
    for (const std::string& package : {fixtures::currentPackage(named), fixtures::legacyPackage(unnamed)}) {
        const auto path = scratch_ / "Spanish Verbs.apkg";
        fixtures::writeFile(path, package);
        const Json fromFile = call("parse_dropped_apkg", {{"path", path.string()}}).value();
        // Without this, two equal error records would pass the comparison below.
        ASSERT_TRUE(fromFile.contains("decks")) << fromFile;
        EXPECT_EQ(call("parse_apkg_bytes", {{"bytes", package}, {"name", "Spanish Verbs.apkg"}}).value(), fromFile);
    }
    // The name stands in for a collection that names no deck; without one the deck has the usual name.
    const std::string package = fixtures::legacyPackage(unnamed);
    // Folders and the extension are both dropped, leaving "Verbs".
    EXPECT_EQ(
        call("parse_apkg_bytes", {{"bytes", package}, {"name", "../dropped/Verbs.colpkg"}}).value()["decks"][0]["name"],
        "Verbs");
    EXPECT_EQ(call("parse_apkg_bytes", {{"bytes", package}}).value()["decks"][0]["name"], "Imported Deck");

    const Json notZip = call("parse_apkg_bytes", {{"bytes", "not a package"}}).value();
    // Only the start is compared, as the rest of the message is left open.
    EXPECT_TRUE(notZip.value("error", "").starts_with("Not a valid zip: ")) << notZip;
    EXPECT_FALSE(call("parse_apkg_bytes", Json::object()).has_value());
    EXPECT_FALSE(call("parse_apkg_bytes", {{"bytes", 7}}).has_value());
    EXPECT_FALSE(call("parse_apkg_bytes", {{"bytes", package}, {"name", 7}}).has_value());
}

}  // namespace
}  // namespace kivora
