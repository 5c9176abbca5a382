// Speed of the wish: the pull rules alone, the odds simulator on one and on
// every core, and a ten-pull wish end to end with its storage commit.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Random.h"
#include "game/persistence/DBLocal.h"
#include "game/wish/BannerPools.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/wish/OddsSim.h"
#include "game/wish/PullCore.h"
#include "game/wish/PullEngine.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"

namespace {

using namespace game;

// Loads the catalogue on the first call and hands out the same object afterwards, so a benchmark
// that calls this before its loop keeps file reading out of the measured time.
const Catalogue& Cat() {
    static const Catalogue cat = [] {
        // The folder is found from this source file's path as given to the compiler: up from bench
        // to the project root, then down to assets. The source tree must therefore still be
        // reachable at that path when the benchmark runs.
        const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "catalogue";
        auto r = LoadCatalogue(folder.string());
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            // Without a catalogue there is nothing to measure, so a failed load ends the whole
            // process instead of skipping one benchmark.
            std::abort();
        }
        return std::move(*r.catalogue);
    }();
    return cat;
}

// Returns the banner by value. The benchmarks build it once before their loops, so its
// construction is not timed.
odds::SimBanner Limited() {
    std::string error;
    return *odds::MakeBanner(Cat(), pulls::BannerKind::Limited, kLatestBanner, error);
}

void BM_CorePulls(benchmark::State& state) {
    const odds::SimBanner b = Limited();
    // The pull state lives outside the loop, so pity carries over from one ten-pull to the next,
    // while the chances below start afresh for each ten.
    pulls::PullState s;
    engine::FastRng rng(1);
    std::int64_t fives = 0;
    for (auto _ : state) {
        pulls::WishChances w;
        for (int i = 0; i < 10; ++i) fives += pulls::Pull(s, w, b.rules, b.pools, rng).rarity == 5;
    }
    // Uses the tally so that the compiler cannot drop the pulls as dead work.
    benchmark::DoNotOptimize(fives);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_CorePulls);

void BM_Simulate(benchmark::State& state) {
    const odds::SimBanner b = Limited();
    const int threads = static_cast<int>(state.range(0));
    constexpr std::int64_t kWishes = 2'000'000;
    for (auto _ : state) {
        auto r = odds::Simulate(b, {}, kWishes, 10, 1, threads);
        benchmark::DoNotOptimize(r.five_star);
    }
    // An item is one pull, not one wish: 2,000,000 wishes of 10 make 20,000,000 items per
    // iteration, which keeps the rate comparable with the other pull benchmarks.
    state.SetItemsProcessed(state.iterations() * kWishes * 10);
    state.counters["threads"] = threads;
}
// Real time is used because the main thread's CPU time would leave out work done on other threads.
// hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1.
BENCHMARK(BM_Simulate)->Arg(1)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick for the simulator: the character banner's rules written out
// by hand as one loop over plain locals, with the same generator and the same
// order of draws, counting what Simulate counts. Simulate on one thread should
// stay close to this; the ratio is printed by BM_SimulateVsReference.
struct ReferenceCounts {
    // Each pull lands in exactly one of five, four and three. Every five-star is either featured5
    // or lost, so five = featured5 + lost; won leaves out the guaranteed ones, and radiance is a
    // part of won.
    std::int64_t five = 0, four = 0, three = 0, featured5 = 0, won = 0, lost = 0, radiance = 0, featured4 = 0;
    // Indexed by the pity count at which a five-star came, 1 to 90, so 91 slots are needed and
    // slot 0 stays empty. The slots add up to five.
    std::array<std::int64_t, 91> hist{};
};

