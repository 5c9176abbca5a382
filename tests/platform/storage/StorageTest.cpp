#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "engine/core/Log.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/KeyDerivation.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/EarlierLayout.h"
#include "tests/platform/storage/TempDir.h"

namespace fs = std::filesystem;
using platform::storage::Json;
using platform::storage::Storage;
using platform::storage::StorageSettings;

namespace {

// Tests lower the KDF rounds so hundreds of opens stay fast; the derivation
// itself is the same function.
StorageSettings Settings(const glimmer_test::TempDir& dir, std::string password = "Test0Password1With2Digits34") {
    StorageSettings s;
    s.dataDir = dir.str();
    s.password = std::move(password);
    s.kdfIterations = 1000;
    return s;
}

std::unique_ptr<Storage> OpenOk(const StorageSettings& s) {
    auto r = Storage::Open(s);
    EXPECT_TRUE(r.storage) << r.error;
    return std::move(r.storage);
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class StorageTest : public ::testing::Test {
protected:
    glimmer_test::TempDir dir;
};

TEST_F(StorageTest, DocumentsRoundTripWithEveryIdKindAndQueries) {
    auto db = OpenOk(Settings(dir));
    ASSERT_TRUE(db);
    EXPECT_FALSE(db->CipherVersion().empty());
    auto col = db->General().GetCollection("Things");
    ASSERT_TRUE(col.Valid());
    ASSERT_TRUE(col.EnsureIndex("Key"));

    const std::vector<Json> docs = {
        {{"_id", 7}, {"Key", 70}, {"Tag", "a"}},
        {{"_id", 711.0}, {"Key", 71}, {"Tag", "b"}},
        {{"_id", "123456789"}, {"Key", 72}, {"Tag", "a"}, {"nested", {{"m", {1, 2}}}}},
    };
    for (const auto& d : docs) EXPECT_TRUE(col.Insert(d)) << d.dump();

    // Each id kind finds its own document, and a string id never matches a number.
    EXPECT_EQ(col.FindById(7)->at("Key"), 70);
    EXPECT_EQ(col.FindById(711.0)->at("Key"), 71);
    EXPECT_TRUE(col.FindById(711.0)->at("_id").is_number_float());
    EXPECT_EQ(col.FindById("123456789")->at("nested"), docs[2]["nested"]);
    EXPECT_FALSE(col.FindById(123456789).has_value());
    EXPECT_FALSE(col.FindById("7").has_value());

    // Unique index and id both refuse a duplicate; nothing changes.
    EXPECT_FALSE(col.Insert({{"_id", 8}, {"Key", 70}}));
    EXPECT_FALSE(col.Insert({{"_id", 7}, {"Key", 99}}));
    EXPECT_FALSE(col.Insert({{"Key", 100}}));  // no id
    EXPECT_EQ(col.Count(), 3);

    EXPECT_EQ(col.Find("Tag", "a").size(), 2u);
    EXPECT_TRUE(col.Exists("Key", 71));
    EXPECT_FALSE(col.Exists("Key", 73));
    EXPECT_EQ(col.FindOne("Key", 72)->at("_id"), "123456789");

    EXPECT_TRUE(col.Update({{"_id", 7}, {"Key", 75}}));
    EXPECT_FALSE(col.Update({{"_id", 9}, {"Key", 76}}));
    EXPECT_FALSE(col.FindById(9).has_value());
    EXPECT_EQ(col.FindById(7)->size(), 2u);  // replaced whole: "Tag" is gone
    EXPECT_TRUE(col.Upsert({{"_id", 9}, {"Key", 76}}));
    EXPECT_TRUE(col.Upsert({{"_id", 9}, {"Key", 77}}));
    EXPECT_EQ(col.FindById(9)->at("Key"), 77);

    EXPECT_TRUE(col.Delete(9));
    EXPECT_FALSE(col.Delete(9));
    EXPECT_EQ(col.DeleteMany("Tag", "a"), 1);  // id 7 lost its tag in the update
    EXPECT_EQ(col.Count(), 2);

    // Committed state survives a reopen, in id order (numbers before text).
    ASSERT_TRUE(db->CommitFrame());
    db.reset();
    db = OpenOk(Settings(dir));
    auto again = db->General().GetCollection("Things").FindAll();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]["_id"], 7);
    EXPECT_EQ(again[1]["_id"], 711.0);
}

