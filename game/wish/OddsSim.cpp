/*
 * Estimates banner odds by playing the pull rules many times over. MakeBanner turns a catalogue
 * and a banner id into checked rules and pool sizes; Simulate counts outcomes over a long run of
 * wishes, while Chance and Quantiles repeat trials that end when the wanted copies arrive. Both
 * paths go through RunChunks, where each chunk has its own seed and writes its own result slot, so
 * threads share only counters and the caller merges the slots after the join. The results then
 * become JSON, a text table, or estimates with 95% intervals.
 */
#include "game/wish/OddsSim.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/wish/BannerPools.h"

namespace game::odds {

using pulls::BannerKind;
using pulls::Pool;

namespace {

// Mixes the run's seed and the chunk index in the manner of SplitMix64. The steps are reversible
// on 64 bits, so two chunks of one run never get the same seed. The + 1 matters for seed 0: chunk
// 0 would otherwise start from zero, which the mixing leaves at zero.
std::uint64_t SeedFor(std::uint64_t seed, std::int64_t chunk) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(chunk + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Splits [0, total) into chunks of `chunk` items, each played by a fresh
// player with its own generator seeded from (seed, chunk index). Threads take
// chunks in turn; as a chunk's outcome depends only on its index, the result
// is the same whatever the thread count. work(chunkIndex, begin, end, done)
// must add to `done` as it goes; progress is reported from the calling thread.
template <class Work>
void RunChunks(int threads, std::int64_t total, std::int64_t chunk, const Progress& progress, Work work) {
    // Rounds up so that a short last chunk is kept: 100000 wishes in chunks of 65536 make 2
    // chunks, the second holding 34464. A total of 0 makes none.
    const std::int64_t chunks = (total + chunk - 1) / chunk;
    // More threads than chunks would have nothing to do. With no chunks one thread still starts,
    // finds nothing to claim and ends.
    threads = static_cast<int>(std::clamp<std::int64_t>(threads, 1, std::max<std::int64_t>(1, chunks)));
    std::atomic<std::int64_t> done{0};
    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<int> running{threads};
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(threads));
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            // fetch_add hands each index to exactly one thread. A thread leaves once the index it
            // claims is past the last chunk.
            for (std::int64_t c = nextChunk.fetch_add(1); c < chunks; c = nextChunk.fetch_add(1)) {
                work(c, c * chunk, std::min(total, (c + 1) * chunk), done);
            }
            running.fetch_sub(1);
        });
    }
    // The calling thread only polls, so the progress callback needs no locking of its own. The
    // total > 0 test guards the division.
    while (running.load() > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (progress && total > 0) progress(std::min(1.0, static_cast<double>(done.load()) / static_cast<double>(total)));
    }
    // A zero in `running` does not replace the join: destroying a std::thread that is still
    // joinable ends the program. The lambdas also hold references to this function's locals, which
    // must outlive them.
    for (auto& th : pool) th.join();
    if (progress) progress(1.0);
}

// Both sizes are part of what a seed means. Changing one moves the points where a fresh player and
// generator begin, and so changes the results of the same seed.
constexpr std::int64_t kWishesPerChunk = 1 << 16;
constexpr std::int64_t kTrialsPerChunk = 1 << 12;

// Wishes played between two updates of the shared progress counter, so that threads do not contend
// for it on each wish.
constexpr std::int64_t kProgressStep = 4096;

}  // namespace

// ---- banner set-up

