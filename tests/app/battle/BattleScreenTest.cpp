// The tap battle through the real scene: the hub starts it, taps and keys
// fight it, defeats pay out into the save files.

#include "tests/app/battle/BattleFixture.h"

#include <map>
#include <sstream>

#include "engine/host/ScriptRunner.h"

#include "game/persistence/DBLocal.h"

namespace glimmer_test {
namespace {

using game::EnemyType;
namespace K = game::PrefKeys;

// Values for the first draw that PushHit queues. With 0.1 the hits below come out boosted and with
// 0.9 plain; the two 0.5 draws behind it only place the number.
constexpr float kBoost = 0.1f;
constexpr float kPlain = 0.9f;

// Plays one scripted hit per row in a battle of its own. The rows can be read against each other:
// the same level-1 tap that shows 128 on a slime shows 38 on the boss, and level 20 with six
// copies shows 4102, about 32 times as much.
TEST_F(BattleTest, DamageNumbersShowTheHitsFigures) {
    struct Case {
        const char* what;
        int id, level, copies;
        EnemyType enemy;
        float draw;
        bool burst;
        // The exact text expected on screen. The font size goes with it: 90 for the boosted row,
        // 60 for the plain ones, the burst included.
        const char* shown;
        int fontSize;
    };
    // 2 is a Geo character, 5 a Pyro one.
    const Case cases[] = {
        {"a level-1 tap", 2, 1, 1, EnemyType::hydroSlime, kPlain, false, "128", 60},
        {"boosted on the brute", 5, 1, 1, EnemyType::hilichurl, kBoost, false, "288", 90},
        {"plain on the boss", 2, 1, 1, EnemyType::bossTaglia, kPlain, false, "38", 60},
        {"a plain burst on a slime", 2, 1, 1, EnemyType::pyroSlime, kPlain, true, "897", 60},
        {"level 20 with six copies", 2, 20, 6, EnemyType::hilichurl, kPlain, false, "4102", 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Owned writes level and copies into the character held by the main screen, so each row
        // sets them afresh; character 2 is level 1 in three rows and level 20 in the last.
        Fight({Owned(c.id, c.level, c.copies)}, c.enemy);
        auto& bm = Battle();
        bm.core.enemyCurrHealth = 1.0f;
        // Scripted only once the battle is running, so whatever opening it draws cannot use up the
        // three values meant for the hit.
        auto& dice = ScriptDice();
        PushHit(dice, c.draw);
        if (c.burst) {
            bm.core.currBurstFill = 1.0f;
            Press("BurstButt");
        } else {
            Press("AttackButt");
        }
        // The script holds exactly one hit. The game's dice must be back before StopBattle is
        // tapped, or later draws would find the list used up.
        RestoreDice();
        EXPECT_EQ(LastNumber(), c.shown);
        // New numbers are added at the end of Effects, so the last child is the one LastNumber has
        // just read.
        auto* num = Find("BattleArea/Effects")->child(Find("BattleArea/Effects")->childCount() - 1).GetComponent<engine::Text>();
        EXPECT_EQ(num->fontSize, c.fontSize);
        Tap("StopBattle");
    }
}

TEST_F(BattleTest, ASlimeIsImmuneToItsOwnElementOnlyOnABoostedHit) {
    struct Case {
        int id;
        EnemyType enemy;
    };
    for (const Case c : {Case{1, EnemyType::hydroSlime}, Case{5, EnemyType::pyroSlime}}) {
        Fight({Owned(c.id)}, c.enemy);
        auto& bm = Battle();
        bm.core.enemyCurrHealth = 1.0f;
        const float gauge = bm.core.currBurstFill;
        auto& dice = ScriptDice();
        PushHit(dice, kBoost);
        // Draws are taken in order, so the immune hit must use all three of its own. If it left
        // its offsets behind, the second tap would read 0.5 as its boost draw instead of 0.9.
        PushHit(dice, kPlain);
        Press("AttackButt");
        EXPECT_EQ(LastNumber(), "Immune");
        // Compared exactly, because an immune hit must leave health and gauge untouched. The plain
        // hit afterwards takes 0.01, from 1 to 0.99, where rounding has to be allowed for.
        EXPECT_EQ(bm.core.enemyCurrHealth, 1.0f);
        EXPECT_EQ(bm.core.currBurstFill, gauge);
        Press("AttackButt");
        RestoreDice();
        EXPECT_EQ(LastNumber(), "128");
        EXPECT_FLOAT_EQ(bm.core.enemyCurrHealth, 0.99f);
        Tap("StopBattle");
    }
}

TEST_F(BattleTest, BurstNeedsAFullGaugeAndDoesNothingToADeadEnemy) {
    Fight({Owned(2)});
    auto& bm = Battle();
    EXPECT_FLOAT_EQ(bm.core.currBurstFill, 0.3f);
    // Just short of full: the press must neither show a number, nor spend the gauge, nor start the
    // swing.
    bm.core.currBurstFill = 0.99f;
    Tap("BurstButt");
    EXPECT_TRUE(Numbers().empty());
    EXPECT_FLOAT_EQ(bm.core.currBurstFill, 0.99f);
    EXPECT_NE(bm.MCAnim->CurrentStateName(), "burst");

    // Full, but the enemy lies at 0 waiting for the next one: the fighter
    // still swings, the gauge stays and nothing is hurt.
    bm.core.currBurstFill = 1.0f;
    // Written straight into the core instead of through hurtEnemy, so the press meets an enemy at
    // 0 without a hit having been dealt first.
    bm.core.enemyCurrHealth = 0.0f;
    Tap("BurstButt");
    EXPECT_EQ(bm.MCAnim->CurrentStateName(), "burst");
    EXPECT_EQ(bm.core.currBurstFill, 1.0f);
    EXPECT_TRUE(Numbers().empty());
    EXPECT_TRUE(Logged("0 can NOT hurt dead unrefreshed enemy"));
}

// Two enemies with two marks each give the four crossings that take the gauge from 0.3 to 1.
TEST_F(BattleTest, TheGaugeFillsFromAThirdInFourCrossingsButNotOnAKillingHit) {
    // Level 10: every plain tap takes a tenth, so each enemy crosses both marks.
    Fight({Owned(2, 10)});
    auto& bm = Battle();
    EXPECT_FLOAT_EQ(bm.core.currBurstFill, 0.3f);
    for (int enemy = 0; enemy < 2; ++enemy) {
        // The type is forced for each round because the game picks the next enemy itself, and a
        // boss would lose less per tap, leaving health somewhere other than 0.1.
        SetEnemy(EnemyType::hilichurl);
        auto& dice = ScriptDice();
        for (int i = 0; i < 9; ++i) PushHit(dice, kPlain);
        for (int i = 0; i < 9; ++i) Press("AttackButt");
        RestoreDice();
        // Nine subtractions of a tenth from 1 pile up rounding errors, hence the tolerance.
        EXPECT_NEAR(bm.core.enemyCurrHealth, 0.1f, 1e-4);
        // The rest goes in one blow, which crosses nothing.
        bm.hurtEnemy(1.0f);
        FinishDefeat();
    }
    EXPECT_EQ(bm.core.currBurstFill, 1.0f);
    // The icon and the fill are checked only after some frames, which give the view time to catch
    // up with the gauge in the core.
    host->Frames(20);
    EXPECT_FLOAT_EQ(bm.BurstIco->color.a, 1.0f);
    EXPECT_FLOAT_EQ(bm.BurstFill->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(bm.BurstFill->color.a, 1.0f);

    // A hit that crosses 0.33 on its way to 0 adds nothing.
    bm.core.currBurstFill = 0.3f;
    // 0.4 lies just above the 0.33 mark and the blow takes 0.5, so one hit both crosses the mark
    // and kills.
    bm.core.enemyCurrHealth = 0.4f;
    bm.hurtEnemy(0.5f);
    EXPECT_FLOAT_EQ(bm.core.currBurstFill, 0.3f);
    FinishDefeat();
}

TEST_F(BattleTest, DefeatsPayPrimogemsAndExperienceAndTheEleventhEnemyIsTheBoss) {
    auto fighter = Owned(2);
    auto friendOf = Owned(3);
    Fight({fighter, friendOf});
    // Payouts are measured from this balance, since a new player does not start at zero.
    const int primos = Pref(K::PlayerPrimos);
    Defeat();
    EXPECT_EQ(Pref(K::PlayerPrimos), primos + 5);
    EXPECT_EQ(TextOf("PrimoCounter"), std::to_string(primos + 5));
    EXPECT_EQ(fighter->Exp, 3);
    EXPECT_EQ(friendOf->Exp, 1);
    EXPECT_EQ(TextOf("DefeatCounter"), "Defeated: 1");
    // Stored as earned.
    std::map<int, std::int64_t> stored;
    // Read back from storage, so experience that was raised only in memory would fail here.
    const auto saved = game::DBLocal::Instance().ReadAllCharacterInfo();
    ASSERT_TRUE(saved.has_value());
    for (const auto& s : *saved) stored[s.CharID] = s.Exp;
    EXPECT_EQ(stored[2], 3);
    EXPECT_EQ(stored[3], 1);

    // One defeat is already done, so these nine make ten, and the type is checked before each. The
    // total is then 10 * 5 for the ordinary enemies plus 12 for the boss, 62 in all.
    for (int i = 1; i < 10; ++i) {
        EXPECT_NE(Battle().core.currEnemyType, EnemyType::bossTaglia) << "after " << i << " defeats";
        Defeat();
    }
    EXPECT_EQ(Battle().core.currEnemyType, EnemyType::bossTaglia);
    EXPECT_EQ(Battle().EnemyImgs[0]->sprite, Battle().EnemyNormalSprs[3]);
    Defeat();
    EXPECT_EQ(Pref(K::PlayerPrimos), primos + 10 * 5 + 12);
    EXPECT_NE(Battle().core.currEnemyType, EnemyType::bossTaglia);
}

TEST_F(BattleTest, ALevelUpRaisesTheAttack) {
    auto fighter = Owned(2);
    // One defeat gives the fighter 3, so 48 becomes 51. Level 2 begins at 50, which is why the
    // label then reads 1 / 100.
    fighter->Exp = 48;
    Fight({fighter});
    EXPECT_FLOAT_EQ(Battle().normalAtkDmg, 0.01f);
    Defeat();
    EXPECT_EQ(fighter->Level(), 2);
    EXPECT_FLOAT_EQ(Battle().normalAtkDmg, 0.02f);
    EXPECT_TRUE(Logged("LEVELD UP!"));
    EXPECT_EQ(TextOf("LvTxt"), "Lv.2");
    EXPECT_EQ(TextOf("ExpTxt"), "1 / 100");
}

TEST_F(BattleTest, APartyOfOnlyBredCharactersFightsWithTheStarter) {
    auto bred = std::make_shared<game::CharacterDataTree>();
    bred->CharID = game::ids::kFirstBred;
    bred->Name = "Mixling";
    bred->CopiesOwned = 1;
    // Registered with the main screen like a saved mix, so the character is known there and is
    // passed over for being bred, not for being missing.
    Main()->CursedCharRef[bred->CharID] = bred;
    Fight({bred});
    ASSERT_EQ(Battle().availableChars.size(), 1u);
    EXPECT_EQ(Battle().availableChars[0]->CharID, 2000);
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(Visible("SwapChar" + std::to_string(i)));
}

TEST_F(BattleTest, TheHighScoreIsStoredOnlyWhenBeaten) {
    // Set before the battle opens, so the label shows it from the start. Two defeats only equal
    // it; the third is the first to beat it.
    K::SlimeHighscore.Set(2);
    Fight({Owned(2)});
    EXPECT_EQ(TextOf("HighscoreCounter"), "Highscore: 2");
    Defeat();
    Defeat();
    EXPECT_EQ(Pref(K::SlimeHighscore), 2);
    Defeat();
    EXPECT_EQ(Pref(K::SlimeHighscore), 3);
    EXPECT_EQ(TextOf("HighscoreCounter"), "Highscore: 3");

    // A new battle counts from zero again and leaves the record alone.
    Tap("StopBattle");
    Tap("StartBattleButt");
    EXPECT_EQ(TextOf("DefeatCounter"), "Defeated: 0");
    Defeat();
    EXPECT_EQ(Pref(K::SlimeHighscore), 3);

    // The scene is built anew, so the label can only get its 3 from what was stored.
    Restart();
    Tap("DoOpenBattle");
    Tap("StartBattleButt");
    EXPECT_EQ(TextOf("HighscoreCounter"), "Highscore: 3");
}

// The dice are not scripted here, so hits are checked only for lowering health, not for exact
// figures.
TEST_F(BattleTest, KeysAttackBurstSwitchAndLeave) {
    auto first = Owned(2);
    auto second = Owned(5);
    Fight({first, second});
    auto& bm = Battle();
    auto& keys = host->events();

    keys.KeyDown(engine::Key::Space);
    EXPECT_EQ(Numbers().size(), 1u);
    EXPECT_LT(bm.core.enemyCurrHealth, 1.0f);

    // Digit keys count from 1 and activeCharNum from 0, so Digit2 selects index 1. The active
    // fighter's own swap button is hidden and the other one appears.
    keys.KeyDown(engine::Key::Digit2);
    EXPECT_EQ(bm.activeCharNum, 1);
    EXPECT_FALSE(Visible("SwapChar1"));
    EXPECT_TRUE(Visible("SwapChar0"));
    keys.KeyDown(engine::Key::Digit4);  // nobody there
    EXPECT_EQ(bm.activeCharNum, 1);

    bm.core.currBurstFill = 1.0f;
    const float before = bm.core.enemyCurrHealth;
    keys.KeyDown(engine::Key::E);
    EXPECT_EQ(bm.core.currBurstFill, 0.0f);
    EXPECT_LT(bm.core.enemyCurrHealth, before);

    keys.KeyDown(engine::Key::Escape);
    EXPECT_FALSE(bm.InBattle());
    EXPECT_TRUE(Visible("BattleChooserView"));
    // Out of the battle, space is nobody's.
    const float health = bm.core.enemyCurrHealth;
    keys.KeyDown(engine::Key::Space);
    EXPECT_EQ(bm.core.enemyCurrHealth, health);
    // The first Escape went from the battle to the hub; this second one closes the hub.
    keys.KeyDown(engine::Key::Escape);
    EXPECT_FALSE(Visible("BattleChooserView"));
}

TEST_F(BattleTest, ScriptsPressTheSameKeys) {
    Fight({Owned(2)});
    std::ostringstream out;
    engine::ScriptRunner runner(*host, out);
    EXPECT_TRUE(runner.RunText("key space\nframes 1\nkey escape\n", "keys.txt")) << out.str();
    // Still counted after the battle was left, because Numbers looks at each number's own active
    // flag and not at its parents'.
    EXPECT_EQ(Numbers().size(), 1u);
    EXPECT_FALSE(Battle().InBattle());
    EXPECT_FALSE(runner.RunText("key hyperspace\n", "keys.txt"));
    EXPECT_NE(out.str().find("no key named 'hyperspace'"), std::string::npos) << out.str();
}

TEST_F(BattleTest, LeavingDuringADefeatStillBringsTheNextEnemy) {
    Fight({Owned(2)});
    Battle().hurtEnemy(50.0f);
    Tap("StopBattle");
    host->Frames(30);
    Tap("StartBattleButt");
    // Returns at once if the defeat already ran out during the 30 frames at the hub; otherwise it
    // plays the rest. Either way a full enemy must be standing afterwards.
    FinishDefeat();
    EXPECT_EQ(Battle().core.enemyCurrHealth, 1.0f);
    Tap("AttackButt");
    EXPECT_LT(Battle().core.enemyCurrHealth, 1.0f);
    // One defeat, one drop, however the battle was left and started again.
    EXPECT_EQ(Pref(K::PlayerPrimos), 28800 + 5);
}

}  // namespace
}  // namespace glimmer_test