TEST_F(StorageTest, NamesThatCouldAlterTheSqlAreRefusedAndValuesAreOnlyData) {
    auto db = OpenOk(Settings(dir));
    ASSERT_TRUE(db);
    for (const char* bad : {"", "x; DROP TABLE kv", "a\"b", "1abc", "doc_x)--", "Ünï"}) {
        EXPECT_FALSE(db->General().GetCollection(bad).Valid()) << bad;
    }
    auto col = db->General().GetCollection("Safe");
    ASSERT_TRUE(col.Insert({{"_id", 1}, {"name", "x' OR '1'='1"}}));
    ASSERT_TRUE(col.Insert({{"_id", 2}, {"name", "y"}}));
    EXPECT_FALSE(col.EnsureIndex("name') OR 1=1 --"));
    EXPECT_TRUE(col.Find("name') OR 1=1 --", "y").empty());
    EXPECT_EQ(col.Find("name", "x' OR '1'='1").size(), 1u);
    EXPECT_TRUE(col.Find("name", "' OR '1'='1").empty());
    EXPECT_EQ(col.Count(), 2);
}

TEST_F(StorageTest, ReadsSeeTheFramesOwnWritesAndACommitMakesThemDurable) {
    auto db = OpenOk(Settings(dir));
    ASSERT_TRUE(db);
    auto col = db->Persistent().GetCollection("Frame");
    col.Insert({{"_id", 1}, {"v", "first"}});
    db->Prefs().SetInt("counter", 5);
    EXPECT_TRUE(db->FrameOpen());
    EXPECT_EQ(col.FindById(1)->at("v"), "first");
    EXPECT_EQ(db->Prefs().GetInt("counter", 0), 5);
    ASSERT_TRUE(db->CommitFrame());
    EXPECT_FALSE(db->FrameOpen());
    EXPECT_TRUE(db->CommitFrame());  // nothing pending: still fine
    db.reset();
    db = OpenOk(Settings(dir));
    EXPECT_EQ(db->Persistent().GetCollection("Frame").FindById(1)->at("v"), "first");
    EXPECT_EQ(db->Prefs().GetInt("counter", 0), 5);
    EXPECT_TRUE(db->Recovered().empty());
}

TEST_F(StorageTest, PreferencesKeepTypesDefaultsAndDeleteAll) {
    {
        auto db = OpenOk(Settings(dir));
        ASSERT_TRUE(db);
        auto& p = db->Prefs();
        EXPECT_EQ(p.GetInt("PlayerPrimos", 28800), 28800);
        EXPECT_EQ(p.GetString("last5star", ""), "");
        p.SetInt("i", -2147483647 - 1);
        p.SetFloat("f", 0.1f);
        p.SetString("s", "12345678901");
        p.SetString("u", "h\xC3\xA9llo\n\"q\"");
        // A key read as another type than it holds gives the caller's default.
        EXPECT_EQ(p.GetInt("s", -1), -1);
        EXPECT_EQ(p.GetString("i", "dflt"), "dflt");
        EXPECT_EQ(p.GetFloat("i", 2.5f), 2.5f);
        p.SetInt("s", 3);  // a key may change type by being written again
        EXPECT_EQ(p.GetInt("s", -1), 3);
        db->CommitFrame();
    }
    auto db = OpenOk(Settings(dir));
    ASSERT_TRUE(db);
    auto& p = db->Prefs();
    EXPECT_EQ(p.GetInt("i", 0), -2147483647 - 1);
    EXPECT_EQ(p.GetFloat("f", 0), 0.1f);
    EXPECT_EQ(p.GetString("u", ""), "h\xC3\xA9llo\n\"q\"");
    EXPECT_EQ(p.GetInt("s", -1), 3);
    p.DeleteKey("i");
    EXPECT_FALSE(p.HasKey("i"));
    p.DeleteAll();
    EXPECT_EQ(p.Size(), 0u);
    EXPECT_EQ(p.GetInt("s", 42), 42);
    db->CommitFrame();
    db.reset();
    db = OpenOk(Settings(dir));
    EXPECT_EQ(db->Prefs().Size(), 0u);
}