std::optional<SimBanner> MakeBanner(const Catalogue& cat, BannerKind kind, float bannerId, std::string& error) {
    SimBanner b;
    // The weapon case below replaces the second value with its own banner id, so that the rules of
    // that banner's time apply.
    b.rules = {kind, kLatestBanner};
    BannerPools pools;
    switch (kind) {
        case BannerKind::Limited: {
            // An id that features nobody must be refused here, since front() on an empty list is
            // undefined. When several are featured, the first one stands for the banner.
            const auto featured = FeaturedFiveStars(cat.CharData, bannerId);
            if (featured.empty()) {
                std::ostringstream msg;
                msg << "no character banner " << bannerId << " in the schedule";
                error = msg.str();
                return std::nullopt;
            }
            pools = BuildBannerPools(cat.CharData, cat.WepData, bannerId, featured.front());
            b.bannerId = bannerId;
            b.featuredName = featured.front()->Name;
            break;
        }
        case BannerKind::Weapon: {
            b.rules.latestBanner = bannerId;
            // The weapon banner's fixed id goes in the usual place, and the id from the schedule
            // goes last.
            pools = BuildBannerPools(cat.CharData, cat.WepData, kWeaponBannerId, nullptr, bannerId);
            b.bannerId = bannerId;
            // The size test protects the two index reads; with any other count the name stays
            // empty.
            if (pools.rateupWep5.size() == 2) b.featuredName = pools.rateupWep5[0]->Name + " / " + pools.rateupWep5[1]->Name;
            break;
        }
        case BannerKind::Standard:
            pools = BuildBannerPools(cat.CharData, cat.WepData, kStandardBannerId, nullptr);
            b.bannerId = kStandardBannerId;
            break;
    }
    // Only the sizes are kept. A pull result names its item by pool and index, so the simulation
    // needs no character or weapon records.
    b.pools = pools.Sizes();
    // Checked once here, so that the simulation loops can draw without testing for empty pools.
    if (!pulls::PoolsReady(b.rules, b.pools)) {
        std::ostringstream msg;
        msg << "banner " << bannerId << " cannot be pulled: a pool it needs is empty";
        if (kind == BannerKind::Weapon) msg << " or it does not feature exactly two 5-star weapons";
        error = msg.str();
        return std::nullopt;
    }
    return b;
}

// ---- simulate

void SimulateResult::Add(const SimulateResult& o) {
    // A counter added to SimulateResult must be summed here too, or it is lost when the chunks are
    // merged.
    pulls += o.pulls;
    five_star += o.five_star;
    four_star += o.four_star;
    three_star += o.three_star;
    featured_five_star += o.featured_five_star;
    won_5050 += o.won_5050;
    lost_5050 += o.lost_5050;
    capturing_radiance += o.capturing_radiance;
    four_star_on_banner += o.four_star_on_banner;
    for (std::size_t i = 0; i < five_star_pity_histogram.size(); ++i) five_star_pity_histogram[i] += o.five_star_pity_histogram[i];
}

namespace {

// One chunk of wishes on a banner kind known at compile time: with the kind a
// constant and the rules, pools, counters and generator all locals, the pull
// rules inline into one loop that keeps its state in registers and never
// stores a PullResult. The draws are the very calls the game makes, so a seed
// gives the same outcome as pulling through the game.
template <BannerKind K>
SimulateResult SimulateChunk(const SimBanner& banner, const pulls::PullState& start, std::int64_t begin, std::int64_t end,
                             int wishSize, std::uint64_t chunkSeed, std::atomic<std::int64_t>& done) {
    SimulateResult r;
    const pulls::BannerRules rules{K, banner.rules.latestBanner};
    const pulls::PoolSizes pools = banner.pools;
    // The state is copied once per chunk and then carried from wish to wish, so pity builds up
    // across the chunk; the next chunk begins again from `start`.
    pulls::PullState s = start;
    engine::FastRng rng(chunkSeed);
    std::int64_t five = 0, four = 0, three = 0, featured5 = 0, won = 0, lost = 0, radiance = 0, featured4 = 0;
    std::int64_t sinceReport = 0;
    for (std::int64_t w = begin; w < end; ++w) {
        // Made anew for each wish and shared by its pulls, so a wish of ten passes one object
        // through ten pulls.
        pulls::WishChances chances;
        for (int i = 0; i < wishSize; ++i) {
            const pulls::PullResult p = pulls::Pull(s, chances, rules, pools, rng);
            if (p.rarity == 5) {
                ++five;
                // The clamp keeps the index within 0 to 90 whatever pity the pull reports. ToJson
                // and ToTable print from 1, so a count in slot 0 would not appear there.
                ++r.five_star_pity_histogram[static_cast<std::size_t>(std::clamp(p.pity5At, 0, 90))];
                featured5 += p.featured;
                won += p.won5050;
                lost += p.lost5050;
                radiance += p.capturingRadiance;
            } else if (p.rarity == 4) {
                ++four;
                featured4 += p.featured;
            } else {
                ++three;
            }
        }
        if (++sinceReport == kProgressStep) {
            // Relaxed order is enough because this counter only feeds the progress display; the
            // results reach the caller through the join.
            done.fetch_add(sinceReport, std::memory_order_relaxed);
            sinceReport = 0;
        }
    }
    // Reports what is left after the last full step. A full chunk of 65536 wishes is exactly 16
    // steps and leaves 0; one of 34464 leaves 1696.
    done.fetch_add(sinceReport, std::memory_order_relaxed);
    r.pulls = (end - begin) * wishSize;
    r.five_star = five;
    r.four_star = four;
    r.three_star = three;
    r.featured_five_star = featured5;
    r.won_5050 = won;
    r.lost_5050 = lost;
    r.capturing_radiance = radiance;
    r.four_star_on_banner = featured4;
    return r;
}

}  // namespace