ReferenceCounts ReferenceLoop(const pulls::PoolSizes& pools, std::int64_t wishes, std::uint64_t seed) {
    using pulls::Pool;
    ReferenceCounts c;
    engine::FastRng rng(seed);
    // These counters and the two flags below persist across wishes; only f and g are set again for
    // each wish.
    int pity5 = 0, pity4 = 0, since4Char = 0, since4Wep = 0;
    bool lost5 = false, off4 = false;
    const auto n3 = static_cast<std::uint32_t>(pools[Pool::StandardWep3]);
    const auto nR4 = static_cast<std::uint32_t>(pools[Pool::RateupChars4]);
    const auto nS4c = static_cast<std::uint32_t>(pools[Pool::StandardChars4]);
    const auto nS4w = static_cast<std::uint32_t>(pools[Pool::StandardWep4]);
    const auto nR5 = static_cast<std::uint32_t>(pools[Pool::RateupChars5]);
    const auto nS5 = static_cast<std::uint32_t>(pools[Pool::StandardChars5]);
    // Collects the drawn item indexes so that the Below calls have a visible use and are not
    // optimised away.
    std::uint64_t sink = 0;
    for (std::int64_t w = 0; w < wishes; ++w) {
        float f = pulls::kSoft5, g = pulls::kSoft4;
        for (int i = 0; i < 10; ++i) {
            ++pity5;
            ++pity4;
            float t5 = pulls::kBase5;
            // Below 75 the base chance stands; from 75 to 89 the threshold is f, and at 90 it
            // becomes 1, which makes the five-star certain. The count is raised before this test,
            // so 90 means the ninetieth pull since the last five-star.
            if (pity5 >= 75) f = t5 = pity5 == 90 ? 1.0f : f;
            float t4 = pulls::kBase4;
            if (pity4 >= pulls::kSoftPity4) g = t4 = pity4 == pulls::kHardPity4 ? 1.0f : g;
            // One draw settles the rarity. Five-star is tested first, so a four-star gets only the
            // band above t5 up to t4; a second draw here would change both the odds and the random
            // sequence.
            const float u = rng.Unit();
            if (u <= t5) {
                ++c.five;
                ++c.hist[static_cast<std::size_t>(pity5)];
                // The draw comes before lost5 in the condition, so it is consumed even when the
                // win is guaranteed. Swapping the operands would skip it and shift all later
                // draws.
                bool won = rng.Unit() < 0.5f || lost5;
                const bool wasLost = lost5;
                // Drawn only after a lost even chance, so without a guarantee the featured share
                // is about 0.5 + 0.5 * 0.1 = 0.55.
                if (!won && rng.Unit() <= 0.1f) {
                    won = true;
                    ++c.radiance;
                }
                if (won) {
                    c.won += !wasLost;
                    ++c.featured5;
                    lost5 = false;
                    sink += rng.Below(nR5);
                } else {
                    ++c.lost;
                    lost5 = true;
                    sink += rng.Below(nS5);
                }
                // Only the five-star pity restarts here. pity4 keeps its count, and both since4
                // counters grow because this pull gave no four-star of either kind.
                pity5 = 0;
                ++since4Char;
                ++since4Wep;
            } else if (u <= t4) {
                ++c.four;
                const int m = since4Char, n = since4Wep;
                bool character;
                if (rng.Unit() < 0.5f || off4) {
                    off4 = false;
                    ++c.featured4;
                    character = true;
                    sink += rng.Below(nR4);
                } else {
                    off4 = true;
                    // Too long without a weapon (n) forces a weapon, and the short circuit then
                    // takes no draw. Otherwise a draw is always made, even when a long wait for a
                    // character (m) settles the result.
                    character = n <= pulls::kForced4StarSwitch && (rng.Unit() < 0.5f || m > pulls::kForced4StarSwitch);
                    sink += rng.Below(character ? nS4c : nS4w);
                }
                pity4 = 0;
                if (character) {
                    since4Char = 0;
                    ++since4Wep;
                } else {
                    ++since4Char;
                    since4Wep = 0;
                }
            } else {
                ++c.three;
                sink += rng.Below(n3);
                ++since4Char;
                ++since4Wep;
            }
        }
    }
    benchmark::DoNotOptimize(sink);
    return c;
}

void BM_ReferenceLoop(benchmark::State& state) {
    const odds::SimBanner b = Limited();
    constexpr std::int64_t kWishes = 2'000'000;
    for (auto _ : state) {
        auto c = ReferenceLoop(b.pools, kWishes, 1);
        benchmark::DoNotOptimize(c.five);
    }
    state.SetItemsProcessed(state.iterations() * kWishes * 10);
}
BENCHMARK(BM_ReferenceLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both on one thread, timed alternately so that load on the machine falls on
// both alike; "ratio" is Simulate's time over the reference loop's.
void BM_SimulateVsReference(benchmark::State& state) {
    const odds::SimBanner b = Limited();
    constexpr std::int64_t kWishes = 1'000'000;
    double sim = 0, ref = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        auto r = odds::Simulate(b, {}, kWishes, 10, 1, 1);
        auto t1 = std::chrono::steady_clock::now();
        auto c = ReferenceLoop(b.pools, kWishes, 1);
        // t1 ends one measurement and starts the other, and the DoNotOptimize calls come after t2,
        // outside both.
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(r.five_star);
        benchmark::DoNotOptimize(c.five);
        sim += std::chrono::duration<double>(t1 - t0).count();
        ref += std::chrono::duration<double>(t2 - t1).count();
    }
    // Both loops make this many pulls in total, so summed seconds * 1e9 / pulls gives nanoseconds
    // per pull: 0.2 s over one iteration's 10,000,000 pulls is 20 ns.
    const double pulls = static_cast<double>(state.iterations()) * kWishes * 10;
    state.counters["sim_ns_per_pull"] = sim * 1e9 / pulls;
    state.counters["ref_ns_per_pull"] = ref * 1e9 / pulls;
    state.counters["ratio"] = ref > 0 ? sim / ref : 0;
}
BENCHMARK(BM_SimulateVsReference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_OnWish10WithCommit(benchmark::State& state) {
    // Declared first so that it is destroyed last, after the storage using the folder has been
    // released at the end of the function.
    glimmer_test::TempDir dir;
    platform::storage::StorageSettings settings;
    settings.dataDir = dir.str();
    settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    if (const std::string error = platform::storage::OpenShared(settings); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The shared storage is opened before DBLocal is installed and initialised on it; the teardown
    // below runs in the reverse order.
    DBLocal::Replace(std::make_unique<DBLocal>());
    DBLocal::Instance().Init();
    engine::Random::Seed(7);
    PullEngine engine;
    const auto featured = FeaturedFiveStars(Cat().CharData, kLatestBanner);
    // front() needs at least one featured five-star for the latest banner; the first one found is
    // used for the pools.
    engine.Pools = BuildBannerPools(Cat().CharData, Cat().WepData, kLatestBanner, featured.front());
    engine.SetBannerType("limited");
    // Commits what the set-up wrote, so the first measured commit carries only its own wish.
    platform::storage::CommitFrame();
    for (auto _ : state) {
        engine.OnWish(10);
        platform::storage::CommitFrame();
    }
    DBLocal::Replace(nullptr);
    platform::storage::SetShared(nullptr);
}
BENCHMARK(BM_OnWish10WithCommit)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