TEST_F(StorageTest, FilesHoldNoReadableTextAndOneKeyDerivationServesAStart) {
    {
        auto db = OpenOk(Settings(dir));
        ASSERT_TRUE(db);
        db->General().GetCollection("MyCharacterInfo").Insert({{"_id", 5}, {"MemeName", "Plaintextcanary"}});
        db->Persistent().GetCollection("UidSave").Insert({{"_id", "700000001"}, {"nick", "Plaintextcanary"}});
        db->Prefs().SetString("Plaintextcanary", "Plaintextcanary");
        db->CommitFrame();
    }
    EXPECT_FALSE(fs::exists(dir.path() / "prefs")) << "the preferences live in 314";
    for (const char* f : {"314", "123"}) {
        const std::string bytes = ReadAll(dir.path() / f);
        ASSERT_GT(bytes.size(), 1000u) << f;
        EXPECT_EQ(bytes.find("Plaintextcanary"), std::string::npos) << f;
        EXPECT_EQ(bytes.find("MyCharacterInfo"), std::string::npos) << f;
        EXPECT_EQ(bytes.find("SQLite format 3"), std::string::npos) << f;
    }
    // All files share the install's salt, so reopening derives one key.
    auto db = OpenOk(Settings(dir));
    ASSERT_TRUE(db);
    EXPECT_EQ(db->Timings().derivations, 1);
    EXPECT_EQ(ReadAll(dir.path() / "314").substr(0, 16), ReadAll(dir.path() / "123").substr(0, 16));
}

TEST_F(StorageTest, APrefetchedKeyOpensNewAndExistingFilesWithoutDerivingAgain) {
    auto settings = Settings(dir);
    settings.prefetchedKey = platform::storage::KeyPrefetch::Start(dir.str(), settings.password, settings.kdfIterations);
    {
        auto db = OpenOk(settings);
        ASSERT_TRUE(db);
        EXPECT_EQ(db->Timings().derivations, 0);
        db->Prefs().SetString("k", "v");
        db->CommitFrame();
    }
    {
        auto db = OpenOk(Settings(dir));  // derives on its own: same key
        ASSERT_TRUE(db);
        EXPECT_EQ(db->Timings().derivations, 1);
        EXPECT_EQ(db->Prefs().GetString("k"), "v");
        EXPECT_TRUE(db->Recovered().empty());
    }
    settings.prefetchedKey = platform::storage::KeyPrefetch::Start(dir.str(), settings.password, settings.kdfIterations);
    auto db = OpenOk(settings);
    ASSERT_TRUE(db);
    EXPECT_EQ(db->Timings().derivations, 0);
    EXPECT_EQ(db->Prefs().GetString("k"), "v");
    // A key prepared for another password is not used.
    auto other = Settings(dir);
    other.prefetchedKey = platform::storage::KeyPrefetch::Start(dir.str(), "Another9Password8With7Digit", 1000);
    db.reset();
    auto r = Storage::Open(other);
    ASSERT_TRUE(r.storage);
    EXPECT_EQ(r.storage->Timings().derivations, 1);
    EXPECT_TRUE(r.storage->Recovered().empty());
}

