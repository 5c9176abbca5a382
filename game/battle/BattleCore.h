#pragma once
// The tap battle's rules without any picture: what a tap does to the enemy,
// how the burst gauge fills, what a defeat drops and teaches, which enemy
// comes next. BattleModeView owns one BattleCore and turns its answers into
// animations, numbers and stored rewards; tests and the benchmark drive it
// directly.
//
// Units: enemy health is a fraction, 1 = full. Damage is in the same unit and
// shown to the player multiplied by kShownDamageScale.
//
//   attack value ........ AttackFor
//   one hit ............. BoostFactor, Hit
//   gauge ............... ChangeBurst, CrossesGaugeThreshold
//   defeats ............. DropFor, NextEnemy, ExpShare, LevelledUp

#include <cstdint>

#include "game/catalogue/CharacterDataTree.h"

namespace game {

enum class EnemyType : std::int32_t { hydroSlime = 0, pyroSlime = 1, hilichurl = 2, bossTaglia = 3 };
inline constexpr int kEnemyTypeCount = 4;

namespace battle {

inline constexpr float kShownDamageScale = 12820.0f;
inline constexpr float kBurstMultiplier = 7.0f;
inline constexpr float kBoostChance = 0.5f;     // a draw below it boosts the hit
inline constexpr float kBoostMultiplier = 2.25f;
inline constexpr float kBossGuard = 0.3f;       // unboosted hits on the boss
inline constexpr float kStartGauge = 0.3f;
inline constexpr float kGaugeGain = 0.18f;
inline constexpr float kDeadBelow = 0.01f;      // a health under this starts the defeat
inline constexpr std::int32_t kDefeatDrop = 5;
inline constexpr std::int32_t kBossDrop = 12;
inline constexpr std::int32_t kDefeatExp = 3;
inline constexpr int kBossEvery = 10;

// The damage of one tap for a character of `level` with `copies` copies:
// level x 0.01, raised by a tenth per copy from the second on, up to six.
float AttackFor(std::int32_t level, std::int32_t copies);

// The elemental factor of a boosted hit on `enemy`; 0 means immune.
float BoostFactor(EnemyType enemy, eElementType element);

// The whole number a hit shows.
std::int32_t ShownDamage(float amount);

// A gain of the gauge is due when the hit took the health across 0.66 or
// 0.33 (at most one gain per hit). `health` is after the hit, already
// clamped; health + amount stands for the health before it.
bool CrossesGaugeThreshold(float health, float amount);

enum class GaugeChange {
    None,     // nothing asked of the gauge
    Refused,  // the enemy is dead and not yet replaced
    Changed,
    Full,     // now exactly 1
    Empty,    // now exactly 0
};

struct HitOutcome {
    enum class Kind {
        Refused,  // the enemy is at 0 and waits for the next one
        Immune,   // the element cancels the hit: nothing changes
        Landed,
    };
    Kind kind = Kind::Refused;
    bool boosted = false;
    float amount = 0;       // after boost, element and boss guard
    float health = 0;       // after the hit
    bool gaugeGain = false; // the hit crossed a threshold (the gauge may still refuse)
    GaugeChange gauge = GaugeChange::None;  // what the gain did to the gauge
    bool startsDefeat = false;
};

// The state a battle keeps between taps.
class BattleCore {
public:
    float enemyCurrHealth = 1.0f;
    float currBurstFill = 0.0f;
    float defeatCount = 0;
    EnemyType currEnemyType = EnemyType::hydroSlime;
    bool startDefeatEnemy = false;
    bool didDropPrimo = false;

    // A new battle: the count starts again and the gauge at 0.3, while the
    // enemy, its health and a running defeat carry over.
    GaugeChange StartBattle();

    // One hit of `amount` by a character of `element`, with `draw` the
    // uniform draw in [0, 1] that decides the boost. Changes the health and,
    // on a crossing, the gauge; marks the defeat as started when the health
    // falls under 0.01.
    HitOutcome Hit(float amount, eElementType element, float draw);

    GaugeChange ChangeBurst(float amount);
    // The burst may fire only from a full gauge (exactly 1).
    bool BurstReady() const { return currBurstFill == 1.0f; }

    // The currency of this defeat, once: 0 when already dropped.
    std::int32_t TakeDrop(std::int32_t dropRate);

    // A defeat is counted; true when it beat `highscore`.
    bool CountDefeat(std::int32_t highscore);

    // The enemy after this defeat: the boss after every tenth, else the
    // kind `randomIndex` (0 to 2) picks.
    static EnemyType NextEnemy(float defeatCount, int randomIndex);

    // The enemy is back at full health and may be hit again.
    void Refreshed();
};

// Experience of one defeat for a party member.
std::int64_t ExpShare(std::int64_t addExp, bool active);
// Whether experience `before` was under the requirement of the level that
// `after` reaches.
bool LevelledUp(std::int64_t before, std::int64_t after);
// The level that an amount of experience reaches (1 to 20).
std::int32_t LevelFor(std::int64_t exp);

}  // namespace battle
}  // namespace game