SimulateResult Simulate(const SimBanner& banner, const pulls::PullState& start, std::int64_t wishes, int wishSize,
                        std::uint64_t seed, int threads, const Progress& progress) {
    // One slot per chunk, sized before any thread starts. The count must use the same rounding as
    // RunChunks, because the chunk index is used directly as the slot.
    std::vector<SimulateResult> parts(static_cast<std::size_t>((wishes + kWishesPerChunk - 1) / kWishesPerChunk));
    RunChunks(threads, wishes, kWishesPerChunk, progress, [&](std::int64_t c, std::int64_t begin, std::int64_t end, std::atomic<std::int64_t>& done) {
        const std::uint64_t chunkSeed = SeedFor(seed, c);
        SimulateResult& out = parts[static_cast<std::size_t>(c)];
        // The kind is chosen once per chunk, outside the loop, which lets each SimulateChunk
        // instance treat it as a constant.
        switch (banner.rules.kind) {
            case BannerKind::Limited: out = SimulateChunk<BannerKind::Limited>(banner, start, begin, end, wishSize, chunkSeed, done); break;
            case BannerKind::Weapon: out = SimulateChunk<BannerKind::Weapon>(banner, start, begin, end, wishSize, chunkSeed, done); break;
            case BannerKind::Standard: out = SimulateChunk<BannerKind::Standard>(banner, start, begin, end, wishSize, chunkSeed, done); break;
        }
    });
    SimulateResult total;
    for (const auto& p : parts) total.Add(p);
    return total;
}

std::string ToJson(const SimulateResult& r) {
    // The ordered variant writes keys in the order they are inserted, which also keeps the
    // histogram in numeric order; sorted as strings, "10" would come before "2".
    nlohmann::ordered_json j;
    j["pulls"] = r.pulls;
    j["five_star"] = r.five_star;
    j["four_star"] = r.four_star;
    j["three_star"] = r.three_star;
    j["featured_five_star"] = r.featured_five_star;
    j["won_5050"] = r.won_5050;
    j["lost_5050"] = r.lost_5050;
    j["capturing_radiance"] = r.capturing_radiance;
    j["four_star_on_banner"] = r.four_star_on_banner;
    nlohmann::ordered_json hist = nlohmann::ordered_json::object();
    for (int k = 1; k <= 90; ++k) hist[std::to_string(k)] = r.five_star_pity_histogram[static_cast<std::size_t>(k)];
    j["five_star_pity_histogram"] = hist;
    return j.dump();
}

std::string ToTable(const SimulateResult& r) {
    std::ostringstream out;
    auto share = [](std::int64_t n, std::int64_t of) {
        std::ostringstream s;
        s.setf(std::ios::fixed);
        s.precision(4);
        // An empty base prints 0.0000% instead of dividing by zero; 16 of 1000 prints 1.6000%.
        s << (of > 0 ? 100.0 * static_cast<double>(n) / static_cast<double>(of) : 0.0) << "%";
        return s.str();
    };
    auto row = [&](const char* name, std::int64_t n, const std::string& note) {
        out << "  " << name;
        // Pads the name to 22 columns, so "pulls" gets 17 spaces. A longer name would get none and
        // run into its number.
        for (std::size_t i = std::char_traits<char>::length(name); i < 22; ++i) out << ' ';
        out << n;
        if (!note.empty()) out << "   (" << note << ")";
        out << "\n";
    };
    row("pulls", r.pulls, "");
    row("five_star", r.five_star, share(r.five_star, r.pulls) + " of pulls");
    row("four_star", r.four_star, share(r.four_star, r.pulls) + " of pulls");
    row("three_star", r.three_star, share(r.three_star, r.pulls) + " of pulls");
    // From here the base changes: 5-star details are shares of the 5-stars, and the last row is a
    // share of the 4-stars, not of the pulls.
    row("featured_five_star", r.featured_five_star, share(r.featured_five_star, r.five_star) + " of 5-stars");
    row("won_5050", r.won_5050, share(r.won_5050, r.five_star) + " of 5-stars");
    row("lost_5050", r.lost_5050, share(r.lost_5050, r.five_star) + " of 5-stars");
    row("capturing_radiance", r.capturing_radiance, share(r.capturing_radiance, r.five_star) + " of 5-stars");
    row("four_star_on_banner", r.four_star_on_banner, share(r.four_star_on_banner, r.four_star) + " of 4-stars");
    out << "  five_star_pity_histogram (pity: count)\n";
    for (int k = 1; k <= 90; ++k) {
        // Ten entries to a line: 1, 11, 21 and so on take the indent, and multiples of ten end the
        // line, so 90 closes the table.
        out << (k % 10 == 1 ? "   " : "") << " " << k << ":" << r.five_star_pity_histogram[static_cast<std::size_t>(k)];
        if (k % 10 == 0) out << "\n";
    }
    return out.str();
}