std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST_F(StorageTest, AnEarlierPreferenceFileIsImportedOnceAndKeptAside) {
    const std::string password = "Test0Password1With2Digits34";
    glimmer_test::WriteEarlierLayout(dir.str(), password, 1000,
                                     "('PlayerPrimos',1,12345),('limitedPity5',1,-7),('volume',2,0.25),"
                                     "('starterJoined',3,'1766400000123'),('last5star',3,'lost')");
    ASSERT_FALSE(HasFailure());
    const std::string earlierBytes = ReadAll(dir.path() / "prefs");
    ASSERT_TRUE(fs::exists(dir.path() / "prefs-journal"));
    {
        auto db = OpenOk(Settings(dir, password));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->Recovered().empty());
        auto& p = db->Prefs();
        EXPECT_EQ(p.GetInt("PlayerPrimos", 28800), 12345);
        EXPECT_EQ(p.GetInt("limitedPity5", 0), -7);
        EXPECT_EQ(p.GetFloat("volume", 1), 0.25f);
        EXPECT_EQ(p.GetString("starterJoined"), "1766400000123");
        EXPECT_EQ(p.Size(), 5u);
        EXPECT_EQ(db->General().GetCollection("MyCharacterInfo").FindById(5)->at("CopiesOwned"), 3);
    }
    // Set aside whole, journal and all, under its new name; nothing deleted.
    EXPECT_FALSE(fs::exists(dir.path() / "prefs"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs-journal"));
    const auto kept = FilesStartingWith(dir.path(), "prefs.imported-");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(ReadAll(kept[0]), earlierBytes);
    EXPECT_EQ(kept[1], kept[0].string() + "-journal");

    // The import was committed with the table: a reopen finds the keys
    // in "314". A later change stands, even if the earlier file turns up
    // again (the game stopped before renaming it): it is not imported twice.
    {
        auto db = OpenOk(Settings(dir, password));
        ASSERT_TRUE(db);
        EXPECT_EQ(db->Prefs().GetString("last5star"), "lost");
        db->Prefs().SetInt("PlayerPrimos", 100);
        db->Prefs().DeleteKey("last5star");
        ASSERT_TRUE(db->CommitFrame());
    }
    fs::copy_file(kept[0], dir.path() / "prefs");
    auto db = OpenOk(Settings(dir, password));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->Recovered().empty());
    EXPECT_EQ(db->Prefs().GetInt("PlayerPrimos", 28800), 100);
    EXPECT_FALSE(db->Prefs().HasKey("last5star"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs"));
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.imported-").size(), 3u);
}

TEST_F(StorageTest, AFileLockedByAnotherCopyOfTheGameIsNeverMovedAside) {
    const std::string password = "Test0Password1With2Digits34";
    {
        auto db = OpenOk(Settings(dir, password));
        ASSERT_TRUE(db);
        db->Prefs().SetInt("PlayerFates", 42);
        db->Persistent().GetCollection("UnlockedBanners").Insert({{"_id", 711.0}, {"unlocked", true}});
        ASSERT_TRUE(db->CommitFrame());
    }
    const auto salt = platform::storage::ReadFileSalt((dir.path() / "314").string());
    ASSERT_TRUE(salt.has_value());
    for (const char* file : {"314", "123"}) {
        SCOPED_TRACE(file);
        // The other copy holds the write lock, longer than any commit takes.
        sqlite3* other = glimmer_test::OpenSaveFile(dir.path() / file, password, 1000, *salt);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        const std::string bytes = ReadAll(dir.path() / file);
        auto r = Storage::Open(Settings(dir, password));
        EXPECT_FALSE(r.storage);
        EXPECT_NE(r.error.find("in use by another running copy"), std::string::npos) << r.error;
        EXPECT_EQ(ReadAll(dir.path() / file), bytes);
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close_v2(other);
    }
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find("unreadable"), std::string::npos) << e.path();
    }
    {
        // A lock held as briefly as a commit holds it is waited out.
        sqlite3* other = glimmer_test::OpenSaveFile(dir.path() / "314", password, 1000, *salt);
        ASSERT_NE(other, nullptr);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::thread release([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        auto r = Storage::Open(Settings(dir, password));
        release.join();
        sqlite3_close_v2(other);
        EXPECT_TRUE(r.storage) << r.error;
    }
    auto db = OpenOk(Settings(dir, password));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->Recovered().empty());
    EXPECT_EQ(db->Prefs().GetInt("PlayerFates", 0), 42);
    EXPECT_EQ(db->Persistent().GetCollection("UnlockedBanners").Count(), 1);
}

// One copy of the game owns the folder for its whole run; a second is
// refused before it reads or moves anything, and gets the folder once the
// first has closed it.
TEST_F(StorageTest, ASecondCopyIsRefusedTheFolderForTheFirstOnesWholeRun) {
    auto first = OpenOk(Settings(dir));
    ASSERT_TRUE(first);
    first->Prefs().SetInt("PlayerFates", 42);
    ASSERT_TRUE(first->CommitFrame());
    const std::string bytes = ReadAll(dir.path() / "314");
    // A second copy with another password would otherwise set the files aside.
    for (const char* password : {"Test0Password1With2Digits34", "Another9Password8With7Digit"}) {
        auto second = Storage::Open(Settings(dir, password));
        EXPECT_FALSE(second.storage);
        EXPECT_NE(second.error.find("is in use by another running copy of the game"), std::string::npos) << second.error;
    }
    EXPECT_EQ(ReadAll(dir.path() / "314"), bytes);
    // Long after the open, between commits, the folder is still held.
    first->Prefs().SetInt("PlayerFates", 43);
    ASSERT_TRUE(first->CommitFrame());
    EXPECT_FALSE(Storage::Open(Settings(dir)).storage);
    first.reset();
    auto second = OpenOk(Settings(dir));
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->Recovered().empty());
    EXPECT_EQ(second->Prefs().GetInt("PlayerFates", 0), 43);
}

