/*
 * Turns taps into damage, gauge and defeat state, all held in plain fields that the caller reads
 * and partly writes. Hit scales the amount, lowers the health, asks ChangeBurst for a gain on a
 * threshold crossing and marks the defeat. The caller then counts the defeat, takes the drop,
 * stores the next enemy's type and calls Refreshed, in that order. While the health is 0, Hit and
 * ChangeBurst both refuse.
 */
#include "game/battle/BattleCore.h"

#include <algorithm>
#include <cmath>

namespace game::battle {

float AttackFor(std::int32_t level, std::int32_t copies) {
    // The second copy brings the whole 0.2, not 0.1: level 20 with two copies gives 1.2 x 0.2 =
    // 0.24, with six or more 0.32.
    const float m = copies < 2 ? 1.0f : 1.0f + 0.1f * static_cast<float>(std::min(copies, 6));
    return m * (static_cast<float>(level) * 0.01f);
}

float BoostFactor(EnemyType enemy, eElementType element) {
    // Columns: Pyro, Hydro, Anemo, Electro, Dendro; every other element 1.
    static constexpr float kTable[kEnemyTypeCount][5] = {
        {1.5f, 0.0f, 1.1f, 1.25f, 1.25f},   // hydroSlime
        {0.0f, 2.0f, 1.1f, 1.25f, 1.25f},   // pyroSlime
        {1.0f, 1.0f, 1.0f, 1.0f, 1.0f},     // hilichurl
        {0.3f, 0.15f, 0.3f, 0.15f, 0.3f},   // bossTaglia
    };
    // Elements 1 to 5 pick columns 0 to 4, and rows follow the order of EnemyType.
    const auto e = static_cast<std::int32_t>(element);
    const auto k = static_cast<std::int32_t>(enemy);
    if (k < 0 || k >= kEnemyTypeCount || e < 1 || e > 5) return 1.0f;
    return kTable[k][e - 1];
}

std::int32_t ShownDamage(float amount) { return static_cast<std::int32_t>(std::floor(amount * kShownDamageScale)); }

bool CrossesGaugeThreshold(float health, float amount) {
    const float before = health + amount;
    return (health < 0.66f && before > 0.66f) || (health < 0.33f && before > 0.33f);
}

GaugeChange BattleCore::StartBattle() {
    defeatCount = 0;
    startDefeatEnemy = false;
    currBurstFill = 0;
    return ChangeBurst(kStartGauge);
}

HitOutcome BattleCore::Hit(float amount, eElementType element, float draw) {
    HitOutcome out;
    if (enemyCurrHealth <= 0) return out;
    // A boosted hit on the boss skips kBossGuard, since its table row already lowers it: 0.3 x
    // 2.25 = 0.675 of the amount.
    if (draw < kBoostChance) {
        out.boosted = true;
        amount *= BoostFactor(currEnemyType, element) * kBoostMultiplier;
    } else if (currEnemyType == EnemyType::bossTaglia) {
        amount *= kBossGuard;
    }
    out.amount = amount;
    if (amount <= 0) {
        out.kind = HitOutcome::Kind::Immune;
        out.health = enemyCurrHealth;
        return out;
    }
    out.kind = HitOutcome::Kind::Landed;
    const float h = std::max(0.0f, enemyCurrHealth - amount);
    enemyCurrHealth = h;
    out.health = h;
    // Strict on both sides: 0.7 to 0.6 gains, a stop at exactly 0.66 does not.
    if (CrossesGaugeThreshold(h, amount)) {
        out.gaugeGain = true;
        // Refused on a hit that left the enemy at 0.
        out.gauge = ChangeBurst(kGaugeGain);
    }
    if (h < kDeadBelow && !startDefeatEnemy) {
        // Arms TakeDrop again, once per defeat.
        didDropPrimo = false;
        startDefeatEnemy = true;
        out.startsDefeat = true;
    }
    return out;
}

GaugeChange BattleCore::ChangeBurst(float amount) {
    if (enemyCurrHealth <= 0) return GaugeChange::Refused;
    // The clamp yields exactly 0 or 1 at the ends, which the equality tests here and in BurstReady
    // rely on.
    currBurstFill = std::clamp(currBurstFill + amount, 0.0f, 1.0f);
    if (currBurstFill == 1.0f) return GaugeChange::Full;
    if (currBurstFill == 0.0f) return GaugeChange::Empty;
    return GaugeChange::Changed;
}

std::int32_t BattleCore::TakeDrop(std::int32_t dropRate) {
    if (didDropPrimo) return 0;
    didDropPrimo = true;
    return currEnemyType == EnemyType::bossTaglia ? kBossDrop : dropRate;
}

bool BattleCore::CountDefeat(std::int32_t highscore) {
    defeatCount += 1;
    return defeatCount > static_cast<float>(highscore);
}

EnemyType BattleCore::NextEnemy(float defeatCount, int randomIndex) {
    // Without the test for zero the very first enemy would be the boss, as 0 mod 10 is 0.
    if (defeatCount > 0 && std::fmod(defeatCount, static_cast<float>(kBossEvery)) == 0.0f) return EnemyType::bossTaglia;
    return static_cast<EnemyType>(std::clamp(randomIndex, 0, 2));
}

void BattleCore::Refreshed() {
    enemyCurrHealth = 1.0f;
    startDefeatEnemy = false;
}

std::int64_t ExpShare(std::int64_t addExp, bool active) {
    // Rounded down: 3 points give a resting member 1.
    return active ? addExp : static_cast<std::int64_t>(std::floor(static_cast<double>(addExp) * 0.5));
}

std::int32_t LevelFor(std::int64_t exp) {
    for (std::int32_t level = 20; level >= 1; --level)
        if (exp >= LevelInfo::ExpRequired(level)) return level;
    return 1;
}

bool LevelledUp(std::int64_t before, std::int64_t after) { return before < LevelInfo::ExpRequired(LevelFor(after)); }

}  // namespace game::battle
