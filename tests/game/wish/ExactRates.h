#pragma once
// Long-run rates of the wish rules, computed exactly (no sampling) as a
// Markov chain over the pity state, for comparison with seeded runs.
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

#include <algorithm>
#include <array>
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

inline RarityRates Rarity(BannerKind kind, int wishSize, int warmupPulls = 2000, int averagedPulls = 2000) {
    const int S = SoftPity(kind);
    const int H = HardPity(kind);
    constexpr int kP4 = 12;
    // dist[g][p5][p4]
    using Layer = std::vector<double>;
    auto at = [&](int g, int p5, int p4) { return (g * H + p5) * kP4 + p4; };
    Layer dist(static_cast<std::size_t>(2 * H * kP4), 0.0), next(dist.size(), 0.0);
    dist[static_cast<std::size_t>(at(0, 0, 0))] = 1.0;
    RarityRates out;
    out.fiveAtPity.assign(static_cast<std::size_t>(H + 1), 0.0);
    averagedPulls -= averagedPulls % wishSize;
    const int total = warmupPulls - warmupPulls % wishSize + averagedPulls;
    for (int pull = 0; pull < total; ++pull) {
        const bool counting = pull >= total - averagedPulls;
        std::fill(next.begin(), next.end(), 0.0);
        const bool lastOfWish = (pull + 1) % wishSize == 0;
        for (int g = 0; g < 2; ++g)
            for (int p5 = 0; p5 < H; ++p5)
                for (int p4 = 0; p4 < kP4; ++p4) {
                    const double mass = dist[static_cast<std::size_t>(at(g, p5, p4))];
                    if (mass == 0.0) continue;
                    const int n5 = p5 + 1;
                    const int n4raw = p4 + 1;  // 12 means "more than 11", same as 11
                    const int n4 = std::min(n4raw, kP4 - 1);
                    const float t5 = n5 < S ? kBase5 : (n5 == H ? 1.0f : kSoft5);
                    float t4 = kBase4;
                    int g2 = g;
                    if (n4raw >= kSoftPity4) {
                        t4 = n4raw == kHardPity4 ? 1.0f : (g ? 1.0f : kSoft4);
                        if (n4raw == kHardPity4) g2 = 1;
                    }
                    const double q5 = P(t5);
                    const double q4 = std::max(0.0, P(t4) - q5);
                    const double q3 = 1.0 - std::max(q5, P(t4));
                    const int gNext = lastOfWish ? 0 : g2;
                    if (counting) {
                        out.five += mass * q5;
                        out.four += mass * q4;
                        out.three += mass * q3;
                        out.fiveAtPity[static_cast<std::size_t>(n5)] += mass * q5;
                    }
                    if (n5 < H) {
                        next[static_cast<std::size_t>(at(gNext, n5, n4))] += mass * q3;
                        next[static_cast<std::size_t>(at(gNext, n5, 0))] += mass * q4;
                    }
                    next[static_cast<std::size_t>(at(gNext, 0, n4))] += mass * q5;
                }
        dist.swap(next);
    }
    out.five /= averagedPulls;
    out.four /= averagedPulls;
    out.three /= averagedPulls;
    for (double& v : out.fiveAtPity) v /= averagedPulls;
    return out;
}

// Shares per 5-star / per 4-star, from the guarantee chains above.
inline constexpr double kLimitedFeatured = 1.0 / 1.45;
inline constexpr double kLimitedWon = 0.55 / 1.45;
inline constexpr double kLimitedLost = 0.45 / 1.45;
inline constexpr double kLimitedRescued = 0.05 / 1.45;
inline constexpr double kWeaponFeaturedNoCourse = 0.75;
inline constexpr double kWeaponCourseShare = 0.6;
inline constexpr double kFourOnBanner = 2.0 / 3.0;

}  // namespace game::pulls::exact