// One start with a wrong password sets the save aside and begins a game;
// the next start with the right one sets that game aside in turn and
// brings the save back, since the game in its place holds no progress.
TEST_F(StorageTest, AWrongPasswordNeverCostsTheSave) {
    const std::string right = "Test0Password1With2Digits34";
    const std::string wrong = "Another9Password8With7Digit";
    {
        auto db = OpenOk(Settings(dir, right));
        ASSERT_TRUE(db);
        db->Prefs().SetInt("PlayerTotalPull", 70);
        db->General().GetCollection("MyCharacterInfo").Insert({{"_id", 5}, {"CopiesOwned", 3}});
        db->Persistent().GetCollection("UnlockedBanners").Insert({{"_id", 711.0}, {"unlocked", true}});
        ASSERT_TRUE(db->CommitFrame());
    }
    {
        auto db = OpenOk(Settings(dir, wrong));
        ASSERT_TRUE(db);
        ASSERT_EQ(db->Recovered().size(), 2u);
        for (const auto& r : db->Recovered()) EXPECT_FALSE(r.damaged) << r.fileName << ": " << r.reason;
        EXPECT_TRUE(db->Restored().empty());
        EXPECT_EQ(db->Prefs().GetInt("PlayerTotalPull", 0), 0);
        // The new game's start writes preferences, not progress.
        db->Prefs().SetInt("playerLang", 3);
        db->General().GetCollection("MyCharacterInfo");
        ASSERT_TRUE(db->CommitFrame());
    }
    {
        auto db = OpenOk(Settings(dir, right));
        ASSERT_TRUE(db);
        // The wrong password's "314" does not open with the right one (its
        // "123", never written, is empty and simply replaced).
        ASSERT_EQ(db->Recovered().size(), 1u);
        EXPECT_EQ(db->Recovered()[0].fileName, "314");
        ASSERT_EQ(db->Restored().size(), 2u);
        EXPECT_EQ(db->Prefs().GetInt("PlayerTotalPull", 0), 70);
        EXPECT_EQ(db->General().GetCollection("MyCharacterInfo").FindById(5)->at("CopiesOwned"), 3);
        EXPECT_EQ(db->Persistent().GetCollection("UnlockedBanners").Count(), 1);
    }
    {
        // Back in place: nothing to tell on the next start.
        auto db = OpenOk(Settings(dir, right));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->Recovered().empty());
        EXPECT_TRUE(db->Restored().empty());
    }
    // A game with progress is never replaced by a set-aside one, even one
    // that opens: both stay.
    fs::copy_file(dir.path() / "314", dir.path() / "314.unreadable-20260101T000000Z");
    {
        auto db = OpenOk(Settings(dir, right));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->Restored().empty());
        EXPECT_EQ(db->Prefs().GetInt("PlayerTotalPull", 0), 70);
    }
    EXPECT_TRUE(fs::exists(dir.path() / "314.unreadable-20260101T000000Z"));
}

