// The "Save data" panel through the real main screen: an export a player
// can carry away, an import that asks first and replaces everything, a file
// that is refused, the daily backups, and a save set aside at an earlier
// start offered back while the current game has progress.

#include <filesystem>
#include <fstream>

#include "game/persistence/SaveDataView.h"
#include "game/persistence/SaveFile.h"
#include "platform/storage/SaveContent.h"
#include "tests/app/main/MainScreenFixture.h"
#include "tests/support/FilledSave.h"

namespace fs = std::filesystem;
namespace sf = game::savefile;
using Json = nlohmann::json;

namespace glimmer_test {
namespace {

class SaveDataPanelTest : public MainScreenTest {
protected:
    game::SaveDataView& View() {
        auto* keeper = Find("SaveDataKeeper");
        EXPECT_NE(keeper, nullptr);
        return *keeper->GetComponent<game::SaveDataView>();
    }
    // The worker's file written or read, and its result handed over.
    void Settle() {
        ASSERT_TRUE(View().WaitForWorker(std::chrono::seconds{120}));
        host->Frames(1);
        ASSERT_FALSE(View().WorkerBusy());
    }
    platform::storage::Storage& Store() { return *platform::storage::Shared(); }
    Json Content() { return platform::storage::ReadSaveContent(Store()); }

    // An export of another game, placed where the panel lists exports.
    Json PlaceOtherSave(const SaveShape& shape) {
        TempDir other;
        auto opened = platform::storage::Storage::Open(FixtureStorageSettings(other.str()));
        EXPECT_TRUE(opened.storage) << opened.error;
        FillSave(*opened.storage, shape);
        EXPECT_TRUE(opened.storage->CommitFrame());
        fs::create_directories(sf::ExportsFolder(dir.str()));
        std::string error;
        EXPECT_TRUE(sf::ExportSave(*opened.storage, (fs::path(sf::ExportsFolder(dir.str())) / "export-20260930T120000Z.json").string(),
                                   "1.0", error))
            << error;
        return platform::storage::ReadSaveContent(*opened.storage);
    }