// ---- chance and quantiles

namespace {

bool Hit(Target target, std::int32_t course, const pulls::PullResult& r) {
    if (r.rarity != 5) return false;
    switch (target) {
        case Target::Any5: return true;
        case Target::Featured: return r.featured;
        // The course counts from 1 and the pool index from 0, so course 1 means index 0. Course 0
        // asks for index -1 and matches nothing.
        case Target::Course: return r.pool == Pool::RateupWep5 && r.index == course - 1;
    }
    return false;
}

// Pulls one at a time from `start` until `copies` targets came or `cap`
// fates were spent; the fates it took, or cap + 1 when it did not make it.
template <class Rng>
std::int32_t FatesFor(const SimBanner& b, const pulls::PullState& start, Target target, int copies, int cap, Rng& rng) {
    pulls::PullState s = start;
    int got = 0;
    for (int fate = 1; fate <= cap; ++fate) {
        // Made inside the loop, so each pull here is a wish of its own, unlike the grouped pulls
        // of SimulateChunk.
        pulls::WishChances chances;
        const pulls::PullResult r = pulls::Pull(s, chances, b.rules, b.pools, rng);
        // The course is taken from `start`, so the target stays fixed for the whole trial even if
        // pulls change `s`. `got` rises only on a hit, because && stops before it otherwise.
        if (Hit(target, start.selectedWep, r) && ++got >= copies) return fate;
    }
    // One past the cap marks a miss: with a cap of 90 a failed trial gives 91, which the callers'
    // comparison with the budget rejects. A cap of 0 plays nothing and gives 1.
    return cap + 1;
}

// Runs the trials and returns, per thread, the fates each trial took.
std::vector<std::int32_t> RunTrials(const SimBanner& banner, const pulls::PullState& start, Target target, int copies,
                                    int cap, std::int64_t trials, std::uint64_t seed, int threads, const Progress& progress) {
    // One list per chunk, joined in chunk order below, so the combined list is also the same for
    // any thread count.
    std::vector<std::vector<std::int32_t>> parts(static_cast<std::size_t>((trials + kTrialsPerChunk - 1) / kTrialsPerChunk));
    RunChunks(threads, trials, kTrialsPerChunk, progress, [&](std::int64_t c, std::int64_t begin, std::int64_t end, std::atomic<std::int64_t>& done) {
        // The generator runs on through the chunk's trials, while FatesFor copies `start` afresh
        // for each of them.
        engine::FastRng rng(SeedFor(seed, c));
        auto& out = parts[static_cast<std::size_t>(c)];
        out.reserve(static_cast<std::size_t>(end - begin));
        std::int64_t sinceReport = 0;
        for (std::int64_t i = begin; i < end; ++i) {
            out.push_back(FatesFor(banner, start, target, copies, cap, rng));
            if (++sinceReport == 256) {
                done.fetch_add(sinceReport);
                sinceReport = 0;
            }
        }
        done.fetch_add(sinceReport);
    });
    std::vector<std::int32_t> all;
    all.reserve(static_cast<std::size_t>(trials));
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Counts the trials that ended at each number of fates, then turns the counts into running shares.
// Fates {1, 3, 3, 5} with a budget of 4 give 0, 0.25, 0.25, 0.75, 0.75: the 5 is not counted but
// stays in the divisor, so misses hold the curve below 1. The budget must not be negative, which
// both callers ensure.
std::vector<double> Cumulative(const std::vector<std::int32_t>& fates, int budget) {
    std::vector<double> cdf(static_cast<std::size_t>(budget) + 1, 0.0);
    for (std::int32_t f : fates)
        if (f <= budget) cdf[static_cast<std::size_t>(f)] += 1.0;
    double run = 0;
    for (double& v : cdf) {
        run += v;
        v = fates.empty() ? 0.0 : run / static_cast<double>(fates.size());
    }
    return cdf;
}

}  // namespace

// Takes the state held before the pull, so that the course compared is the one the pull was made
// with.
bool IsTarget(Target target, const pulls::PullState& before, const pulls::PullResult& r) {
    return Hit(target, before.selectedWep, r);
}

int WorstCaseFates(const SimBanner& banner, Target target, int copies) {
    const int hard = pulls::HardPity(banner.rules.kind);
    // Before the one-point courses a chosen weapon could take three 5-stars.
    const bool twoPointCourse = target == Target::Course && banner.rules.latestBanner < pulls::kRescueBanner;
    // Any 5-star needs one full pity per copy; a featured one may need two, and a weapon under the
    // older course three. With a hard pity of 90, two featured copies give 2 * 90 * 2 = 360.
    const int perCopy = target == Target::Any5 ? hard : (twoPointCourse ? 3 : 2) * hard;
    return perCopy * std::max(1, copies);
}

ChanceResult Chance(const SimBanner& banner, const pulls::PullState& start, Target target, int copies, int budget,
                    std::int64_t trials, std::uint64_t seed, int threads, const Progress& progress) {
    ChanceResult r;
    r.trials = trials;
    // The budget is also the cap, so a trial stops as soon as it can no longer succeed. A negative
    // budget plays nothing, and its trials all count as failures.
    const auto fates = RunTrials(banner, start, target, copies, std::max(0, budget), trials, seed, threads, progress);
    r.successes = std::count_if(fates.begin(), fates.end(), [&](std::int32_t f) { return f <= budget; });
    r.chance = Wilson(r.successes, trials);
    r.cumulative = Cumulative(fates, std::max(0, budget));
    return r;
}

QuantilesResult Quantiles(const SimBanner& banner, const pulls::PullState& start, Target target, int copies,
                          std::int64_t trials, std::uint64_t seed, int threads, const Progress& progress) {
    QuantilesResult r;
    r.trials = trials;
    // The cap is the worst case rather than a budget, so that trials run until they succeed and
    // the upper quantiles are real counts.
    const int cap = WorstCaseFates(banner, target, copies);
    auto fates = RunTrials(banner, start, target, copies, cap, trials, seed, threads, progress);
    r.cumulative = Cumulative(fates, cap);
    // QuantileOfSorted reads by rank and needs ascending order; Cumulative does not depend on it.
    std::sort(fates.begin(), fates.end());
    const double qs[3] = {0.5, 0.9, 0.99};
    for (int i = 0; i < 3; ++i) r.fates[static_cast<std::size_t>(i)] = QuantileOfSorted(fates, qs[i]);
    return r;
}

// ---- intervals

Interval Wilson(std::int64_t successes, std::int64_t trials) {
    // Without trials nothing is known, so the interval is the whole range from 0 to 1.
    if (trials <= 0) return {0, 0, 1};
    constexpr double z = 1.959963984540054;
    const double n = static_cast<double>(trials);
    const double p = static_cast<double>(successes) / n;
    const double denom = 1.0 + z * z / n;
    // The centre is pulled from p towards one half, which keeps the interval useful at the
    // extremes: 0 successes in 100 trials give about 0 to 0.037, not a width of zero.
    const double centre = (p + z * z / (2 * n)) / denom;
    const double half = z * std::sqrt(p * (1 - p) / n + z * z / (4 * n * n)) / denom;
    return {p, std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

Interval QuantileOfSorted(const std::vector<std::int32_t>& sorted, double q) {
    if (sorted.empty()) return {};
    const double n = static_cast<double>(sorted.size());
    auto at = [&](double rank) {
        // Clamped before the cast, since a negative rank has no unsigned value. Small samples need
        // it: 10 values at q = 0.99 put the upper rank at 10, which becomes 9.
        const auto i = static_cast<std::size_t>(std::clamp(rank, 0.0, n - 1));
        return static_cast<double>(sorted[i]);
    };
    // Ranks of the order statistics that bracket the quantile with 95%
    // confidence (normal approximation to the binomial count below it).
    const double spread = 1.959963984540054 * std::sqrt(n * q * (1 - q));
    // Ranks count from 1 and indexes from 0, hence each - 1. For 100 values and q = 0.9 the spread
    // is about 5.88, so the estimate is at index 89 and the bounds are at 83 and 95.
    return {at(std::ceil(n * q) - 1), at(std::floor(n * q - spread) - 1), at(std::ceil(n * q + spread) - 1)};
}

}  // namespace game::odds
