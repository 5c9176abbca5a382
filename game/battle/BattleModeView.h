#pragma once
// The tap battle: the party from the hub faces an endless row of enemies.
// Taps (or the space bar) hit, hits fill the burst gauge, a full gauge allows
// one strong burst (the burst button or E), the number keys switch the
// fighter, Escape leaves. A defeated enemy drops primogems and gives the
// party experience, both stored in the frame they are earned; every tenth
// defeat brings the boss.
//
// The rules live in BattleCore; this view shows them: enemy pictures and
// their animator, the health bars, floating damage numbers, the gauge, the
// experience bar and the drop badge.
//
// The view's own object stays active while the battle area is hidden, so a
// defeat that is under way when the player leaves still finishes (the enemy
// comes back to full health before the next battle).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Routine.h"
#include "game/battle/BattleCore.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class BattleHost;

class BattleModeView final : public engine::Component, public engine::KeyHandler {
public:
    // --- Set in the scene -------------------------------------------------
    engine::Handle<BattleHost> MainVC;
    engine::Handle<engine::GameObject> BattleAreaHolder;
    std::array<engine::Handle<engine::Image>, 2> EnemyImgs;  // normal, hurt
    std::array<engine::SpriteRef, kEnemyTypeCount> EnemyNormalSprs;
    std::array<engine::SpriteRef, kEnemyTypeCount> EnemyHurtSprs;
    engine::Handle<engine::Image> mainCharImg;
    std::vector<engine::Handle<engine::Button>> SwapChar;  // each with a child image "charIco"
    engine::Handle<engine::Image> ExpFill;
    engine::Handle<engine::Text> ExpTxt, LvTxt;
    engine::Handle<engine::Button> AttackButt, BurstButt;
    engine::Handle<engine::Image> BurstFill;
    engine::Handle<engine::Image> BurstIco;
    engine::Handle<engine::Image> EnemyHPRed, EnemyHPYellow;
    engine::Handle<engine::Animator> EnemyAnim, MCAnim;
    engine::Handle<engine::GameObject> PrimoDropObj;  // hidden template of the drop badge
    engine::Handle<engine::Text> HighscoreCounter, DefeatCounter;
    engine::Handle<engine::GameObject> DmgNumTemplate;  // hidden template carrying a Text
    engine::Handle<engine::Text> freemoTxt;
    engine::Handle<engine::Button> StopBattleButt;

    // --- State ------------------------------------------------------------
    battle::BattleCore core;
    float normalAtkDmg = 0;
    std::int32_t activeCharNum = 0;
    std::vector<CharacterPtr> availableChars;
    engine::TweenHandle seqEnemyHP;
    std::int32_t currSlash = 1;

    float burstAtkDmg() const { return battle::kBurstMultiplier * normalAtkDmg; }
    float enemyCurrHealth() const { return core.enemyCurrHealth; }
    float currBurstFill() const { return core.currBurstFill; }
    EnemyType currEnemyType() const { return core.currEnemyType; }

    // --- Operations -------------------------------------------------------
    void SetCharacters(const std::vector<CharacterPtr>& chList);
    void SetActiveChar();
    void SetExpLv();
    void changeBurst(float amount);
    void hurtEnemy(float amount);
    engine::Routine defeatEnemy();
    void dropPrimo(std::int32_t dropRate);
    void AddEXP(std::int64_t addExp);
    void randomizeEnemy();
    void StopBattle();

    // The controls, as the buttons and keys call them.
    void Attack();
    void Burst();
    void SwapTo(std::int32_t index);

    // The battle area is on screen.
    bool InBattle() const;
    // The defeat of the current enemy is under way.
    bool Defeating() const { return defeatRunning_; }

    // Keys while the battle is shown: space attacks, E bursts, 1-4 switch,
    // Escape leaves.
    bool OnKeyDown(engine::Key key) override;

protected:
    void Start() override;

private:
    void ShowGauge(battle::GaugeChange change);
    void SpawnDamageNumber(const std::string& text, int fontSize, const engine::Color* colour);
    void GrantPrimos(std::int32_t amount);
    void ShowSwapButtonsExcept(std::size_t index);
    engine::Color ElementColour(const CharacterDataTree& ch) const;
    engine::Routine DefeatSteps();

    bool defeatRunning_ = false;
    bool started_ = false;
};

}  // namespace game
