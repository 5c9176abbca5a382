#pragma once
// Long-run rates of the wish rules, computed exactly (no sampling) as a
// Markov chain over the pity state. The banner details disclose these
// figures, and the tests hold seeded runs of the rules to them.
//
// Rarity: the state before a pull is (5-star pity 0..H-1, 4-star pity 0..11
// where 11 stands for "11 or more" - the rules treat every value above 10
// alike -, whether the 4-star chance was lifted to 1.0 earlier in this wish,
// position in the wish). The 5-star chance lifted to 1.0 by a hard-pity pull
// never matters again within a wish of ten: the pity restarts at 0 and cannot
// reach soft pity before the wish ends. The distribution is pushed forward
// pull by pull from a fresh save and the per-pull outcome probabilities are
// averaged over a long stretch after a warm-up, which converges to the
// stationary rates (the pity renewal is aperiodic: every pity has a chance).
//
// A uniform draw is one of the 2^24 + 1 values k / 2^24, so P(u <= t) is
// (floor(t * 2^24) + 1) / (2^24 + 1); the difference from t is below 1e-7.
//
// Featured shares follow from small chains over the guarantee keys, solved by
// hand (pi = stationary share of 5-stars that start in each state):
//   character banner, rescue on: not guaranteed -> featured with 0.5 + 0.5*0.1
//     = 0.55 (true wins), else lost (0.45) and the next one is guaranteed.
//     pi0 = 1/1.45, pi1 = 0.45/1.45: featured = 1/1.45, won = 0.55/1.45,
//     lost = 0.45/1.45, rescued = 0.05/1.45 (per 5-star).
//   weapon banner, no course: from "not lost" featured with 1/3 + 2/3*1/2 = 2/3,
//     else standard and the next one is featured: featured = 3/4.
//   weapon banner with a course (one point suffices): no point -> course
//     weapon 1/3, else a point; with a point -> course weapon. Course share
//     = 3/5 of 5-stars.
//   4-star on character/weapon banners: not guaranteed -> on-banner 1/2, else
//     the next one is: on-banner share = 2/3 of 4-stars.

#include <cmath>
#include <vector>

#include "game/wish/PullCore.h"

namespace game::pulls::exact {

inline double P(float t) {
    if (t >= 1.0f) return 1.0;
    const double steps = 16777216.0;
    return (std::floor(static_cast<double>(t) * steps) + 1.0) / (steps + 1.0);
}

struct RarityRates {
    double five = 0;   // per pull
    double four = 0;
    double three = 0;
    std::vector<double> fiveAtPity;  // per pull, index = pity (1..H)
};

// The distribution pushed forward from a fresh save for warm-up + averaged
// pulls, in wishes of `wishSize` pulls.
RarityRates Rarity(BannerKind kind, int wishSize, int warmupPulls = 2000, int averagedPulls = 2000);

// Shares per 5-star / per 4-star, from the guarantee chains above.
inline constexpr double kLimitedFeatured = 1.0 / 1.45;
inline constexpr double kLimitedWon = 0.55 / 1.45;
inline constexpr double kLimitedLost = 0.45 / 1.45;
inline constexpr double kLimitedRescued = 0.05 / 1.45;
inline constexpr double kWeaponFeaturedNoCourse = 0.75;
inline constexpr double kWeaponCourseShare = 0.6;
inline constexpr double kFourOnBanner = 2.0 / 3.0;
// Weapon banner, not guaranteed: a featured weapon with 1/3 + 2/3 * 1/2.
inline constexpr double kWeaponFeaturedChance = 2.0 / 3.0;

// What the banner details show: per pull, pity included. Computed once per
// banner kind and kept (the chain takes a few milliseconds).
struct Consolidated {
    double five = 0;        // 5-star per pull
    double fourSingle = 0;  // 4-star per pull, wishes of one pull
    double fourTen = 0;     // 4-star per pull, ten-pulls
};
const Consolidated& ConsolidatedRates(BannerKind kind);

}  // namespace game::pulls::exact
