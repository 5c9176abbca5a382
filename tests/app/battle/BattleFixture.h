#pragma once
// The real main screen with its battle hub and battle area, opened the way a
// player opens them, plus a few ways in for the tests: the party members by
// id, the damage numbers on screen, scripted dice, and running a defeat to
// its end.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleChooserView.h"
#include "game/battle/BattleModeView.h"
#include "tests/app/main/MainScreenFixture.h"

namespace glimmer_test {

class BattleTest : public MainScreenTest {
protected:
    void SetUp() override {
        setenv("GLIMMER_ASSET_DIR", GLIMMER_BUILD_ASSET_DIR, 1);  // the animators' clips
        MainScreenTest::SetUp();
        Tap("ChooseBoy");
        // The first visit's gift is behind us: the tests' own parties follow.
        Tap("DoOpenBattle");
        Tap("CloseBattleChooser");
    }
    void TearDown() override {
        if (previousRandom) engine::Random::SetSource(std::move(previousRandom));
        MainScreenTest::TearDown();
    }

    game::BattleChooserView& Chooser() { return *host->scene().FindComponent<game::BattleChooserView>(true); }
    game::BattleModeView& Battle() { return *host->scene().FindComponent<game::BattleModeView>(true); }
    game::CharacterPtr Char(int id) { return Main()->CharRef.at(id); }

    // Owned, with experience for `level` and `copies` copies.
    game::CharacterPtr Owned(int id, int level = 1, int copies = 1) {
        auto ch = Char(id);
        ch->CopiesOwned = copies;
        ch->Exp = game::LevelInfo::ExpRequired(level);
        return ch;
    }

    // From here on every draw comes from the list (units) and the queue of
    // whole numbers (indices).
    engine::ScriptedSource& ScriptDice() {
        auto source = std::make_unique<engine::ScriptedSource>();
        auto* raw = source.get();
        auto previous = engine::Random::SetSource(std::move(source));
        if (!previousRandom) previousRandom = std::move(previous);
        return *raw;
    }
    // Back to the game's own dice (before running frames: other screens
    // draw too).
    void RestoreDice() {
        if (previousRandom) engine::Random::SetSource(std::move(previousRandom));
    }
    // One hit's draws: the boost draw, then the number's two offsets.
    static void PushHit(engine::ScriptedSource& dice, float boostDraw) {
        dice.PushUnit(boostDraw);
        dice.PushUnit(0.5f);
        dice.PushUnit(0.5f);
    }

    // A battle against `enemy`, fought by `party`, started from the hub.
    void Fight(const std::vector<game::CharacterPtr>& party, game::EnemyType enemy = game::EnemyType::hilichurl) {
        if (!Visible("BattleChooserView")) Tap("DoOpenBattle");
        auto& c = Chooser();
        c.selectedChars = party;
        c.setPortraits();
        Tap("StartBattleButt");
        ASSERT_TRUE(Battle().InBattle());
        SetEnemy(enemy);
    }
    void SetEnemy(game::EnemyType enemy) { Battle().core.currEnemyType = enemy; }

    // The texts of the damage numbers shown now, oldest first.
    std::vector<std::string> Numbers() {
        std::vector<std::string> out;
        auto* fx = Find("BattleArea/Effects");
        if (!fx) return out;
        for (std::size_t i = 0; i < fx->childCount(); ++i) {
            auto& o = fx->child(i);
            if (o.name() == "DmgNumTemplate" && o.activeSelf() && !o.pendingDestroy())
                if (auto* t = o.GetComponent<engine::Text>()) out.push_back(t->text);
        }
        return out;
    }
    std::string LastNumber() {
        auto n = Numbers();
        return n.empty() ? std::string("<none>") : n.back();
    }

    // A press like a player's, without running a frame (scripted dice stay
    // for the hit alone).
    void Press(const std::string& path) {
        auto* o = host->scene().Find(path, true);
        ASSERT_NE(o, nullptr) << path << " is not on screen";
        const auto result = host->events().Click(*o);
        ASSERT_TRUE(result.ok) << path << ": " << result.reason;
    }

    // Runs frames until the defeat under way has finished (bounded). Frames
    // of a tenth of a second: the steps wait on game time, not on frames.
    void FinishDefeat() {
        for (int i = 0; i < 200 && (Battle().Defeating() || Battle().core.enemyCurrHealth <= 0); ++i)
            host->loop().RunFrames(1, 0.1f);
        if (Battle().Defeating())
            for (std::size_t i = lines.size() > 12 ? lines.size() - 12 : 0; i < lines.size(); ++i)
                std::printf("log: %s\n", lines[i].c_str());
        ASSERT_FALSE(Battle().Defeating()) << "the defeat never finished";
    }
    // One overwhelming hit and the defeat that follows.
    void Defeat() {
        Battle().hurtEnemy(50.0f);
        ASSERT_TRUE(Battle().Defeating());
        FinishDefeat();
    }

    std::unique_ptr<engine::RandomSource> previousRandom;
};

}  // namespace glimmer_test