    std::string Row(const char* column, int i) {
        return TextOf(std::string("SaveData/Card/Question/") + column + std::to_string(i));
    }
};

TEST_F(SaveDataPanelTest, ExportWritesTheWholeSaveToAFileBesideTheFrames) {
    Tap("ChooseBoy");
    Tap("Wish1");
    Settle();  // the first frame's daily backup
    Tap("OpenSaveData");
    Tap("SaveData/Card/Menu/SaveExport");
    Settle();
    const std::string path = View().LastWrittenFile();
    ASSERT_EQ(fs::path(path).parent_path(), fs::path(sf::ExportsFolder(dir.str())));
    EXPECT_NE(TextOf("SaveData/Card/SaveStatus").find(path), std::string::npos);
    const auto read = sf::ReadArchiveFile(path);
    ASSERT_TRUE(read.archive) << read.detail;
    EXPECT_EQ(read.archive->content, Content());
    EXPECT_EQ(sf::Summarize(read.archive->content).pulls, 1);
}

TEST_F(SaveDataPanelTest, ImportShowsBothSavesAsksAndReplacesTheWholeSave) {
    Tap("ChooseBoy");
    Tap("Wish1");
    Settle();
    const Json mine = Content();
    const Json theirs = PlaceOtherSave({.owned = 9, .bred = 3, .pulls = 250, .salt = 4});
    Tap("OpenSaveData");
    Tap("SaveData/Card/Menu/SaveImport");
    // Newest first: today's daily backup, then the export.
    ASSERT_EQ(View().ListedFiles().size(), 2u);
    EXPECT_EQ(View().ListedFiles()[1].kind, "export");
    EXPECT_NE(TextOf("SaveData/Card/List/File1/Text").find("2026-09-30 12:00 UTC"), std::string::npos);
    EXPECT_FALSE(Visible("SaveData/Card/List/File2"));

    Tap("SaveData/Card/List/File1");
    Settle();
    ASSERT_TRUE(Visible("SaveData/Card/Question"));
    const auto now = sf::Summarize(mine), file = sf::Summarize(theirs);
    EXPECT_EQ(Row("Left", 0), std::to_string(now.primos));
    EXPECT_EQ(Row("Right", 0), std::to_string(file.primos));
    EXPECT_EQ(Row("Right", 4), "9");
    EXPECT_EQ(Row("Right", 5), "3");
    EXPECT_EQ(Row("Left", 6), "1");
    EXPECT_EQ(Row("Right", 6), "250");

    // Keep mine: back to the list, nothing written.
    Tap("SaveData/Card/Question/SaveNo");
    EXPECT_TRUE(Visible("SaveData/Card/List"));
    EXPECT_EQ(Content(), mine);

    Tap("SaveData/Card/List/File1");
    Settle();
    Tap("SaveData/Card/Question/SaveYes");
    host->Frames(2);  // the scene rebuilds over the new save
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Content()["general"], theirs["general"]);
    EXPECT_EQ(Content()["persistent"], theirs["persistent"]);
    EXPECT_EQ(TextOf("Wallet/PrimoPill/PrimoCounter"), std::to_string(file.primos)) << "the screen shows the new save";
    EXPECT_EQ(Pref(game::PrefKeys::PlayerTotalPull), 250);
    EXPECT_EQ(Pref(game::PrefKeys::PlayerPrimos), file.primos);
    ASSERT_TRUE(Visible("StorageNotice"));
    EXPECT_EQ(TextOf("StorageNotice/StorageNoticeTxt"), *platform::Loc().Find("SaveImported"));
    // The save before is among the backups, whole.
    bool kept = false;
    for (const auto& e : sf::ListSaveFiles(dir.str())) {
        if (e.kind != sf::kBeforeImportKind) continue;
        const auto read = sf::ReadArchiveFile(e.path);
        kept = read.archive && read.archive->content["general"] == mine["general"];
    }
    EXPECT_TRUE(kept);
    // What the game shows after a restart is the imported save.
    Restart();
    EXPECT_EQ(Pref(game::PrefKeys::PlayerTotalPull), 250);
}

// A save written by an earlier build keeps its characters in the collections
// the game migrates from; imported, they must reach the ones it reads.
TEST_F(SaveDataPanelTest, AnImportedSaveOfAnEarlierBuildIsMigratedLikeOneOnDisk) {
    Tap("ChooseBoy");
    Settle();
    game::MyCharacterSave old;
    old.CharID = 5;
    old.CopiesOwned = 3;
    old.JoinTimestamp = 1700000000000;
    Json legacy = game::docs::FromCharacter(old);
    legacy["Name"] = "Old5";
    Json archive = {{"format", sf::kFormatTag},
                    {"content", {{"general", {{"MyCharacters", Json::array({legacy})}}}}}};
    archive["sha256"] = platform::storage::Sha256Hex(archive.dump());
    fs::create_directories(sf::ExportsFolder(dir.str()));
    std::ofstream(fs::path(sf::ExportsFolder(dir.str())) / "export-20200101T000000Z.json") << archive.dump();
    Tap("OpenSaveData");
    Tap("SaveData/Card/Menu/SaveImport");
    Tap("SaveData/Card/List/File1");
    Settle();
    Tap("SaveData/Card/Question/SaveYes");
    host->Frames(2);
    auto moved = Store().General().GetCollection("MyCharacterInfo").FindById(5);
    ASSERT_TRUE(moved) << "the earlier build's character was not migrated";
    EXPECT_EQ(game::docs::ToCharacter(*moved).CopiesOwned, 3);
    EXPECT_EQ(Store().General().GetCollection("MyCharacters").Count(), 0);
}

TEST_F(SaveDataPanelTest, ARefusedFileSaysWhyInOneLineAndChangesNothing) {
    Tap("ChooseBoy");
    Settle();
    const Json mine = Content();
    fs::create_directories(sf::ExportsFolder(dir.str()));
    std::ofstream(fs::path(sf::ExportsFolder(dir.str())) / "export-20260930T120000Z.json") << R"({"players": [1, 2]})";
    Tap("OpenSaveData");
    Tap("SaveData/Card/Menu/SaveImport");
    Tap("SaveData/Card/List/File1");
    Settle();
    EXPECT_TRUE(Visible("SaveData/Card/List"));
    EXPECT_FALSE(Visible("SaveData/Card/Question"));
    EXPECT_EQ(TextOf("SaveData/Card/SaveStatus"), *platform::Loc().Find("SaveRefusedForeign"));
    EXPECT_EQ(Content(), mine);
}

TEST_F(SaveDataPanelTest, EachDayOfPlayWritesOneBackupAndTheNewestSevenStay) {
    Settle();
    auto daily = [&] {
        std::vector<sf::TimePoint> out;
        for (const auto& e : sf::ListSaveFiles(dir.str()))
            if (e.kind == sf::kDailyKind) out.push_back(e.when);
        return out;
    };
    ASSERT_EQ(daily().size(), 1u);
    host->Frames(5);
    EXPECT_EQ(daily().size(), 1u) << "once a day, not once a frame";
    Restart();
    Settle();
    EXPECT_EQ(daily().size(), 1u) << "a second start on the same day writes none";
    for (int day = 1; day <= 9; ++day) {
        clock->Advance(std::chrono::hours{24});
        host->Frames(1);
        Settle();
    }
    const auto kept = daily();
    ASSERT_EQ(kept.size(), static_cast<std::size_t>(sf::kBackupsKept));
    EXPECT_EQ(std::chrono::floor<std::chrono::days>(kept.front()),
              std::chrono::floor<std::chrono::days>(platform::clock::Now()));
}

// A save set aside at an earlier start (a damaged disk, a wrong password)
// that opens again, while the game being played has progress of its own.
class SetAsideOfferTest : public SaveDataPanelTest {
protected:
    void SetUp() override {
        SaveDataPanelTest::SetUp();
        Stop();
        {
            auto opened = platform::storage::Storage::Open(FixtureStorageSettings(dir.str()));
            ASSERT_TRUE(opened.storage) << opened.error;
            FillSave(*opened.storage, {.owned = 4, .bred = 1, .pulls = 20, .salt = 7});
            ASSERT_TRUE(opened.storage->CommitFrame());
        }
        // The earlier save, made in a folder of its own, then placed the way
        // a start that could not read it leaves it.
        TempDir elsewhere;
        {
            auto opened = platform::storage::Storage::Open(FixtureStorageSettings(elsewhere.str()));
            ASSERT_TRUE(opened.storage) << opened.error;
            FillSave(*opened.storage, {.owned = 30, .bred = 5, .pulls = 400, .salt = 6});
            ASSERT_TRUE(opened.storage->CommitFrame());
            earlier = platform::storage::ReadSaveContent(*opened.storage);
        }
        for (const char* f : {"314", "123"})
            fs::copy_file(elsewhere.path() / f, dir.path() / (std::string(f) + ".unreadable-20260930T120000Z"));
        Start();
        current = Content();
    }

