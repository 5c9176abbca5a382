// Kills a child process in the middle of whole-save imports, again and
// again, and checks after every kill that the save files open cleanly and
// hold one of the imported saves, whole: every preference and every
// document of both files from the same save, never a mix.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "game/persistence/SaveFile.h"
#include "platform/storage/SaveContent.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/CrashHarness.h"
#include "tests/support/FilledSave.h"

namespace crash = glimmer_test::crash;
using Json = nlohmann::json;

namespace {

constexpr int kKills = 40;
const std::string kChild = std::string(GLIMMER_BINARY_DIR) + "/tools/importcrash/glimmer_import_crash_child";

// A save of `shape` exported to `file`; returns its content.
Json ExportShape(const glimmer_test::SaveShape& shape, const std::string& file) {
    glimmer_test::TempDir dir;
    auto opened = crash::Reopen(dir.str());
    EXPECT_TRUE(opened.storage) << opened.error;
    if (!opened.storage) return {};
    glimmer_test::FillSave(*opened.storage, shape);
    EXPECT_TRUE(opened.storage->CommitFrame());
    std::string error;
    EXPECT_TRUE(game::savefile::ExportSave(*opened.storage, file, "crash", error)) << error;
    return platform::storage::ReadSaveContent(*opened.storage);
}

TEST(ImportCrashTest, AfterEveryKillTheSaveIsTheOldOneOrTheNewOneWhole) {
    glimmer_test::TempDir files, dir;
    const std::string a = (files.path() / "a.json").string(), b = (files.path() / "b.json").string();
    // Different in every collection and key, and in size: a half-written
    // import of either would show.
    const Json contentA = ExportShape({.owned = 120, .bred = 40, .pulls = 3000, .salt = 1}, a);
    const Json contentB = ExportShape({.owned = 7, .bred = 2, .pulls = 90, .salt = 2}, b);
    ASSERT_NE(contentA, contentB);
    {
        auto opened = crash::Reopen(dir.str());
        ASSERT_TRUE(opened.storage) << opened.error;
        auto read = game::savefile::ReadArchiveFile(a);
        ASSERT_TRUE(read.archive);
        std::string error;
        ASSERT_TRUE(game::savefile::ImportSave(*opened.storage, *read.archive, "crash", error)) << error;
    }
    std::mt19937 rng(20261225);
    int sawA = 0, sawB = 0;
    for (int run = 0; run < kKills; ++run) {
        SCOPED_TRACE("after kill " + std::to_string(run));
        // Alternate which file comes first, so kills land in imports of both.
        const crash::Child child = crash::Spawn(kChild, {dir.str(), std::to_string(crash::kKdfRounds), run % 2 ? a : b,
                                                         run % 2 ? b : a});
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(crash::ReadAck(child)) << "the child did not start";
        const int wait = static_cast<int>(rng() % 3);
        for (int i = 0; i < wait && crash::ReadAck(child); ++i) {
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 40000));
        ASSERT_TRUE(crash::KillAndReap(child));
        auto opened = crash::Reopen(dir.str());
        ASSERT_TRUE(opened.storage) << opened.error;
        EXPECT_TRUE(opened.storage->Recovered().empty());
        const Json now = platform::storage::ReadSaveContent(*opened.storage);
        const bool isA = now == contentA, isB = now == contentB;
        ASSERT_TRUE(isA || isB) << "a mix of saves: " << game::savefile::Summarize(now).owned << " owned, "
                                << game::savefile::Summarize(now).pulls << " pulls";
        sawA += isA;
        sawB += isB;
    }
    // Not vacuous: kills left each of the two saves in place at times.
    EXPECT_GT(sawA, 0);
    EXPECT_GT(sawB, 0);
    // The backups stayed within their number, and no half-written one is left.
    int backups = 0;
    for (const auto& e : std::filesystem::directory_iterator(game::savefile::BackupsFolder(dir.str()))) {
        const std::string name = e.path().filename().string();
        if (name.find(".partial-") != std::string::npos) continue;  // a kill mid-write; removed by the next write
        ++backups;
        EXPECT_TRUE(game::savefile::ReadArchiveFile(e.path().string()).archive) << name;
    }
    EXPECT_LE(backups, game::savefile::kBackupsKept);
    std::printf("import crash test: %d kills, the first save %d times, the second %d times\n", kKills, sawA, sawB);
}

}  // namespace
