// Kills a child process in the middle of game-shaped bursts of saves, again
// and again, and checks after every kill that the files open cleanly and
// every burst is wholly there or wholly absent.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <thread>

#include "game/persistence/PrefKeys.h"
#include "game/persistence/StoredDocuments.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/EarlierLayout.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/CrashHarness.h"

namespace K = game::PrefKeys;
namespace crash = glimmer_test::crash;
using Json = nlohmann::json;

namespace {

constexpr int kKillsPerFolder = 40;  // fresh files now and then keep the history documents small

const std::string kChild = std::string(GLIMMER_BINARY_DIR) + "/tools/storagecrash/glimmer_storage_crash_child";

// Frames the files agree on; fails the test on any broken invariant.
int CheckInvariants(const std::string& dir, int run) {
    SCOPED_TRACE("after kill " + std::to_string(run));
    auto opened = crash::Reopen(dir);
    EXPECT_TRUE(opened.storage) << opened.error;
    if (!opened.storage) return -1;
    auto& st = *opened.storage;
    EXPECT_TRUE(st.Recovered().empty()) << "a crash must never look like a damaged file";
    auto& prefs = st.Prefs();
    // The two save files with their logs and the logs' index files, and the
    // folder's lock file, nothing else: the preferences live in "314". A
    // "123" that was empty when the child opened it commits its first frame
    // through a journal (and a super-journal beside "314"), then keeps a log.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        const bool file = name == "314" || name == "123";
        const bool companion = (name.rfind("314-", 0) == 0 || name.rfind("123-", 0) == 0) &&
                               (name.ends_with("-wal") || name.ends_with("-shm") || name.ends_with("-journal"));
        EXPECT_TRUE(file || companion || name == "game.lock" || name.rfind("314-mj", 0) == 0) << name;
    }

    // Every frame stamps "314", a frame that writes "123" that file too.
    const int frames = crash::CheckFrameStamps(st);

    // Ten-pulls: counters, history and copies move together.
    const int pulls = K::PlayerTotalPull.Get(prefs);
    EXPECT_EQ(pulls % 10, 0);
    EXPECT_EQ(K::BannerTotalPull(K::kLimited).Get(prefs), pulls);
    EXPECT_EQ(K::Pity5(K::kLimited).Get(prefs), pulls % 90);
    EXPECT_EQ(K::Pity4(K::kLimited).Get(prefs), pulls % 10);
    std::map<int, int> drawn;
    if (auto h = st.General().GetCollection("MyBannerHistory").FindById("limited")) {
        for (int id : game::docs::ToHistory(*h).PulledItems.value_or(std::vector<int>{})) ++drawn[id];
    }
    std::map<int, int> copies;
    for (const auto& doc : st.General().GetCollection("MyCharacterInfo").FindAll()) {
        const auto ch = game::docs::ToCharacter(doc);
        copies[ch.CharID] = ch.CopiesOwned;
        EXPECT_NE(ch.JoinTimestamp, 0);
    }
    EXPECT_EQ(copies, drawn);
    if (auto g = st.General().GetCollection("MyBannerHistory").FindById("general")) {
        for (int id : game::docs::ToHistory(*g).NewItems.value_or(std::vector<int>{})) EXPECT_TRUE(copies.count(id));
    }

    // Unlocks come with their bonus; claims with theirs.
    auto unlockedDocs = st.Persistent().GetCollection("UnlockedBanners").FindAll();
    const int unlocks = static_cast<int>(unlockedDocs.size());
    for (int i = 0; i < unlocks; ++i) EXPECT_EQ(unlockedDocs[static_cast<std::size_t>(i)]["_id"].get<double>(), 100 + i);
    const int claims = prefs.GetInt("crashClaims", 0);
    EXPECT_EQ(K::PlayerFates.Get(prefs), 180 - pulls + 20 * unlocks + 100 * claims);
    return frames;
}

struct Disk {
    const char* name;
    int kills;
    int syncDelayUs;  // every sync of the child's files takes this long first
    unsigned seed;
};

void PrintTo(const Disk& d, std::ostream* os) { *os << d.name; }

class StorageCrashTest : public ::testing::TestWithParam<Disk> {};

