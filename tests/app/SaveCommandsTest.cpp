// The save file commands, as the command line runs them: parsed, then run
// against real save folders opened the way the game opens them.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "app/SaveCommands.h"
#include "app/Settings.h"
#include "game/persistence/SaveFile.h"
#include "platform/storage/KeyDerivation.h"
#include "platform/storage/SaveContent.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/FilledSave.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// args is taken by value because the program name has to be put in front, where the parser expects
// argv[0].
bool Parse(std::vector<const char*> args, app::CommandLine& cl, std::string& error) {
    args.insert(args.begin(), "glimmerfold");
    app::Settings settings;
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, settings, error);
}

TEST(SaveCommandLine, OneSaveCommandAtATimeAndNeverWithTheGamesOwnRun) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
    };
    // A value may follow its flag as the next argument or after an equals sign, and an empty one
    // is refused like a missing one. --yes is accepted only beside --import, and as a plain
    // switch.
    const Case cases[] = {
        {{"--export", "a.json"}, true},
        {{"--import=a.json", "--yes"}, true},
        {{"--import", "a.json"}, true},
        {{"--export-history", "h.csv"}, true},
        {{"--export", "a.json", "--import", "b.json"}, false},
        {{"--yes"}, false},
        {{"--export", "a.json", "--yes"}, false},
        {{"--export"}, false},
        {{"--export="}, false},
        {{"--yes=no", "--import", "a.json"}, false},
        {{"--headless", "--export", "a.json"}, false},
    };
    for (const auto& c : cases) {
        std::string joined;
        for (const char* a : c.args) joined += std::string(a) + " ";
        SCOPED_TRACE(joined);
        app::CommandLine cl;
        std::string error;
        EXPECT_EQ(Parse(c.args, cl, error), c.ok) << error;
        // A refusal without a message would leave the player with nothing to go on, so the text
        // must not be empty.
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
        }
    }
    // The table checks only acceptance; this parse also checks that the values reach their fields.
    app::CommandLine cl;
    std::string error;
    ASSERT_TRUE(Parse({"--import", "in.json", "--yes"}, cl, error));
    EXPECT_EQ(cl.importFile, "in.json");
    EXPECT_TRUE(cl.yes);
    EXPECT_TRUE(cl.SaveCommand());
}

// The game's own password and key strength: the commands open what the game opens.
platform::storage::StorageSettings GameSettings(const glimmer_test::TempDir& dir) {
    platform::storage::StorageSettings s;
    s.dataDir = dir.str();
    s.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    // The rounds are part of the key derivation: another count gives another key, and a folder
    // written by the commands could not be opened here.
    s.kdfIterations = platform::storage::kDefaultKdfIterations;
    return s;
}

std::string Slurp(const fs::path& p) {
    // Binary mode keeps the line ends as written. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CommandRun {
    int status;
    std::string out, err;
};

// Runs one command inside the test process, with string streams in place of the console. `answer`
// is what the player types; when it is left empty, a question meets end of input at once.
CommandRun RunCommand(const glimmer_test::TempDir& dir, std::vector<const char*> args, const std::string& answer = "") {
    args.insert(args.begin(), {"--data-dir", dir.path().c_str()});
    // This insert lands in front of the previous one, so the order becomes glimmerfold,
    // --data-dir, the folder, then the command's own arguments.
    args.insert(args.begin(), "glimmerfold");
    app::CommandLine cl;
    app::Settings settings;
    std::string error;
    // EXPECT rather than ASSERT, because gtest's fatal assertions can return only from a void
    // function.
    EXPECT_TRUE(app::ParseCommandLine(static_cast<int>(args.size()), args.data(), cl, settings, error)) << error;
    app::GameServicesOptions options = app::ServicesFromSettings(settings, GLIMMER_BINARY_DIR);
    options.assetRoot = std::string(GLIMMER_SOURCE_DIR) + "/assets";
    std::istringstream in(answer);
    std::ostringstream out, err;
    const int status = app::RunSaveCommand(cl, options, in, out, err);
    return {status, out.str(), err.str()};
}

TEST(SaveCommands, ExportThenImportCarriesTheSaveAndAskFirstUnlessTold) {
    glimmer_test::TempDir from, to, files;
    Json expected;
    {
        // The inner block ends this storage's life before the export command opens the same
        // folder. The expected content is read after the commit, so it describes what was stored.
        auto opened = platform::storage::Storage::Open(GameSettings(from));
        ASSERT_TRUE(opened.storage) << opened.error;
        glimmer_test::FillSave(*opened.storage, {.owned = 12, .bred = 2, .pulls = 60, .salt = 5});
        ASSERT_TRUE(opened.storage->CommitFrame());
        expected = platform::storage::ReadSaveContent(*opened.storage);
    }
    const std::string file = (files.path() / "save.json").string();
    const CommandRun exported = RunCommand(from, {"--export", file.c_str()});
    ASSERT_EQ(exported.status, 0) << exported.err;

    const std::string csv = (files.path() / "history.csv").string();
    ASSERT_EQ(RunCommand(from, {"--export-history", csv.c_str()}).status, 0);
    const std::string rows = Slurp(csv);
    // Line ends are counted, so the last row must have one too: 60 pulls and the header make 61.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 1 + 60) << "a header and a row per stored pull";

    // Asked and answered no: nothing happens.
    const CommandRun declined = RunCommand(to, {"--import", file.c_str()}, "n\n");
    // Declining gives status 1, yet the summary has been printed by then, since the question comes
    // after it. The missing backups folder shows that the import never began.
    EXPECT_EQ(declined.status, 1);
    EXPECT_NE(declined.out.find("Wishes made"), std::string::npos) << declined.out;
    EXPECT_FALSE(fs::exists(fs::path(game::savefile::BackupsFolder(to.str()))));

    // This reuses the folder of the declined run. With --yes no answer is supplied, but the
    // summary is still expected in the output.
    const CommandRun imported = RunCommand(to, {"--import", file.c_str(), "--yes"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_NE(imported.out.find("Bred characters"), std::string::npos);
    auto opened = platform::storage::Storage::Open(GameSettings(to));
    ASSERT_TRUE(opened.storage) << opened.error;
    // Whole documents are compared, so a part lost or altered on the way through the file fails
    // the test, whatever it is.
    EXPECT_EQ(platform::storage::ReadSaveContent(*opened.storage), expected);
}

TEST(SaveCommands, ARefusedFileIsOnePlainLineAndTheSaveIsNotEvenOpened) {
    glimmer_test::TempDir to, files;
    const std::string file = (files.path() / "other.json").string();
    // Well-formed JSON that is not one of this game's saves, so the refusal is about content, not
    // syntax. The temporary stream closes at the end of the statement, which puts the text on disk
    // before the command reads it.
    std::ofstream(file) << R"({"version": 3, "slots": []})";
    const CommandRun run = RunCommand(to, {"--import", file.c_str(), "--yes"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_NE(run.err.find(game::savefile::RefusalText(game::savefile::Refusal::Foreign)), std::string::npos);
    // The folder starts out fresh, so the missing save file shows that the refusal came before any
    // storage was created there.
    EXPECT_FALSE(fs::exists(to.path() / "314"));
}

}  // namespace
