// Kills a child process that plays the real main screen (wishes,
// conversions, unlocks, resets, one a frame) at random moments, and checks
// after every kill that the save files open cleanly and agree with each
// other: no fates spent without their wish, no wish without its copies,
// history and starglitter, no unlock without its bonus. A second run kills
// children that fight battles and checks that every stored drop and every
// stored experience point is there exactly once.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <thread>

#include "game/persistence/PrefKeys.h"
#include "game/persistence/StoredDocuments.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/wish/PullEngine.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/CrashHarness.h"

namespace K = game::PrefKeys;
namespace crash = glimmer_test::crash;

namespace {

constexpr int kKills = 60;
constexpr int kKillsPerFolder = 20;

const std::string kChild = std::string(GLIMMER_BINARY_DIR) + "/tools/mainscreencrash/glimmer_mainscreen_crash_child";
const std::string kAssets = std::string(GLIMMER_SOURCE_DIR) + "/assets";

struct Totals {
    int frames = 0;
    int pulls = 0;
    int unlocks = 0;
};

Totals CheckInvariants(const std::string& dir, int run, const std::map<int, game::CharacterPtr>& catalogue) {
    SCOPED_TRACE("after kill " + std::to_string(run));
    auto opened = crash::Reopen(dir);
    EXPECT_TRUE(opened.storage) << opened.error;
    if (!opened.storage) return {-1, 0, 0};
    auto& st = *opened.storage;
    EXPECT_TRUE(st.Recovered().empty());
    auto& prefs = st.Prefs();

    Totals t;
    t.frames = crash::CheckFrameStamps(st);

    // Wishes: fates, counters, history, copies and starglitter together.
    t.pulls = K::PlayerTotalPull.Get(prefs);
    EXPECT_EQ(t.pulls % 10, 0);
    EXPECT_EQ(K::BannerTotalPull(K::kLimited).Get(prefs), t.pulls);
    std::map<int, int> drawn;
    int historyLength = 0;
    if (auto h = st.General().GetCollection("MyBannerHistory").FindById("limited")) {
        for (int id : game::docs::ToHistory(*h).PulledItems.value_or(std::vector<int>{})) {
            ++drawn[id];
            ++historyLength;
        }
    }
    EXPECT_EQ(historyLength, t.pulls);
    std::map<int, int> copies;
    std::int64_t glitter = 0;
    for (const auto& doc : st.General().GetCollection("MyCharacterInfo").FindAll()) {
        const auto saved = game::docs::ToCharacter(doc);
        copies[saved.CharID] = saved.CopiesOwned;
        EXPECT_NE(saved.JoinTimestamp, 0);
        auto it = catalogue.find(saved.CharID);
        if (it == catalogue.end()) {
            ADD_FAILURE() << "stored id " << saved.CharID << " is not in the catalogue";
            continue;
        }
        for (int c = 1; c <= saved.CopiesOwned; ++c) glitter += game::PullEngine::Refund(*it->second, c);
    }
    EXPECT_EQ(copies, drawn);
    EXPECT_EQ(K::PlayerStarglitter.Get(prefs), glitter);

    // Fates: 180 to start, plus what was bought at 160 primogems each, plus 20
    // per unlock of this game, minus one per pull.
    const int primos = K::PlayerPrimos.Get(prefs);
    EXPECT_GE(primos, 0);
    EXPECT_EQ((28800 - primos) % 160, 0) << primos;
    const int bought = (28800 - primos) / 160;
    t.unlocks = st.Persistent().GetCollection("UnlockedBanners").Count();
    const int unlocksThisGame = t.unlocks - prefs.GetInt("crashUnlockBase", 0);
    EXPECT_GE(unlocksThisGame, 0);
    EXPECT_EQ(K::PlayerFates.Get(prefs), 180 + bought + 20 * unlocksThisGame - t.pulls);
    EXPECT_GE(K::PlayerFates.Get(prefs), 0);
    return t;
}

TEST(MainScreenCrashTest, EveryPlayerActionIsWhollyThereOrWhollyAbsentAfterSigkill) {
    auto loaded = game::LoadCatalogue(game::CatalogueFolderUnder(kAssets));
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    const auto catalogue = game::BuildCharRef(loaded.catalogue->WepData, loaded.catalogue->CharData,
                                              loaded.catalogue->MCData, loaded.catalogue->CharAloy);
    std::mt19937 rng(20261223);
    std::unique_ptr<glimmer_test::TempDir> dir;
    int framesInFolder = 0;
    long long frames = 0, pulls = 0, unlocks = 0;
    for (int run = 0; run < kKills; ++run) {
        if (run % kKillsPerFolder == 0) {
            framesInFolder = 0;
            dir = std::make_unique<glimmer_test::TempDir>();
        }
        const crash::Child child = crash::Spawn(kChild, {dir->str(), kAssets, std::to_string(rng())});
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(crash::ReadAck(child)) << "the child did not start";
        // Let it play zero to five frames that are known committed, then a
        // little more, then kill it wherever it is.
        int acknowledged = 0;
        const int wait = static_cast<int>(rng() % 6);
        while (acknowledged < wait && crash::ReadAck(child)) ++acknowledged;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 15000));
        ASSERT_TRUE(crash::KillAndReap(child));
        const Totals t = CheckInvariants(dir->str(), run, catalogue);
        ASSERT_GE(t.frames, framesInFolder + acknowledged) << "frames reported committed went missing";
        frames += t.frames - framesInFolder;
        framesInFolder = t.frames;
        pulls = std::max<long long>(pulls, t.pulls);
        unlocks = std::max<long long>(unlocks, t.unlocks);
        if (HasFailure()) return;
    }
    // Not vacuous: the children really played between the kills.
    EXPECT_GT(frames, kKills);
    EXPECT_GT(pulls, 0);
    EXPECT_GT(unlocks, 0);
    std::printf("main screen crash test: %d kills, %lld frames committed, up to %lld pulls and %lld unlocks in one folder\n",
                kKills, frames, pulls, unlocks);
}