// Frame after frame writes the same documents into both files, as the
// game's frame stamps and a bred character's slot are written: every value
// reaches "123" and is there after a reopen, in the session that made the
// file and in later ones.
TEST_F(StorageTest, RepeatedWritesIntoBothFilesReachTheSecondFileInEverySession) {
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("session " + std::to_string(run));
        auto db = OpenOk(Settings(dir));
        ASSERT_TRUE(db);
        auto general = db->General().GetCollection("CrashFrames");
        auto persistent = db->Persistent().GetCollection("CrashFrames");
        auto slots = db->Persistent().GetCollection("BredSlots");
        ASSERT_TRUE(db->CommitFrame());
        if (run > 1) {
            EXPECT_EQ(persistent.FindById("frame").value_or(Json{}).value("n", -1), (run - 1) * 10 + 2);
            EXPECT_EQ(slots.Count(), 1) << "the slot deleted in the last frame came back";
        }
        for (int f = 0; f < 3; ++f) {
            const int n = run * 10 + f;
            db->Prefs().SetInt("n", n);
            general.Upsert({{"_id", "frame"}, {"n", n}});
            persistent.Upsert({{"_id", "frame"}, {"n", n}});
            slots.Upsert({{"_id", f}, {"n", n}});
            if (f > 0) slots.Delete(f - 1);
            ASSERT_TRUE(db->CommitFrame());
            EXPECT_EQ(persistent.FindById("frame").value_or(Json{}).value("n", -1), n);
        }
    }
}

// An empty "314" beside a "123" that holds a game lost what it held: it is
// damage to tell the player about. Empty files with nothing beside them are
// a first start that was cut short.
TEST_F(StorageTest, AnEmptySaveFileBesideAFullOneIsDamage) {
    {
        auto db = OpenOk(Settings(dir));
        ASSERT_TRUE(db);
        db->Persistent().GetCollection("UnlockedBanners").Insert({{"_id", 711.0}, {"unlocked", true}});
        ASSERT_TRUE(db->CommitFrame());
    }
    fs::resize_file(dir.path() / "314", 0);
    {
        auto db = OpenOk(Settings(dir));
        ASSERT_TRUE(db);
        ASSERT_EQ(db->Recovered().size(), 1u);
        EXPECT_EQ(db->Recovered()[0].fileName, "314");
        EXPECT_TRUE(db->Recovered()[0].damaged);
        EXPECT_EQ(fs::file_size(db->Recovered()[0].movedTo), 0u);
        EXPECT_EQ(db->Persistent().GetCollection("UnlockedBanners").Count(), 1);
    }
    glimmer_test::TempDir fresh;
    for (const char* f : {"314", "123"}) std::ofstream(fresh.path() / f).close();
    auto db = OpenOk(Settings(fresh));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->Recovered().empty());
}

