// The whole save as a file: it travels between data folders exactly, a file
// that is not a sound save of this or an earlier format changes nothing, the
// backups roll, and the history comes out as one spreadsheet row per pull.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "game/persistence/SaveFile.h"
#include "platform/storage/SaveContent.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/FilledSave.h"
#include "tests/support/SharedSaves.h"

namespace fs = std::filesystem;
namespace sf = game::savefile;
using Json = nlohmann::json;
using platform::storage::Storage;

namespace {

// Gives the caller the only owner, so the folder's files close when that pointer goes out of
// scope. A failed open is recorded and null returned; a fatal assertion cannot be used in a
// function that returns a value.
std::unique_ptr<Storage> OpenFolder(const glimmer_test::TempDir& dir) {
    auto opened = Storage::Open(glimmer_test::FixtureStorageSettings(dir.str()));
    EXPECT_TRUE(opened.storage) << opened.error;
    return std::move(opened.storage);
}

// Read in binary so that checksums and byte comparisons see the file as it is. A file that cannot
// be opened gives an empty string.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary, so the text is flushed and the file
// closed before the next statement reads it.
void Spit(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Every file of the data folder's save, byte for byte.
std::map<std::string, std::string> SaveBytes(const glimmer_test::TempDir& dir) {
    std::map<std::string, std::string> out;
    for (const char* name : {"314", "123"}) out[name] = Slurp(dir.path() / name);
    return out;
}

// Field by field, so a failure names the first thing that differs.
void ExpectSameContent(const Json& a, const Json& b) {
    // A difference is recorded without stopping, so one run reports every section that differs. A
    // missing section does stop it, since indexing a const object with an absent key is not
    // allowed. The patch is cut to 400 characters to keep large saves readable.
    for (const char* section : {"preferences", "general", "persistent"}) {
        SCOPED_TRACE(section);
        ASSERT_TRUE(a.contains(section) && b.contains(section));
        if (a[section] == b[section]) continue;
        const Json patch = Json::diff(a[section], b[section]);
        ADD_FAILURE() << "differs: " << patch.dump().substr(0, 400);
    }
}

class SaveFileTest : public ::testing::Test {
protected:
    // Leaves two closed folders behind: one whose save was exported, and one holding a smaller,
    // different save to be replaced. Both storages are closed on return, which lets each test open
    // the target folder itself. The contents are read after the commit, so they are what a later
    // open should find.
    void SetUp() override {
        auto st = OpenFolder(from);
        glimmer_test::FillSave(*st, {.owned = 40, .bred = 6, .pulls = 900, .salt = 3});
        ASSERT_TRUE(st->CommitFrame());
        expected = platform::storage::ReadSaveContent(*st);
        std::string error;
        ASSERT_TRUE(sf::ExportSave(*st, exportPath.string(), "9.8.7", error)) << error;
        auto other = OpenFolder(to);
        glimmer_test::FillSave(*other, {.owned = 5, .bred = 1, .pulls = 30, .salt = 11});
        // A key the exported save lacks: if it survives an import, the import merged instead of
        // replacing.
        other->Prefs().SetInt("onlyInTheOldSave", 4);
        ASSERT_TRUE(other->CommitFrame());
        before = platform::storage::ReadSaveContent(*other);
    }

    glimmer_test::TempDir from, to, files;
    // Built from the temp folder above, so it must stay declared after it.
    fs::path exportPath = files.path() / "save.json";
    Json expected, before;
};

TEST_F(SaveFileTest, AWholeSaveTravelsExactlyToAnotherDataFolder) {
    const std::string text = Slurp(exportPath);
    EXPECT_EQ(text.find("Fixture1Password"), std::string::npos) << "no password in the file";
    {
        auto st = OpenFolder(to);
        const auto read = sf::ReadArchiveFile(exportPath.string());
        ASSERT_TRUE(read.archive) << read.detail;
        EXPECT_EQ(read.archive->gameVersion, "9.8.7");
        std::string error, backup;
        // The last argument receives the path of the backup written for the save being replaced.
        ASSERT_TRUE(sf::ImportSave(*st, *read.archive, "9.8.7", error, &backup)) << error;
        // The replaced save went to the backups first, whole.
        const auto kept = sf::ReadArchiveFile(backup);
        ASSERT_TRUE(kept.archive) << kept.detail;
        ExpectSameContent(kept.archive->content, before);
    }
    // What reached the disk, in a fresh process.
    auto st = OpenFolder(to);
    const Json after = platform::storage::ReadSaveContent(*st);
    ExpectSameContent(after, expected);
    EXPECT_FALSE(st->Prefs().HasKey("onlyInTheOldSave"));
    EXPECT_FLOAT_EQ(st->Prefs().GetFloat("volumeMusic"), 0.25f);
    // Documents as stored, fields no build reads included.
    auto doc = st->General().GetCollection("MyCharacterInfo").FindById(1);
    ASSERT_TRUE(doc);
    EXPECT_EQ((*doc)["PulledOn"]["won5050"], true);
    EXPECT_EQ(sf::Summarize(after), sf::Summarize(expected));
    // Fixed figures from the shape used in SetUp, because two equal summaries could both be wrong
    // in the same way.
    EXPECT_EQ(sf::Summarize(after).owned, 40);
    EXPECT_EQ(sf::Summarize(after).bred, 6);
    EXPECT_EQ(sf::Summarize(after).pulls, 900);
}

TEST_F(SaveFileTest, AFileThatIsNotASoundSaveIsRefusedAndChangesNothing) {
    const std::string good = Slurp(exportPath);
    Json edited = Json::parse(good);
    // The checksum is left as it was, so it no longer matches the content.
    edited["content"]["preferences"][0]["value"] = 999999;
    Json newer = Json::parse(good);
    newer["formatVersion"] = sf::kFormatVersion + 1;
    newer.erase("sha256");
    // The checksum covers the compact dump of the archive without its own field, hence erase,
    // hash, insert. With a matching sum, the refusal can only be about the version.
    newer["sha256"] = platform::storage::Sha256Hex(newer.dump());
    Json noSum = Json::parse(good);
    noSum.erase("sha256");
    // Checksummed correctly, but holding what no save holds.
    Json bad = Json::parse(good);
    bad["content"]["general"]["MyCharacterInfo"].push_back(Json{{"noId", 1}});
    bad.erase("sha256");
    bad["sha256"] = platform::storage::Sha256Hex(bad.dump());
    struct Case {
        const char* name;
        std::string text;
        sf::Refusal refusal;
    };
    // The foreign rows have no checksum either, yet are not called edited, so the format tag is
    // judged before the sum. A tag that is a number must lead to a refusal, not to a type error
    // thrown by the JSON library.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), sf::Refusal::Damaged},
        {"empty", "", sf::Refusal::Damaged},
        {"edited", edited.dump(1, '\t'), sf::Refusal::Edited},
        {"without checksum", noSum.dump(), sf::Refusal::Edited},
        {"foreign", R"({"characters": [{"id": 1}], "version": 1})", sf::Refusal::Foreign},
        {"a list", "[1, 2, 3]", sf::Refusal::Foreign},
        {"a tag of another type", R"({"format": 1, "gameVersion": 2})", sf::Refusal::Foreign},
        {"newer format", newer.dump(), sf::Refusal::Newer},
        {"bad documents", bad.dump(), sf::Refusal::Damaged},
    };
    // Comparing bytes works here because the target folder is not opened between this snapshot and
    // the checks.
    const auto bytes = SaveBytes(to);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = files.path() / "candidate.json";
        Spit(path, c.text);
        const auto read = sf::ReadArchiveFile(path.string());
        EXPECT_FALSE(read.archive);
        EXPECT_EQ(read.refusal, c.refusal) << read.detail;
        EXPECT_FALSE(std::string(sf::RefusalText(read.refusal)).empty());
        EXPECT_EQ(SaveBytes(to), bytes);
    }
    EXPECT_EQ(sf::ReadArchiveFile((files.path() / "missing.json").string()).refusal, sf::Refusal::Unreadable);
    // A folder in place of a file is refused the same way as a missing one.
    EXPECT_EQ(sf::ReadArchiveFile(files.str()).refusal, sf::Refusal::Unreadable);
}