TEST_P(StorageCrashTest, EveryBurstIsWhollyThereOrWhollyAbsentAfterSigkill) {
    const int kKills = GetParam().kills;
    std::mt19937 rng(GetParam().seed);
    std::unique_ptr<glimmer_test::TempDir> dir;
    int framesInFolder = 0;
    long long framesTotal = 0;
    int killedMidRun = 0;
    for (int run = 0; run < kKills; ++run) {
        if (run % kKillsPerFolder == 0) {
            framesTotal += framesInFolder;
            framesInFolder = 0;
            dir = std::make_unique<glimmer_test::TempDir>();
        }
        std::vector<std::string> args{dir->str(), std::to_string(crash::kKdfRounds), std::to_string(rng())};
        if (GetParam().syncDelayUs > 0) args.push_back(std::to_string(GetParam().syncDelayUs));
        const crash::Child child = crash::Spawn(kChild, args);
        ASSERT_GT(child.pid, 0);
        // Mostly kill in the middle of the bursts, after zero or one frame
        // the child reported committed; now and then during the open.
        int acknowledged = 0;
        if (rng() % 8 != 0) {
            if (crash::ReadAck(child)) ++killedMidRun;
            const int wait = static_cast<int>(rng() % 2);
            while (acknowledged < wait && crash::ReadAck(child)) ++acknowledged;
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 20000));
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
        }
        ASSERT_TRUE(crash::KillAndReap(child));
        const int frames = CheckInvariants(dir->str(), run);
        ASSERT_GE(frames, framesInFolder + acknowledged) << "frames reported committed went missing";
        framesInFolder = frames;
        if (HasFailure()) return;
    }
    framesTotal += framesInFolder;
    // Not vacuous: the children really got work committed between kills.
    EXPECT_GT(killedMidRun, kKills / 2);
    EXPECT_GT(framesTotal, kKills / 4);  // a frame is waited for in about every other kill
    std::printf("storage crash test (%s): %d kills, %lld frames committed\n", GetParam().name, kKills, framesTotal);
}

// On a slow disk the moments between a frame's two commits, and the
// checkpoints, last long enough for many kills to land in them.
INSTANTIATE_TEST_SUITE_P(Disks, StorageCrashTest,
                         ::testing::Values(Disk{"Fast", 200, 0, 20261222}, Disk{"SlowSyncs", 60, 3000, 20261225}),
                         [](const ::testing::TestParamInfo<Disk>& p) { return std::string(p.param.name); });

std::string Bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The earlier preference file, wherever it is now: at its own name, or set
// aside after the import. Exactly one copy, unchanged.
void ExpectEarlierFileKept(const std::string& dir, const std::string& bytes, bool imported) {
    std::vector<std::string> copies;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if ((name == "prefs" || name.rfind("prefs.imported-", 0) == 0) && name.find("journal") == std::string::npos) {
            copies.push_back(name);
            EXPECT_EQ(Bytes(e.path()), bytes) << name;
        }
    }
    ASSERT_EQ(copies.size(), 1u);
    if (imported) {
        EXPECT_NE(copies[0], "prefs");
    }
}

TEST(StorageImportCrashTest, AKillDuringTheImportOfAnEarlierPreferenceFileLosesNothing) {
    constexpr int kRuns = 40;
    std::mt19937 rng(20261223);
    auto earlierLayout = [](const glimmer_test::TempDir& dir) {
        glimmer_test::WriteEarlierLayout(dir.str(), crash::kPassword, crash::kKdfRounds,
                                         "('PlayerPrimos',1,12345),('last5star',3,'lost')");
        return Bytes(dir.path() / "prefs");
    };
    // How long the child takes to open the files, import included: the
    // kills are spread over that time.
    std::chrono::microseconds openTime{};
    {
        glimmer_test::TempDir dir;
        earlierLayout(dir);
        ASSERT_FALSE(HasFailure());
        const auto start = std::chrono::steady_clock::now();
        const crash::Child child = crash::Spawn(kChild, {dir.str(), std::to_string(crash::kKdfRounds), "1"});
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(crash::ReadAck(child));
        openTime = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
        ASSERT_TRUE(crash::KillAndReap(child));
    }
    int importedBeforeTheKill = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        glimmer_test::TempDir dir;
        const std::string earlierBytes = earlierLayout(dir);
        ASSERT_FALSE(HasFailure());
        const crash::Child child = crash::Spawn(kChild, {dir.str(), std::to_string(crash::kKdfRounds), std::to_string(rng())});
        ASSERT_GT(child.pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % (openTime.count() * 3 / 2 + 1)));
        ASSERT_TRUE(crash::KillAndReap(child));
        if (!std::filesystem::exists(dir.path() / "prefs")) ++importedBeforeTheKill;
        ExpectEarlierFileKept(dir.str(), earlierBytes, false);

        auto opened = crash::Reopen(dir.str());
        ASSERT_TRUE(opened.storage) << opened.error;
        EXPECT_TRUE(opened.storage->Recovered().empty());
        EXPECT_EQ(opened.storage->Prefs().GetInt("PlayerPrimos", 28800), 12345);
        EXPECT_EQ(opened.storage->Prefs().GetString("last5star"), "lost");
        EXPECT_TRUE(opened.storage->General().GetCollection("MyCharacterInfo").FindById(5).has_value());
        EXPECT_TRUE(opened.storage->Persistent().GetCollection("UidSave").FindById("700000001").has_value());
        ExpectEarlierFileKept(dir.str(), earlierBytes, true);
        if (HasFailure()) return;
    }
    std::printf("import crash test: %d of %d kills came after the import\n", importedBeforeTheKill, kRuns);
    // Not vacuous: some kills came after the import, some before it.
    EXPECT_GT(importedBeforeTheKill, 0);
    EXPECT_LT(importedBeforeTheKill, kRuns);
}

}  // namespace