    // Save files whose name holds `part`; a file's log and index travel with
    // it and are not counted apart.
    int FilesNamed(const std::string& part) {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
            n += !companion && name.find(part) != std::string::npos;
        }
        return n;
    }

    Json earlier, current;
};

TEST_F(SetAsideOfferTest, BringingItBackSetsTheCurrentGameAsideAndSaysSo) {
    ASSERT_TRUE(Visible("SaveData/Card/Question"));
    EXPECT_EQ(TextOf("SaveData/Card/Question/QuestionTitle"), *platform::Loc().Find("SetAsideTitle"));
    EXPECT_EQ(Row("Left", 6), "20");
    EXPECT_EQ(Row("Right", 6), "400");
    EXPECT_EQ(Row("Right", 5), "5");
    Tap("SaveData/Card/Question/SaveYes");
    host->Frames(2);
    EXPECT_EQ(Content()["general"], earlier["general"]);
    EXPECT_EQ(Content()["persistent"], earlier["persistent"]);
    EXPECT_EQ(Pref(game::PrefKeys::PlayerTotalPull), 400);
    ASSERT_TRUE(Visible("StorageNotice"));
    EXPECT_EQ(TextOf("StorageNotice/StorageNoticeTxt"), *platform::Loc().Find("SetAsideBroughtBack"));
    // Nothing deleted: the copies are renamed, the game played before is a save file.
    EXPECT_EQ(FilesNamed(".unreadable-"), 0);
    EXPECT_EQ(FilesNamed(".restored-"), 2);
    bool kept = false;
    for (const auto& e : sf::ListSaveFiles(dir.str())) {
        if (e.kind != "set-aside") continue;
        const auto read = sf::ReadArchiveFile(e.path);
        kept = read.archive && read.archive->content["general"] == current["general"];
    }
    EXPECT_TRUE(kept);
    Restart();
    EXPECT_FALSE(Visible("SaveData")) << "asked once";
    EXPECT_EQ(Pref(game::PrefKeys::PlayerTotalPull), 400);
}

TEST_F(SetAsideOfferTest, KeepingTheCurrentGameLeavesTheEarlierOneSetAsideAndAsksNoMore) {
    ASSERT_TRUE(Visible("SaveData/Card/Question"));
    Tap("SaveData/Card/Question/SaveNo");
    EXPECT_FALSE(Visible("SaveData"));
    EXPECT_EQ(Content(), current);
    EXPECT_EQ(FilesNamed(".unreadable-"), 0);
    EXPECT_EQ(FilesNamed(".kept-"), 2);
    Restart();
    EXPECT_FALSE(Visible("SaveData"));
    EXPECT_EQ(Pref(game::PrefKeys::PlayerTotalPull), 20);
}

}  // namespace
}  // namespace glimmer_test