TEST_F(SaveFileTest, ADocumentTheStorageRefusesLeavesTheOldSaveWhole) {
    // This build keeps the history's banner type unique: a save that breaks
    // that fails half-way through its writes, which must all be undone.
    Json content = expected;
    // A copy of the first history document under another id. The ids do not clash, only the banner
    // type does.
    Json twin = content["general"]["MyBannerHistory"][0];
    twin["_id"] = "twin";
    content["general"]["MyBannerHistory"].push_back(twin);
    {
        auto st = OpenFolder(to);
        // Committed and closed before the attempt, so the replacement below meets the index as
        // loaded from disk.
        st->General().GetCollection("MyBannerHistory").EnsureIndex("BannerType");
        ASSERT_TRUE(st->CommitFrame());
    }
    {
        auto st = OpenFolder(to);
        std::string error;
        // Called directly rather than through ImportSave, so the test covers the replacement
        // alone, without the backup step.
        EXPECT_FALSE(platform::storage::ReplaceSaveContent(*st, content, error));
        EXPECT_NE(error.find("MyBannerHistory"), std::string::npos) << error;
        // The same open storage must already show the old save again, not only a later open. The
        // refusal must not leave it marked as unable to save either.
        ExpectSameContent(platform::storage::ReadSaveContent(*st), before);
        EXPECT_FALSE(st->SavingFails());
    }
    // Not the bytes: every open writes its turn into the files' stamps (and
    // the pages come out re-encrypted), so only what they hold can be compared.
    auto reopened = OpenFolder(to);
    ExpectSameContent(platform::storage::ReadSaveContent(*reopened), before);
}

