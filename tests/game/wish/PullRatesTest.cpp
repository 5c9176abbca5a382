// Seeded runs of millions of pulls against the long-run rates derived
// exactly from the rules (ExactRates.h). Seeds are fixed, so a run is
// reproducible; tolerances are 4.5 binomial standard errors of each count.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "game/wish/PullCore.h"
#include "game/wish/ExactRates.h"

namespace game::pulls {
namespace {

// Counts for one run. Every pull lands in exactly one of five, four or three, so those add up to
// pulls. The fields from featured5 to rescued, and course, grow on 5-stars alone, so their rates
// are taken over five; four_on is taken over four.
struct Tally {
    long pulls = 0, five = 0, four = 0, three = 0, featured5 = 0, won = 0, lost = 0, rescued = 0, four_on = 0;
    long course = 0;
    // Indexed by the pity count itself, so 91 slots are needed for pity 90 to be a valid index.
    std::vector<long> atPity = std::vector<long>(91, 0);
};

// Plays `wishes` wishes of wishSize pulls each through Pull and tallies the results. course counts
// from 1, and 0 means no course. The generator is seeded here, so equal arguments give equal
// tallies.
Tally RunPulls(BannerKind kind, int wishSize, long wishes, std::uint64_t seed, int course = 0) {
    PoolSizes pools;
    for (auto& n : pools.count) n = 7;
    // Two featured weapons give the course a real choice to make, as a pool of one would hit the
    // chosen weapon on every featured weapon.
    pools[Pool::RateupWep5] = 2;
    pools[Pool::RateupChars5] = 1;
    const BannerRules rules{kind, 711.0f};
    PullState s;
    s.selectedWep = course;
    engine::FastRng rng(seed);
    Tally t;
    for (long w = 0; w < wishes; ++w) {
        // Built anew for each wish, while the PullState lives through the whole run. A chance
        // raised during a ten-pull therefore ends with it, and with wishSize 1 every pull starts
        // from fresh chances.
        WishChances chances;
        for (int i = 0; i < wishSize; ++i) {
            const PullResult r = Pull(s, chances, rules, pools, rng);
            ++t.pulls;
            if (r.rarity == 5) {
                ++t.five;
                ++t.atPity[static_cast<std::size_t>(r.pity5At)];
                t.featured5 += r.featured;
                t.won += r.won5050;
                t.lost += r.lost5050;
                t.rescued += r.capturingRadiance;
                // Turns the 1-based course into a pool index: course 2 counts index 1. Course 0
                // looks for -1, which is no position in the pool, so the count stays at 0.
                t.course += r.pool == Pool::RateupWep5 && r.index == course - 1;
            } else if (r.rarity == 4) {
                ++t.four;
                t.four_on += r.featured;
            } else {
                ++t.three;
            }
        }
    }
    return t;
}

// |observed - n p| within z binomial standard errors.
void ExpectRate(const char* what, long observed, long n, double p, double z = 4.5) {
    const double mean = static_cast<double>(n) * p;
    // For n = 3,000,000 and p = 0.5 the standard error is about 866, so the count may stray about
    // 3,898 from 1,500,000. The added 1.0 keeps some room when p is so near 0 or 1 that the error
    // all but vanishes.
    const double se = std::sqrt(static_cast<double>(n) * p * (1.0 - p));
    EXPECT_NEAR(static_cast<double>(observed), mean, z * se + 1.0)
        << what << ": observed rate " << static_cast<double>(observed) / static_cast<double>(n) << ", expected " << p;
}

TEST(PullRates, CharacterBannerTenPullsMatchTheChain) {
    const auto exact = exact::Rarity(BannerKind::Limited, 10);
    const Tally t = RunPulls(BannerKind::Limited, 10, 300'000, 11);
    ExpectRate("5-star", t.five, t.pulls, exact.five);
    ExpectRate("4-star", t.four, t.pulls, exact.four);
    ExpectRate("3-star", t.three, t.pulls, exact.three);
    // From here the base is the number of 5-stars, as these constants are shares among 5-stars and
    // not chances per pull.
    ExpectRate("featured", t.featured5, t.five, exact::kLimitedFeatured);
    ExpectRate("won 50/50", t.won, t.five, exact::kLimitedWon);
    ExpectRate("lost 50/50", t.lost, t.five, exact::kLimitedLost);
    ExpectRate("rescued", t.rescued, t.five, exact::kLimitedRescued);
    ExpectRate("4-star on banner", t.four_on, t.four, exact::kFourOnBanner);
    // The shape of the pity curve: base region, soft pity, hard pity.
    for (int k : {1, 40, 74, 75, 76, 80, 90}) {
        // Measured against all pulls: fiveAtPity is the chance that a pull is a 5-star and comes
        // at that pity.
        ExpectRate("5-star at pity", t.atPity[static_cast<std::size_t>(k)], t.pulls, exact.fiveAtPity[static_cast<std::size_t>(k)]);
    }
    // The sum is still one binomial count, since a pull adds to at most one slot. Pooling 16 slots
    // gives a relatively tighter check than each slot alone.
    long soft = 0;
    double softP = 0;
    for (int k = 75; k <= 90; ++k) {
        soft += t.atPity[static_cast<std::size_t>(k)];
        softP += exact.fiveAtPity[static_cast<std::size_t>(k)];
    }
    ExpectRate("5-star in soft pity", soft, t.pulls, softP);
}

TEST(PullRates, SinglePullsDifferFromTenPullsOnlyInTheFourStarRate) {
    const auto one = exact::Rarity(BannerKind::Limited, 1);
    const auto ten = exact::Rarity(BannerKind::Limited, 10);
    // A lifted 4-star chance that lasts for the rest of a ten-pull shows up as
    // a higher 4-star rate for ten-pulls; the 5-star rate is the same.
    EXPECT_NEAR(one.five, ten.five, 1e-9);
    // Compares two exact values, so no sampling noise is involved; the margin asks for a gap well
    // above rounding error.
    EXPECT_GT(ten.four, one.four + 1e-4);
    const Tally t = RunPulls(BannerKind::Limited, 1, 2'000'000, 12);
    ExpectRate("5-star", t.five, t.pulls, one.five);
    ExpectRate("4-star", t.four, t.pulls, one.four);
}

TEST(PullRates, WeaponBannerWithAndWithoutCourse) {
    const auto exact = exact::Rarity(BannerKind::Weapon, 10);
    const Tally free = RunPulls(BannerKind::Weapon, 10, 150'000, 13);
    ExpectRate("5-star", free.five, free.pulls, exact.five);
    ExpectRate("4-star", free.four, free.pulls, exact.four);
    ExpectRate("featured", free.featured5, free.five, exact::kWeaponFeaturedNoCourse);
    ExpectRate("4-star on banner", free.four_on, free.four, exact::kFourOnBanner);
    const Tally course = RunPulls(BannerKind::Weapon, 10, 150'000, 14, 2);
    ExpectRate("course weapon", course.course, course.five, exact::kWeaponCourseShare);
}

TEST(PullRates, StandardBanner) {
    const auto exact = exact::Rarity(BannerKind::Standard, 10);
    const Tally t = RunPulls(BannerKind::Standard, 10, 100'000, 15);
    ExpectRate("5-star", t.five, t.pulls, exact.five);
    ExpectRate("4-star", t.four, t.pulls, exact.four);
    // Checked as exact zeros, because a single featured result on this banner would be an error in
    // the rules and not bad luck.
    EXPECT_EQ(t.four_on, 0);
    EXPECT_EQ(t.featured5, 0);
}

}  // namespace
}  // namespace game::pulls