// Battle children: primogems are the starting balance plus the drops of the
// ledger; the starter (active) has 3 experience per paid defeat, the gift
// character (the other member) 1.
struct BattleTotals {
    int frames = 0;
    int defeats = 0;
    int drops = 0;
};

BattleTotals CheckBattle(const std::string& dir, int run) {
    SCOPED_TRACE("after battle kill " + std::to_string(run));
    auto opened = crash::Reopen(dir);
    EXPECT_TRUE(opened.storage) << opened.error;
    if (!opened.storage) return {-1, 0, 0};
    auto& st = *opened.storage;
    auto& prefs = st.Prefs();
    BattleTotals t;
    t.frames = crash::CheckFrameStamps(st);
    t.defeats = prefs.GetInt("crashDefeats", 0);
    t.drops = prefs.GetInt("crashDrops", 0);
    EXPECT_EQ(K::PlayerPrimos.Get(prefs), 28800 + t.drops);
    std::map<int, std::int64_t> exp;
    for (const auto& doc : st.General().GetCollection("MyCharacterInfo").FindAll()) {
        const auto saved = game::docs::ToCharacter(doc);
        exp[saved.CharID] = saved.Exp;
    }
    EXPECT_EQ(exp[2000], 3 * t.defeats);
    EXPECT_EQ(exp[1], t.defeats);
    // A defeat pays its drop before its experience: at most the one under
    // way when the child died has the first without the second.
    EXPECT_GE(t.drops, 5 * t.defeats);
    return t;
}

TEST(MainScreenCrashTest, NoBattleDropOrExperienceIsLostOrDoubledBySigkill) {
    constexpr int kBattleKills = 16;
    constexpr int kBattleKillsPerFolder = 8;
    std::mt19937 rng(20261225);
    std::unique_ptr<glimmer_test::TempDir> dir;
    int framesInFolder = 0;
    int defeats = 0, drops = 0;
    for (int run = 0; run < kBattleKills; ++run) {
        if (run % kBattleKillsPerFolder == 0) {
            framesInFolder = 0;
            dir = std::make_unique<glimmer_test::TempDir>();
        }
        const crash::Child child = crash::Spawn(kChild, {dir->str(), kAssets, std::to_string(rng()), "battle"});
        ASSERT_GT(child.pid, 0);
        ASSERT_TRUE(crash::ReadAck(child)) << "the child did not start";
        // Long enough for defeats to finish between kills, anywhere in one.
        int acknowledged = 0;
        const int wait = 10 + static_cast<int>(rng() % 30);
        while (acknowledged < wait && crash::ReadAck(child)) ++acknowledged;
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 15000));
        ASSERT_TRUE(crash::KillAndReap(child));
        const BattleTotals t = CheckBattle(dir->str(), run);
        ASSERT_GE(t.frames, framesInFolder + acknowledged) << "frames reported committed went missing";
        framesInFolder = t.frames;
        defeats = std::max(defeats, t.defeats);
        drops = std::max(drops, t.drops);
        if (HasFailure()) return;
    }
    // Not vacuous: defeats were paid in full and drops were stored.
    EXPECT_GT(defeats, 0);
    EXPECT_GT(drops, 5 * defeats - 1);
    std::printf("battle crash test: %d kills, up to %d defeats and %d primogems of drops in one folder\n", kBattleKills,
                defeats, drops);
}

}  // namespace
