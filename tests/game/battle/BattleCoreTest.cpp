// The battle's rules on their own: damage figures, immunity, the gauge and
// its thresholds, drops, the boss rhythm and experience.

#include "game/battle/BattleCore.h"

#include <gtest/gtest.h>

namespace {

using game::EnemyType;
using game::eElementType;
using game::battle::BattleCore;
using game::battle::GaugeChange;
using game::battle::HitOutcome;

constexpr float kBoost = 0.0f;    // a draw under 0.5
constexpr float kPlain = 0.75f;   // a draw of 0.5 or more

// StartBattle leaves the enemy type alone, so it can be set first. The core comes back with the
// enemy's health at 1 and the gauge at 0.3, which the tests below use as their starting point.
BattleCore FreshAgainst(EnemyType enemy) {
    BattleCore core;
    core.currEnemyType = enemy;
    core.StartBattle();
    return core;
}

TEST(BattleCoreTest, ShownDamageFigures) {
    struct Case {
        const char* what;
        std::int32_t level, copies;
        float multiplier;  // 1 a tap, 7 a burst
        EnemyType enemy;
        eElementType element;
        float draw;
        std::int32_t shown;
    };
    // Read the rows against the first: a boost turns 128 into 288 (2.25 times), fire on the water
    // slime adds half again for 432, and the boss cuts a plain 128 to 38 but lets boosted stone
    // through at the full 288. A burst shows 897, not 7 * 128 = 896, because the attack keeps its
    // fraction until ShownDamage makes a whole number of it.
    const Case cases[] = {
        {"level 1, one copy, a plain tap", 1, 1, 1, EnemyType::hydroSlime, eElementType::Geo, kPlain, 128},
        {"boosted on the brute", 1, 1, 1, EnemyType::hilichurl, eElementType::Pyro, kBoost, 288},
        {"plain tap on the boss", 1, 1, 1, EnemyType::bossTaglia, eElementType::Geo, kPlain, 38},
        {"plain burst on a slime", 1, 1, 7, EnemyType::pyroSlime, eElementType::Anemo, kPlain, 897},
        {"level 20, six copies", 20, 6, 1, EnemyType::hilichurl, eElementType::Cryo, kPlain, 4102},
        {"level 20, more than six copies", 20, 9, 1, EnemyType::hilichurl, eElementType::Cryo, kPlain, 4102},
        {"two copies", 1, 2, 1, EnemyType::hilichurl, eElementType::Cryo, kPlain, 153},
        {"boosted fire on the water slime", 1, 1, 1, EnemyType::hydroSlime, eElementType::Pyro, kBoost, 432},
        {"a draw of exactly 0.5 is plain", 1, 1, 1, EnemyType::hilichurl, eElementType::Pyro, 0.5f, 128},
        {"boosted water on the boss", 1, 1, 1, EnemyType::bossTaglia, eElementType::Hydro, kBoost, 43},
        {"boosted stone on the boss", 1, 1, 1, EnemyType::bossTaglia, eElementType::Geo, kBoost, 288},
    };
    for (const Case& c : cases) {
        // Each row gets a core of its own, since a hit lowers the health and could leave the next
        // row facing a dead enemy.
        BattleCore core = FreshAgainst(c.enemy);
        const float attack = game::battle::AttackFor(c.level, c.copies) * c.multiplier;
        const HitOutcome out = core.Hit(attack, c.element, c.draw);
        EXPECT_EQ(out.kind, HitOutcome::Kind::Landed) << c.what;
        EXPECT_EQ(game::battle::ShownDamage(out.amount), c.shown) << c.what;
        EXPECT_EQ(out.boosted, c.draw < 0.5f) << c.what;
    }
}

TEST(BattleCoreTest, SlimesShrugOffTheirOwnElementOnlyWhenBoosted) {
    struct Case {
        EnemyType enemy;
        eElementType element;
    };
    // The attack is a mere 0.01 so that the slime outlives both hits. They share one core: 0.99
    // after the plain hit also proves that the immune one took nothing.
    for (const Case c : {Case{EnemyType::hydroSlime, eElementType::Hydro}, Case{EnemyType::pyroSlime, eElementType::Pyro}}) {
        BattleCore core = FreshAgainst(c.enemy);
        const HitOutcome immune = core.Hit(0.01f, c.element, kBoost);
        EXPECT_EQ(immune.kind, HitOutcome::Kind::Immune);
        EXPECT_EQ(core.enemyCurrHealth, 1.0f);
        EXPECT_FLOAT_EQ(core.currBurstFill, 0.3f);

        const HitOutcome plain = core.Hit(0.01f, c.element, kPlain);
        EXPECT_EQ(plain.kind, HitOutcome::Kind::Landed);
        EXPECT_FLOAT_EQ(core.enemyCurrHealth, 0.99f);
    }
}

TEST(BattleCoreTest, GaugeFillsFromItsStartInFourCrossingsAndRefusesADeadEnemy) {
    BattleCore core = FreshAgainst(EnemyType::hilichurl);
    EXPECT_FLOAT_EQ(core.currBurstFill, 0.3f);
    int crossings = 0;
    // Hits of 0.1 cross 0.66 and 0.33 once each per enemy.
    for (int enemy = 0; enemy < 2; ++enemy) {
        // Putting the health back by hand plays the next enemy while the gauge carries on. Nine
        // hits of 0.1 leave about 0.1, so no hit here kills and each crossing can count.
        core.enemyCurrHealth = 1.0f;
        for (int i = 0; i < 9; ++i)
            if (core.Hit(0.1f, eElementType::Geo, kPlain).gaugeGain) ++crossings;
    }
    EXPECT_EQ(crossings, 4);
    EXPECT_EQ(core.currBurstFill, 1.0f);
    EXPECT_TRUE(core.BurstReady());

    // A killing hit across a threshold gains nothing.
    BattleCore kill = FreshAgainst(EnemyType::hilichurl);
    // 0.4 - 0.5 stops at 0 and passes 0.33 on the way. gaugeGain reports that crossing, while
    // gauge reports what came of it: Refused, because the enemy is already dead.
    kill.enemyCurrHealth = 0.4f;
    const HitOutcome out = kill.Hit(0.5f, eElementType::Geo, kPlain);
    EXPECT_EQ(out.health, 0.0f);
    EXPECT_TRUE(out.gaugeGain);
    EXPECT_EQ(out.gauge, GaugeChange::Refused);
    EXPECT_FLOAT_EQ(kill.currBurstFill, 0.3f);
    EXPECT_TRUE(out.startsDefeat);

    // Dead and not yet replaced: hits and gauge changes are refused.
    EXPECT_EQ(kill.Hit(0.5f, eElementType::Geo, kPlain).kind, HitOutcome::Kind::Refused);
    // Refusal works in both directions: a change of -1 would otherwise empty the gauge.
    EXPECT_EQ(kill.ChangeBurst(-1), GaugeChange::Refused);
    EXPECT_FLOAT_EQ(kill.currBurstFill, 0.3f);
}

TEST(BattleCoreTest, GaugeReportsFullAndEmptyExactly) {
    BattleCore core = FreshAgainst(EnemyType::hilichurl);
    // From 0.3 the steps give 0.8, then 1.3 held at 1, then 0. The answer describes the gauge
    // after it has been held to its range, and 0.8 is not yet enough for a burst.
    EXPECT_EQ(core.ChangeBurst(0.5f), GaugeChange::Changed);
    EXPECT_FALSE(core.BurstReady());
    EXPECT_EQ(core.ChangeBurst(0.5f), GaugeChange::Full);
    EXPECT_EQ(core.ChangeBurst(-1), GaugeChange::Empty);
    EXPECT_EQ(core.currBurstFill, 0.0f);
}

TEST(BattleCoreTest, ADefeatStartsOnceAndDropsOnce) {
    BattleCore core = FreshAgainst(EnemyType::hilichurl);
    // 0.015 - 0.01 leaves 0.005, inside the narrow band where the defeat has begun but the enemy
    // is not dead. The second hit therefore still lands, yet must not start the defeat again.
    core.enemyCurrHealth = 0.015f;
    // Under 0.01 but above 0: the defeat starts, the enemy still takes hits.
    const HitOutcome first = core.Hit(0.01f, eElementType::Geo, kPlain);
    EXPECT_TRUE(first.startsDefeat);
    EXPECT_GT(first.health, 0.0f);
    const HitOutcome second = core.Hit(0.01f, eElementType::Geo, kPlain);
    EXPECT_EQ(second.kind, HitOutcome::Kind::Landed);
    EXPECT_FALSE(second.startsDefeat);
    EXPECT_EQ(core.TakeDrop(5), 5);
    // The drop is spent by the first call, so asking again for the same enemy yields 0.
    EXPECT_EQ(core.TakeDrop(5), 0);
}

TEST(BattleCoreTest, TheBossComesAfterEveryTenthDefeatAndDropsTwelve) {
    // 0 is in the list because it is a multiple of ten too: a bare remainder test would open the
    // battle with the boss.
    for (float count : {0.0f, 1.0f, 9.0f, 11.0f, 19.0f})
        EXPECT_NE(BattleCore::NextEnemy(count, 2), EnemyType::bossTaglia) << count;
    for (float count : {10.0f, 20.0f, 30.0f}) EXPECT_EQ(BattleCore::NextEnemy(count, 0), EnemyType::bossTaglia) << count;
    EXPECT_EQ(BattleCore::NextEnemy(3, 1), EnemyType::pyroSlime);

    BattleCore core = FreshAgainst(EnemyType::bossTaglia);
    // The boss's own 12 replaces the 5 passed in.
    EXPECT_EQ(core.TakeDrop(5), 12);
}

TEST(BattleCoreTest, HighScoreIsBeatenOnlyByMore) {
    BattleCore core = FreshAgainst(EnemyType::hilichurl);
    // The three calls bring the count to 1, 2 and 3 against a high score of 2. Equalling it is not
    // beating it, so the third call is the first to answer true.
    EXPECT_FALSE(core.CountDefeat(2));
    EXPECT_FALSE(core.CountDefeat(2));
    EXPECT_TRUE(core.CountDefeat(2));
}

TEST(BattleCoreTest, ExperienceSharesAndLevelUps) {
    EXPECT_EQ(game::battle::ExpShare(3, true), 3);
    EXPECT_EQ(game::battle::ExpShare(3, false), 1);
    // The smaller share is a whole number cut down, so a gain of 1 leaves nothing.
    EXPECT_EQ(game::battle::ExpShare(1, false), 0);
    EXPECT_TRUE(game::battle::LevelledUp(49, 52));
    // Level-ups are judged by crossing a threshold: 49 to 52 passes 50, while 50 to 53 starts on
    // it and has already been counted. Likewise LevelFor gives level 20 at exactly 30000.
    EXPECT_FALSE(game::battle::LevelledUp(50, 53));
    EXPECT_FALSE(game::battle::LevelledUp(0, 3));
    EXPECT_EQ(game::battle::LevelFor(30000), 20);
    EXPECT_EQ(game::battle::LevelFor(29999), 19);
}

TEST(BattleCoreTest, ANewBattleKeepsTheEnemyAndItsHealth) {
    BattleCore core = FreshAgainst(EnemyType::pyroSlime);
    // A plain 0.2 takes the health to 0.8, which crosses no gauge threshold, so the gauge is still
    // at 0.3 before the new battle starts.
    core.Hit(0.2f, eElementType::Geo, kPlain);
    core.CountDefeat(0);
    core.StartBattle();
    EXPECT_EQ(core.defeatCount, 0.0f);
    EXPECT_EQ(core.currEnemyType, EnemyType::pyroSlime);
    EXPECT_FLOAT_EQ(core.enemyCurrHealth, 0.8f);
    EXPECT_FLOAT_EQ(core.currBurstFill, 0.3f);
}

}  // namespace