// A FIFO, a device or a folder under a save's name is no save: the start
// stops at once with a plain reason instead of waiting on it for ever.
TEST_F(StorageTest, ANonRegularFileUnderASavesNameStopsTheStart) {
    struct Case {
        const char* file;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"314", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"123", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"prefs", [](const fs::path& p) { fs::create_directory(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        glimmer_test::TempDir d;
        c.make(d.path() / c.file);
        // The start-up key prefetch reads the same headers, on the main thread.
        auto prefetch = platform::storage::KeyPrefetch::Start(d.str(), "Test0Password1With2Digits34", 1000);
        auto settings = Settings(d);
        settings.prefetchedKey = prefetch;
        auto r = Storage::Open(settings);
        EXPECT_FALSE(r.storage);
        EXPECT_NE(r.error.find("is not a regular file"), std::string::npos) << r.error;
        EXPECT_TRUE(fs::exists(fs::symlink_status(d.path() / c.file))) << "left where it was";
    }
}

struct Damage {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> apply;  // empty: open with another password
};

class StorageRecoveryTest : public ::testing::TestWithParam<Damage> {};

TEST_P(StorageRecoveryTest, UnreadableFileIsMovedAsideUntouchedAndTheRestSurvives) {
    glimmer_test::TempDir dir;
    const Damage& d = GetParam();
    {
        auto db = OpenOk(Settings(dir));
        ASSERT_TRUE(db);
        auto gen = db->General().GetCollection("Keep");
        auto per = db->Persistent().GetCollection("Keep");
        for (int i = 0; i < 200; ++i) {
            gen.Insert({{"_id", i}, {"pad", std::string(200, 'g')}});
            per.Insert({{"_id", i}, {"pad", std::string(200, 'p')}});
        }
        db->Prefs().SetInt("kept", 1);
        db->CommitFrame();
    }
    const fs::path target = dir.path() / d.file;
    std::string password = "Test0Password1With2Digits34";
    if (d.apply) {
        d.apply(target);
    } else {
        password = "Another9Password8With7Digit";
    }
    const std::string damagedBytes = ReadAll(target);

    std::vector<std::string> logLines;
    auto previous = engine::Log::SetSink([&](std::string_view l) { logLines.emplace_back(l); });
    auto r = Storage::Open(Settings(dir, password));
    engine::Log::SetSink(previous);
    ASSERT_TRUE(r.storage) << r.error;
    auto& db = *r.storage;

    const auto& rec = db.Recovered();
    if (d.apply) {
        ASSERT_EQ(rec.size(), 1u);
        EXPECT_EQ(rec[0].fileName, d.file);
    } else {
        EXPECT_EQ(rec.size(), 2u);  // every file was keyed with the other password
    }
    const auto moved = std::find_if(rec.begin(), rec.end(), [&](auto& x) { return x.fileName == d.file; });
    ASSERT_NE(moved, rec.end());
    EXPECT_EQ(ReadAll(moved->movedTo), damagedBytes) << "the set-aside copy must be byte for byte what was there";
    for (const auto& line : logLines) EXPECT_EQ(line.find(password), std::string::npos);

    // The fresh file works, and an undamaged neighbour kept its data (an
    // unreadable earlier preference file costs nothing that "314" holds).
    const std::string file = d.file;
    if (file == "123") {
        EXPECT_EQ(db.Persistent().GetCollection("Keep").Count(), 0);
    }
    if (file == "314") {
        EXPECT_EQ(db.General().GetCollection("Keep").Count(), 0);
        EXPECT_EQ(db.Prefs().GetInt("kept", 0), 0);
    }
    if (d.apply && file != "314") {
        EXPECT_EQ(db.General().GetCollection("Keep").Count(), 200);
        EXPECT_EQ(db.Prefs().GetInt("kept", 0), 1);
    }
    if (d.apply && file != "123") {
        EXPECT_EQ(db.Persistent().GetCollection("Keep").Count(), 200);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "prefs"));
    db.Prefs().SetInt("after", 2);
    EXPECT_TRUE(db.CommitFrame());
}

INSTANTIATE_TEST_SUITE_P(
    Damages, StorageRecoveryTest,
    ::testing::Values(
        Damage{"WrongPassword", "314", {}},
        Damage{"NotADatabase", "123", [](const fs::path& p) { WriteAll(p, std::string(8192, 'z')); }},
        Damage{"EarlierPreferenceFileInPlainText", "prefs",
               [](const fs::path& p) { WriteAll(p, "just some notes, not a save\n"); }},
        Damage{"TruncatedMidPage", "314", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); }},
        Damage{"TruncatedToHeader", "123", [](const fs::path& p) { fs::resize_file(p, 10); }},
        Damage{"FlippedByteDeepInside", "314",
               [](const fs::path& p) {
                   std::string b = ReadAll(p);
                   b[b.size() - 3000] = static_cast<char>(b[b.size() - 3000] ^ 0x40);
                   WriteAll(p, b);
               }}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

}  // namespace
