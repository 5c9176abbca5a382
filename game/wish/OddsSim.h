#pragma once
// The odds simulator's engine: many seeded players running the same pull
// rules (PullCore) over the real pools of one banner. Work is split into
// fixed chunks (65536 wishes or 4096 trials), each a fresh player with its
// own generator seeded from (seed, chunk), so a run is reproducible for a
// seed whatever the thread count or the machine.
//
// Sections: banner set-up · simulate · chance and quantiles · intervals.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/catalogue/CatalogueLoader.h"
#include "game/wish/PullCore.h"

namespace game::odds {

// ---- banner set-up

struct SimBanner {
    pulls::BannerRules rules;
    pulls::PoolSizes pools;
    float bannerId = 0;          // the character banner, 1 (standard) or the weapon banner's newest banner
    std::string featuredName;    // character banner: the featured 5-star; weapon: both, joined by " / "
};

// Builds the pools of a banner from the catalogue. bannerId: a character
// banner for Limited (its first featured 5-star is used), the newest banner
// for Weapon; ignored for Standard. Returns nullopt with `error` set when the
// banner does not exist or its pools cannot serve every outcome.
std::optional<SimBanner> MakeBanner(const Catalogue& cat, pulls::BannerKind kind, float bannerId, std::string& error);

// ---- simulate

struct SimulateResult {
    std::int64_t pulls = 0;
    std::int64_t five_star = 0;
    std::int64_t four_star = 0;
    std::int64_t three_star = 0;
    std::int64_t featured_five_star = 0;
    std::int64_t won_5050 = 0;
    std::int64_t lost_5050 = 0;
    std::int64_t capturing_radiance = 0;
    std::int64_t four_star_on_banner = 0;
    std::array<std::int64_t, 91> five_star_pity_histogram{};  // index = pity 1..90

    void Add(const SimulateResult& o);
};

// Progress: called from the calling thread, about ten times a second, with
// the finished share in [0, 1]. May be empty.
using Progress = std::function<void(double)>;

SimulateResult Simulate(const SimBanner& banner, const pulls::PullState& start, std::int64_t wishes, int wishSize,
                        std::uint64_t seed, int threads, const Progress& progress = {});

// One object with exactly the keys of SimulateResult.
std::string ToJson(const SimulateResult& r);
std::string ToTable(const SimulateResult& r);

// ---- chance and quantiles

enum class Target { Featured, Course, Any5 };

// A copy of the target: a featured 5-star (character banner) or either
// featured weapon (weapon banner); the course weapon; any 5-star.
bool IsTarget(Target target, const pulls::PullState& before, const pulls::PullResult& r);

struct Interval {
    double value = 0;
    double low = 0;
    double high = 0;
};

struct ChanceResult {
    std::int64_t trials = 0;
    std::int64_t successes = 0;
    Interval chance;                      // Wilson 95% interval
    std::vector<double> cumulative;       // [f] = share of trials done within f fates, f = 0..budget
};

ChanceResult Chance(const SimBanner& banner, const pulls::PullState& start, Target target, int copies, int budget,
                    std::int64_t trials, std::uint64_t seed, int threads, const Progress& progress = {});

struct QuantilesResult {
    std::int64_t trials = 0;
    std::array<Interval, 3> fates;        // 50%, 90%, 99%: fates needed, with a 95% interval
    std::vector<double> cumulative;       // [f] = share of trials done within f fates
};

QuantilesResult Quantiles(const SimBanner& banner, const pulls::PullState& start, Target target, int copies,
                          std::int64_t trials, std::uint64_t seed, int threads, const Progress& progress = {});

// The most fates K copies can ever take on this banner (every 5-star at hard
// pity, every featured one after a loss).
int WorstCaseFates(const SimBanner& banner, Target target, int copies);

// ---- intervals

Interval Wilson(std::int64_t successes, std::int64_t trials);
// The q-quantile of sorted samples with a distribution-free 95% interval.
Interval QuantileOfSorted(const std::vector<std::int32_t>& sorted, double q);

}  // namespace game::odds