TEST_F(SaveFileTest, AnEarlierFormatIsReadWithDefaultsForWhatItLacks) {
    // No format version, no game version, no persistent section, and
    // preferences without their type: what an earlier writer may leave out.
    Json early = {{"format", sf::kFormatTag},
                  {"content",
                   {{"preferences", Json::array({{{"key", "PlayerPrimos"}, {"value", 4321}},
                                                 {{"key", "volumeMusic"}, {"value", 0.5}},
                                                 {{"key", "nick"}, {"value", "Wren"}}})},
                    {"general", {{"MyCharacterInfo", Json::array({{{"_id", 3}, {"CharID", 3}, {"CopiesOwned", 2}}})}}}}}};
    // An early file still needs its checksum, taken before the field is added.
    early["sha256"] = platform::storage::Sha256Hex(early.dump());
    const auto read = sf::ParseArchive(early.dump());
    ASSERT_TRUE(read.archive) << read.detail;
    // A missing version is read as 1.
    EXPECT_EQ(read.archive->formatVersion, 1);
    auto st = OpenFolder(to);
    std::string error;
    ASSERT_TRUE(sf::ImportSave(*st, *read.archive, "9.8.7", error)) << error;
    // Without a stored type, the JSON value decides: a whole number, a fraction and a string each
    // come back through the matching getter.
    EXPECT_EQ(st->Prefs().GetInt("PlayerPrimos"), 4321);
    EXPECT_FLOAT_EQ(st->Prefs().GetFloat("volumeMusic"), 0.5f);
    EXPECT_EQ(st->Prefs().GetString("nick"), "Wren");
    EXPECT_EQ(st->General().GetCollection("MyCharacterInfo").Count(), 1);
    // A section the file lacks comes out empty.
    EXPECT_EQ(st->Persistent().GetCollection("MyCursedCharInfo").Count(), 0);
    const auto s = sf::Summarize(platform::storage::ReadSaveContent(*st));
    EXPECT_EQ(s.fates, game::PrefKeys::kStartingFates) << "an absent balance is the starting one";
    EXPECT_EQ(s.pulls, 0);
}

