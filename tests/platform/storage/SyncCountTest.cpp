// What a commit costs the disk, counted through the file layer: a frame that
// writes one file syncs that file's log once, a frame that writes both syncs
// each log once, "314" first; and copying the logs back into their files
// (and starting them over) never adds a sync to a frame.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/FaultVfs.h"
#include "tests/platform/storage/TempDir.h"

using platform::storage::Storage;
using platform::storage::StorageSettings;

namespace {

StorageSettings Settings(const glimmer_test::TempDir& dir, int checkpointPages = 1000) {
    StorageSettings s;
    s.dataDir = dir.str();
    s.password = "Test0Password1With2Digits34";
    s.kdfIterations = 1000;
    s.checkpointPages = checkpointPages;
    return s;
}

// A wish's worth of saves into "314": counters and ten characters.
void WishInto314(Storage& db, int n) {
    for (int i = 0; i < 10; ++i) db.Prefs().SetInt("counter" + std::to_string(i), n);
    auto chars = db.General().GetCollection("MyCharacterInfo");
    for (int id = 0; id < 10; ++id) chars.Upsert({{"_id", (n * 10 + id) % 60}, {"CopiesOwned", n}, {"pad", std::string(300, 'x')}});
}

struct Frame {
    const char* name;
    bool general;
    bool persistent;
    std::vector<std::string> syncs;  // on the frame's thread, in order
};

void PrintTo(const Frame& f, std::ostream* os) { *os << f.name; }

class SyncCountTest : public ::testing::TestWithParam<Frame> {};

TEST_P(SyncCountTest, EachFileAFrameWritesIsSyncedOnce) {
    const Frame& f = GetParam();
    glimmer_test::TempDir dir;
    auto previousSink = engine::Log::SetSink([](std::string_view) {});
    {
        glimmer_test::FaultVfs vfs;
        auto opened = Storage::Open(Settings(dir));
        ASSERT_TRUE(opened.storage) << opened.error;
        Storage& db = *opened.storage;
        // Both files hold something already, as in any game after its start.
        WishInto314(db, 0);
        db.Persistent().GetCollection("UnlockedBanners").Upsert({{"_id", 1.0}, {"unlocked", true}});
        ASSERT_TRUE(db.CommitFrame());
        for (int n = 1; n <= 5; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            vfs.ResetSyncs();
            if (f.general) WishInto314(db, n);
            if (f.persistent) {
                db.Persistent().GetCollection("UnlockedBanners").Upsert({{"_id", 1.0 + n}, {"unlocked", true}});
                db.Persistent().GetCollection("UnlockedBanners").Delete(1.0 + n - 1);
            }
            ASSERT_TRUE(db.CommitFrame());
            EXPECT_EQ(vfs.Synced(), f.syncs);
        }
        // A frame that saves nothing costs nothing.
        vfs.ResetSyncs();
        EXPECT_TRUE(db.CommitFrame());
        EXPECT_TRUE(vfs.Synced().empty());
    }
    engine::Log::SetSink(previousSink);
    auto reopened = Storage::Open(Settings(dir));
    ASSERT_TRUE(reopened.storage) << reopened.error;
    if (f.general) {
        EXPECT_EQ(reopened.storage->Prefs().GetInt("counter3", -1), 5);
    }
    auto unlocked = reopened.storage->Persistent().GetCollection("UnlockedBanners");
    EXPECT_EQ(unlocked.Count(), 1);
    EXPECT_TRUE(unlocked.FindById(f.persistent ? 6.0 : 1.0).has_value());
}

INSTANTIATE_TEST_SUITE_P(Frames, SyncCountTest,
                         ::testing::Values(Frame{"Wish", true, false, {"314-wal"}},
                                           Frame{"PersistentOnly", false, true, {"123-wal"}},
                                           Frame{"BothFiles", true, true, {"314-wal", "123-wal"}}),
                         [](const ::testing::TestParamInfo<Frame>& p) { return std::string(p.param.name); });

// With a small log, the worker copies it back and starts it over again and
// again; every frame still syncs once, the log stays small, and nothing is
// lost.
TEST(CheckpointTest, LogsAreCopiedBackAndStartedOverOffTheFramesThread) {
    constexpr int kPages = 16;
    glimmer_test::TempDir dir;
    auto previousSink = engine::Log::SetSink([](std::string_view) {});
    {
        glimmer_test::FaultVfs vfs;
        auto opened = Storage::Open(Settings(dir, kPages));
        ASSERT_TRUE(opened.storage) << opened.error;
        Storage& db = *opened.storage;
        WishInto314(db, 0);
        ASSERT_TRUE(db.CommitFrame());
        ASSERT_TRUE(db.WaitForCheckpoints(std::chrono::seconds(30)));
        vfs.ResetSyncs();
        std::uintmax_t largestLog = 0;
        for (int n = 1; n <= 60; ++n) {
            SCOPED_TRACE("frame " + std::to_string(n));
            const int before = static_cast<int>(vfs.Synced().size());
            WishInto314(db, n);
            ASSERT_TRUE(db.CommitFrame());
            EXPECT_EQ(static_cast<int>(vfs.Synced().size()) - before, 1);
            // Whatever the commit asked of the worker is done before the
            // next frame, so each frame meets the log in a known state.
            ASSERT_TRUE(db.WaitForCheckpoints(std::chrono::seconds(30)));
            largestLog = std::max(largestLog, std::filesystem::file_size(dir.path() / "314-wal"));
        }
        // Each copy syncs the log and the file, and each fresh log's first
        // write its header and itself: all of it on the worker.
        EXPECT_GE(vfs.SyncsElsewhere(), 4 * 3) << "the log was never copied back";
        // Pages of about four frames at most, never the whole session's.
        EXPECT_LT(largestLog, std::uintmax_t{4 * kPages * 4200});
    }
    engine::Log::SetSink(previousSink);
    auto reopened = Storage::Open(Settings(dir));
    ASSERT_TRUE(reopened.storage) << reopened.error;
    EXPECT_EQ(reopened.storage->Prefs().GetInt("counter9", -1), 60);
    EXPECT_EQ(reopened.storage->General().GetCollection("MyCharacterInfo").FindById(59)->at("CopiesOwned"), 59);  // last written by frame 59
}

}  // namespace
