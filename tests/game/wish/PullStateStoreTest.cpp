// The pull counters in the preference store: every counter lands under its
// own key, with the banner type or banner number where the key carries one,
// and reads back as written.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/wish/PullStateStore.h"
#include "platform/storage/PrefStore.h"
#include "tests/game/persistence/PersistenceFixture.h"

namespace game {
namespace {

using pulls::BannerKind;
using pulls::Last4;
using pulls::Last5;
using pulls::PullState;

// Reaches the preferences through the store the base fixture provides, so these tests write to the
// same object that the store hands out.
class PullStateStoreTest : public glimmer_test::PersistenceTest {
protected:
    platform::storage::PrefStore& prefs() { return Store().Prefs(); }
};

// No two counters share a value, so a counter stored under another's key
// cannot read back as itself.
PullState EveryCounterSet(bool firstWords) {
    PullState s;
    s.pity5 = 71;
    s.pity4 = 7;
    s.pullsSince4StarChar = 13;
    s.pullsSince4StarWep = 14;
    // The two variants swap the words, so over both runs each outcome field is stored with both of
    // its words. Within one run last5star and last5starWep are opposites, which exposes a mix-up
    // of their keys.
    s.last5star = firstWords ? Last5::Lost : Last5::Win;
    s.last5starWep = firstWords ? Last5::Win : Last5::Lost;
    s.last4star = firstWords ? Last4::OffBanner : Last4::OnBanner;
    s.standardPullsSince5StarChar = 21;
    s.standardPullsSince5StarWep = 22;
    s.selectedWep = 2;
    s.fatePoints = 1;
    s.limitedTotal5stars = 31;
    s.limitedPlayerTotalPullWon = 2301;
    s.won5050s = 41;
    s.lost5050s = 42;
    return s;
}

TEST_F(PullStateStoreTest, EveryCounterIsStoredUnderItsKeyAndReadsBack) {
    for (const BannerKind kind : {BannerKind::Limited, BannerKind::Weapon, BannerKind::Standard}) {
        for (const bool firstWords : {true, false}) {
            const std::string b(BannerTypeName(kind));
            // Clears the previous round, as the size check below must count this round's keys
            // alone.
            prefs().DeleteAll();
            const PullState state = EveryCounterSet(firstWords);
            // The blank state stands for what was stored before. Every counter in `state` differs
            // from it, so every one counts as changed and must be written.
            WritePullState(prefs(), kind, 711.0f, PullState{}, state);

            // The first four keys start with the banner type's name, and the two course keys end
            // in the banner number, 711.0f written as "711". The rest are shared by all banner
            // types. Spelling counts, down to the small t in "limitedtotal5stars".
            const std::map<std::string, std::int32_t> counts = {
                {b + "Pity5", 71},
                {b + "Pity4", 7},
                {b + "pullsSince4StarChar", 13},
                {b + "pullsSince4StarWep", 14},
                {"standardPullsSince5StarChar", 21},
                {"standardPullsSince5StarWep", 22},
                {"selectedWep711", 2},
                {"selectedWepEpitomy711", 1},
                {"limitedtotal5stars", 31},
                {"limitedPlayerTotalPullWon", 2301},
                {"won5050s", 41},
                {"lost5050s", 42},
            };
            const std::map<std::string, std::string> words = {
                {"last5star", firstWords ? "lost" : "win"},
                {"last5starWep", firstWords ? "win" : "lost"},
                {"last4star", firstWords ? "offbanner" : "onbanner"},
            };
            // The fallbacks -1 and "absent" are not among the expected values, so a missing key
            // fails here instead of passing for a stored one.
            for (const auto& [key, value] : counts) EXPECT_EQ(prefs().GetInt(key, -1), value) << key;
            for (const auto& [key, value] : words) EXPECT_EQ(prefs().GetString(key, "absent"), value) << key;
            // 12 counts and 3 words make 15 keys; a stray or doubled key would raise the size.
            EXPECT_EQ(prefs().Size(), counts.size() + words.size()) << b << ": no key beyond these";

            EXPECT_EQ(ReadPullState(prefs(), kind, 711.0f), state) << b;
        }
    }
}

TEST_F(PullStateStoreTest, OnlyChangedCountersAreWrittenAndTheCourseBelongsToItsBanner) {
    const PullState state = EveryCounterSet(true);
    // Before and after are equal, so the write must leave the store empty.
    WritePullState(prefs(), BannerKind::Weapon, 711.0f, state, state);
    EXPECT_EQ(prefs().Size(), 0u) << "a counter nobody changed keeps its absent state";

    PullState next = state;
    // Going from 7 to 0 has to be stored as a real 0 and not by removing the key, which the -1
    // fallback below would reveal.
    next.pity4 = 0;
    WritePullState(prefs(), BannerKind::Weapon, 711.0f, state, next);
    EXPECT_EQ(prefs().Size(), 1u);
    EXPECT_EQ(prefs().GetInt("weaponPity4", -1), 0);

    // A newer banner starts its course afresh; the other banner types keep
    // their own pities.
    WritePullState(prefs(), BannerKind::Weapon, 711.0f, PullState{}, state);
    // The course keys carry 711, so a read for 720 finds none and gives 0. The pity key holds just
    // the banner type, so 71 carries over to the newer banner.
    const PullState newer = ReadPullState(prefs(), BannerKind::Weapon, 720.0f);
    EXPECT_EQ(newer.selectedWep, 0);
    EXPECT_EQ(newer.fatePoints, 0);
    EXPECT_EQ(newer.pity5, state.pity5);
    EXPECT_EQ(ReadPullState(prefs(), BannerKind::Limited, 711.0f).pity5, 0);
}

TEST_F(PullStateStoreTest, AnUnknownOutcomeWordReadsAsUnset) {
    // One word that is no known outcome and one that is stored but empty: neither may be taken for
    // a win or a loss.
    prefs().SetString("last5star", "maybe");
    prefs().SetString("last4star", "");
    const PullState s = ReadPullState(prefs(), BannerKind::Limited, 711.0f);
    EXPECT_EQ(s.last5star, Last5::Unset);
    EXPECT_EQ(s.last4star, Last4::Unset);
}

}  // namespace
}  // namespace game