TEST(SaveFileChecksum, Sha256MatchesKnownVectors) {
    EXPECT_EQ(platform::storage::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(platform::storage::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A million bytes fill exactly 15625 blocks of 64, so the padding needs a block of its own.
    // The vectors above fit into a single block.
    EXPECT_EQ(platform::storage::Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(SaveFileBackups, TheNewestSevenOfEachKindAreKept) {
    glimmer_test::TempDir dir;
    using namespace std::chrono;
    const sys_days first = year{2026} / 12 / 1;
    // With no backup at all, one is due.
    EXPECT_TRUE(sf::DailyBackupDue(dir.str(), first + hours{9}));
    std::string error;
    // Ten backups, one a day at 09:00. Days 0, 1 and 2 must go as the later ones are written.
    for (int day = 0; day < 10; ++day)
        ASSERT_FALSE(sf::WriteBackup(dir.str(), sf::kDailyKind, first + days{day} + hours{9}, "{}", error).empty()) << error;
    // Older than every daily backup that is kept, yet it must survive, because each kind is
    // counted separately.
    ASSERT_FALSE(sf::WriteBackup(dir.str(), sf::kBeforeImportKind, first + hours{10}, "{}", error).empty());
    // Two in one second both stay.
    ASSERT_FALSE(sf::WriteBackup(dir.str(), sf::kBeforeImportKind, first + hours{10}, "{}", error).empty());
    // Not one of ours: left alone, not listed.
    Spit(fs::path(sf::BackupsFolder(dir.str())) / "notes.txt", "mine");

    const auto listed = sf::ListSaveFiles(dir.str());
    std::vector<int> dailyDays;
    int beforeImport = 0;
    for (const auto& e : listed) {
        // Rounding down to the day drops the 09:00, leaving the number of days since the first
        // backup.
        if (e.kind == sf::kDailyKind) dailyDays.push_back(static_cast<int>((floor<days>(e.when) - first).count()));
        if (e.kind == sf::kBeforeImportKind) ++beforeImport;
    }
    EXPECT_EQ(dailyDays, (std::vector<int>{9, 8, 7, 6, 5, 4, 3})) << "newest first, the oldest three gone";
    EXPECT_EQ(beforeImport, 2);
    EXPECT_TRUE(fs::exists(fs::path(sf::BackupsFolder(dir.str())) / "notes.txt"));
    // Due by calendar day, not by hours passed: 14 hours after the last backup is still the same
    // day, while midnight, only an hour later, is the next.
    EXPECT_FALSE(sf::DailyBackupDue(dir.str(), first + days{9} + hours{23}));
    EXPECT_TRUE(sf::DailyBackupDue(dir.str(), first + days{10}));
}

TEST(SaveFileHistory, OneSpreadsheetRowPerStoredPull) {
    Json content = {{"general",
                     {{"MyBannerHistory",
                       Json::array({// Pulls from a build that kept only the ids: pity counted from the sequence.
                                    {{"_id", "limited"}, {"BannerType", "limited"}, {"PulledItems", {3, 5, 3, 3, 5}}},
                                    // The details lists end with the newest pull; the first pull predates them.
                                    {{"_id", "weapon"},
                                     {"BannerType", "weapon"},
                                     {"PulledItems", {1001, 1001, 1002}},
                                     {"PulledAt", {1766400000123LL, 0}},
                                     {"Pity", {41, 42}},
                                     {"FiftyFifty", {"", "won"}}},
                                    {{"_id", "general"}, {"BannerType", "general"}, {"NewItems", {3}}},
                                    // A document written by hand: still a row where it can be, never a throw.
                                    {{"_id", "odd"}, {"BannerType", 12}, {"PulledItems", {"x", 5}}, {"Pity", "many"}}})}}}};
    // 1002 is left out on purpose: its row falls back to the id as the item and an empty rarity.
    const std::map<int, sf::ItemInfo> items = {
        {3, {"Ash, the \"quiet\"", 4}}, {5, {"Moth", 5}}, {1001, {"Lantern", 3}}};
    const std::string csv = sf::HistoryCsv(content, [&](std::int32_t id) -> std::optional<sf::ItemInfo> {
        auto it = items.find(id);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    });
    // Counted pity in the first document: a 5-star counts every pull since the last 5-star, so
    // pull 5 after pull 2 gives 3. A 4-star count starts over after either rarity, so pull 3 gives
    // 1. The weapon lists hold two entries for three pulls and line up from the end: the first
    // pull gets a counted pity and no time, and the stored time 0 is left blank. New items alone
    // make no row. In the last document the text entry is skipped and the unusable pity is counted
    // instead.
    EXPECT_EQ(csv,
              "time,banner type,banner,item,rarity,pity\n"
              ",limited,,\"Ash, the \"\"quiet\"\"\",4,1\n"
              ",limited,,Moth,5,2\n"
              ",limited,,\"Ash, the \"\"quiet\"\"\",4,1\n"
              ",limited,,\"Ash, the \"\"quiet\"\"\",4,1\n"
              ",limited,,Moth,5,3\n"
              ",weapon,,Lantern,3,1\n"
              "2025-12-22T10:40:00Z,weapon,,Lantern,3,41\n"
              ",weapon,,1002,,42\n"
              ",,,Moth,5,1\n");
}

}  // namespace
