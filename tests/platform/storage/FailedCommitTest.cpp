// A frame whose commit fails (a write or a sync refused by the disk) must
// leave the files as they were before it, the preference cache showing what
// the files hold, and the next frame committing as usual.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/FaultVfs.h"
#include "tests/platform/storage/TempDir.h"

using platform::storage::Json;
using platform::storage::Storage;
using platform::storage::StorageSettings;
using Fault = glimmer_test::FaultVfs::Fault;
using Op = glimmer_test::FaultVfs::Op;

namespace {

StorageSettings Settings(const glimmer_test::TempDir& dir) {
    StorageSettings s;
    s.dataDir = dir.str();
    s.password = "Test0Password1With2Digits34";
    s.kdfIterations = 1000;
    return s;
}

struct FailedFrame {
    const char* name;
    bool spansFiles;  // the frame also writes "123"; "314" commits first
    Fault fault;
};

void PrintTo(const FailedFrame& f, std::ostream* os) { *os << f.name; }

class FailedCommitTest : public ::testing::TestWithParam<FailedFrame> {};

// A frame shaped like a wish or an unlock: counters, a deleted key,
// documents, and for an unlock a document in the other file.
void WriteFrame(Storage& db, int fates, bool spansFiles) {
    auto& p = db.Prefs();
    p.SetInt("PlayerFates", fates);
    p.SetInt("limitedPity5", 1);
    p.SetString("last5star", "lost");
    p.DeleteKey("didReview");
    auto chars = db.General().GetCollection("MyCharacterInfo");
    chars.Upsert({{"_id", 5}, {"CopiesOwned", 2}});
    for (int id = 6; id < 16; ++id) chars.Upsert({{"_id", id}, {"CopiesOwned", 1}, {"pad", std::string(300, 'x')}});
    if (spansFiles) db.Persistent().GetCollection("UnlockedBanners").Upsert({{"_id", 711.0}, {"unlocked", true}});
}

TEST_P(FailedCommitTest, TheFrameIsRolledBackWholeAndTheNextOneCommits) {
    const FailedFrame& c = GetParam();
    glimmer_test::TempDir dir;
    std::vector<std::string> lines;
    auto previousSink = engine::Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    {
        glimmer_test::FaultVfs vfs;
        auto opened = Storage::Open(Settings(dir));
        ASSERT_TRUE(opened.storage) << opened.error;
        Storage& db = *opened.storage;
        db.Prefs().SetInt("PlayerFates", 180);
        db.Prefs().SetInt("didReview", 1);
        db.General().GetCollection("MyCharacterInfo").Upsert({{"_id", 5}, {"CopiesOwned", 1}});
        db.Persistent().GetCollection("UnlockedBanners");
        ASSERT_TRUE(db.CommitFrame());

        vfs.Arm(c.fault);
        WriteFrame(db, 170, c.spansFiles);
        EXPECT_FALSE(db.CommitFrame()) << "a refused write or sync must not be reported as saved";
        EXPECT_GT(vfs.Failures(), 0) << "the fault never happened: the case tests nothing";

        // The cache shows the committed values again, the disk still failing.
        EXPECT_EQ(db.Prefs().GetInt("PlayerFates", -1), 180);
        EXPECT_FALSE(db.Prefs().HasKey("limitedPity5"));
        EXPECT_FALSE(db.Prefs().HasKey("last5star"));
        EXPECT_EQ(db.Prefs().GetInt("didReview", 0), 1);

        vfs.Clear();
        auto chars = db.General().GetCollection("MyCharacterInfo");
        ASSERT_TRUE(chars.FindById(5).has_value());
        EXPECT_EQ(chars.FindById(5)->at("CopiesOwned"), 1);
        EXPECT_EQ(chars.Count(), 1);
        EXPECT_EQ(db.Persistent().GetCollection("UnlockedBanners").Count(), 0);

        // The next frame goes through, on the same connection.
        WriteFrame(db, 160, c.spansFiles);
        EXPECT_TRUE(db.CommitFrame());
        EXPECT_EQ(db.Prefs().GetInt("PlayerFates", -1), 160);
    }
    engine::Log::SetSink(previousSink);

    auto reopened = Storage::Open(Settings(dir));
    ASSERT_TRUE(reopened.storage) << reopened.error;
    Storage& db = *reopened.storage;
    EXPECT_TRUE(db.Recovered().empty()) << "a failed commit must not leave a file that looks damaged";
    EXPECT_EQ(db.Prefs().GetInt("PlayerFates", -1), 160);
    EXPECT_EQ(db.Prefs().GetString("last5star"), "lost");
    EXPECT_FALSE(db.Prefs().HasKey("didReview"));
    EXPECT_EQ(db.General().GetCollection("MyCharacterInfo").FindById(5)->at("CopiesOwned"), 2);
    EXPECT_EQ(db.General().GetCollection("MyCharacterInfo").Count(), 11);
    EXPECT_EQ(db.Persistent().GetCollection("UnlockedBanners").Count(), c.spansFiles ? 1 : 0);
    for (const auto& l : lines) EXPECT_EQ(l.find("Test0Password1With2Digits34"), std::string::npos);
}

// A frame that could not read what it went by (a character's stored copies)
// may have saved the wrong thing: it is not committed either.
TEST(FailedReadTest, AFrameWhoseReadFailedIsRolledBack) {
    glimmer_test::TempDir dir;
    auto previousSink = engine::Log::SetSink([](std::string_view) {});
    {
        auto opened = Storage::Open(Settings(dir));
        ASSERT_TRUE(opened.storage) << opened.error;
        opened.storage->Prefs().SetInt("PlayerFates", 180);
        auto chars = opened.storage->General().GetCollection("MyCharacterInfo");
        for (int id = 0; id < 40; ++id) chars.Upsert({{"_id", id}, {"CopiesOwned", 1}, {"pad", std::string(400, 'x')}});
        ASSERT_TRUE(opened.storage->CommitFrame());
    }
    {
        glimmer_test::FaultVfs vfs;
        auto opened = Storage::Open(Settings(dir));
        ASSERT_TRUE(opened.storage) << opened.error;
        Storage& db = *opened.storage;
        // The documents' pages have not been read on this connection yet.
        vfs.Arm({Op::Read, "314", 0, false, SQLITE_IOERR_READ});
        db.Prefs().SetInt("PlayerFates", 170);
        auto chars = db.General().GetCollection("MyCharacterInfo");
        EXPECT_FALSE(chars.FindById(39).has_value());
        ASSERT_GT(vfs.Failures(), 0);
        // What the frame writes next does not touch the unread page.
        db.Prefs().SetInt("PlayerTotalPull", 10);
        EXPECT_FALSE(db.CommitFrame());
        EXPECT_FALSE(db.Prefs().HasKey("PlayerTotalPull"));
        EXPECT_EQ(db.Prefs().GetInt("PlayerFates", -1), 180);
        vfs.Clear();
    }
    engine::Log::SetSink(previousSink);
    auto reopened = Storage::Open(Settings(dir));
    ASSERT_TRUE(reopened.storage) << reopened.error;
    EXPECT_TRUE(reopened.storage->Recovered().empty());
    EXPECT_EQ(reopened.storage->Prefs().GetInt("PlayerFates", -1), 180);
    EXPECT_FALSE(reopened.storage->Prefs().HasKey("PlayerTotalPull"));
    EXPECT_EQ(reopened.storage->General().GetCollection("MyCharacterInfo").Count(), 40);
}

// The frame's pages go into the log at the commit, then the log is synced;
// "skip" moves the fault from the first page to the middle of the commit.
// In a frame that writes both files, "314" commits first: a fault there
// rolls back both halves.
INSTANTIATE_TEST_SUITE_P(
    Faults, FailedCommitTest,
    ::testing::Values(
        FailedFrame{"FirstLogWrite", false, {Op::Write, "314-wal", 0, false, SQLITE_IOERR_WRITE}},
        FailedFrame{"LogWriteMidCommitOnce", false, {Op::Write, "314-wal", 3, true, SQLITE_IOERR_WRITE}},
        FailedFrame{"DiskFullMidCommit", false, {Op::Write, "314-wal", 3, false, SQLITE_FULL}},
        FailedFrame{"LogSync", false, {Op::Sync, "314-wal", 0, false, SQLITE_IOERR_FSYNC}},
        FailedFrame{"LogSyncOnce", false, {Op::Sync, "314-wal", 0, true, SQLITE_IOERR_FSYNC}},
        FailedFrame{"FirstFileLogWriteOfTwo", true, {Op::Write, "314-wal", 1, false, SQLITE_IOERR_WRITE}},
        FailedFrame{"FirstFileLogSyncOfTwo", true, {Op::Sync, "314-wal", 0, false, SQLITE_IOERR_FSYNC}},
        FailedFrame{"DiskFullInFirstFileOfTwo", true, {Op::Write, "314-wal", 0, false, SQLITE_FULL}}),
    [](const ::testing::TestParamInfo<FailedFrame>& p) { return std::string(p.param.name); });

// "314" has taken its half of a two-file frame, with the copy of the other
// half, and "123" refuses its own: the frame is made whole from the copy,
// at once when "123" takes the next write, else as soon as it takes writes
// again, and at the latest at the next start. Nothing new is saved before.
struct RefusedHalf {
    const char* name;
    Fault fault;
    bool wholeAtOnce;  // the fault lets the copy through right after
    bool reopenBeforeRecovery;  // the game closes while the disk still fails
};

void PrintTo(const RefusedHalf& r, std::ostream* os) { *os << r.name; }

class RefusedHalfTest : public ::testing::TestWithParam<RefusedHalf> {};

TEST_P(RefusedHalfTest, TheFrameIsCompletedFromTheCopyAndNothingIsSavedBefore) {
    const RefusedHalf& c = GetParam();
    glimmer_test::TempDir dir;
    auto previousSink = engine::Log::SetSink([](std::string_view) {});
    {
        glimmer_test::FaultVfs vfs;
        auto opened = Storage::Open(Settings(dir));
        ASSERT_TRUE(opened.storage) << opened.error;
        Storage& db = *opened.storage;
        db.Prefs().SetInt("PlayerFates", 180);
        db.Persistent().GetCollection("UnlockedBanners").Upsert({{"_id", 700.0}, {"unlocked", true}});
        db.Persistent().GetCollection("UnlockedBanners").EnsureIndex("unlocked", false);
        ASSERT_TRUE(db.CommitFrame());
        db.Prefs().SetInt("PlayerFates", 175);
        ASSERT_TRUE(db.CommitFrame());

        vfs.Arm(c.fault);
        WriteFrame(db, 170, true);
        db.Persistent().GetCollection("UnlockedBanners").Delete(700.0);
        db.Persistent().GetCollection("BredSlots").Upsert({{"_id", 1}, {"name", "Pip"}});
        const bool first = db.CommitFrame();
        EXPECT_GT(vfs.Failures(), 0) << "the fault never happened: the case tests nothing";
        EXPECT_EQ(first, c.wholeAtOnce);
        EXPECT_EQ(db.Prefs().GetInt("PlayerFates", -1), 170) << "314 took its half";
        if (!c.wholeAtOnce) {
            EXPECT_TRUE(db.SavingFails());
            EXPECT_EQ(db.Persistent().GetCollection("UnlockedBanners").Count(), 1);
            // A later frame must not be saved on top of the half-saved one.
            db.Prefs().SetInt("PlayerFates", 160);
            EXPECT_FALSE(db.CommitFrame());
            EXPECT_EQ(db.Prefs().GetInt("PlayerFates", -1), 170);
        }
        // Otherwise the disk still fails as the game closes.
        if (!c.reopenBeforeRecovery) {
            vfs.Clear();
            if (!c.wholeAtOnce) {
                EXPECT_TRUE(db.RetrySaving());
            }
            EXPECT_FALSE(db.SavingFails());
            EXPECT_TRUE(db.Persistent().GetCollection("UnlockedBanners").FindById(711.0).has_value());
            EXPECT_FALSE(db.Persistent().GetCollection("UnlockedBanners").FindById(700.0).has_value());
        }
    }
    engine::Log::SetSink(previousSink);

    auto reopened = Storage::Open(Settings(dir));
    ASSERT_TRUE(reopened.storage) << reopened.error;
    Storage& db = *reopened.storage;
    EXPECT_TRUE(db.Recovered().empty());
    EXPECT_EQ(db.Prefs().GetInt("PlayerFates", -1), 170);
    auto unlocked = db.Persistent().GetCollection("UnlockedBanners");
    EXPECT_TRUE(unlocked.FindById(711.0).has_value());
    EXPECT_FALSE(unlocked.FindById(700.0).has_value());
    ASSERT_TRUE(db.Persistent().GetCollection("BredSlots").FindById(1).has_value());
    EXPECT_EQ(db.Persistent().GetCollection("BredSlots").FindById(1)->at("name"), "Pip");
    EXPECT_EQ(db.General().GetCollection("MyCharacterInfo").Count(), 11);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RefusedHalfTest,
    ::testing::Values(RefusedHalf{"SyncOnce", {Op::Sync, "123-wal", 0, true, SQLITE_IOERR_FSYNC}, true, false},
                      RefusedHalf{"WriteOnce", {Op::Write, "123-wal", 0, true, SQLITE_IOERR_WRITE}, true, false},
                      RefusedHalf{"DiskFull", {Op::Write, "123-wal", 0, false, SQLITE_FULL}, false, false},
                      RefusedHalf{"SyncUntilTheNextStart", {Op::Sync, "123-wal", 0, false, SQLITE_IOERR_FSYNC}, false, true}),
    [](const ::testing::TestParamInfo<RefusedHalf>& p) { return std::string(p.param.name); });

}  // namespace
