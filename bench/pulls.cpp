// Speed of the wish: the pull rules alone, the odds simulator on one and on
// every core, and a ten-pull wish end to end with its storage commit.

#include <benchmark/benchmark.h>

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

const Catalogue& Cat() {
    static const Catalogue cat = [] {
        const auto folder = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets" / "catalogue";
        auto r = LoadCatalogue(folder.string());
        if (!r.ok()) {
            std::fprintf(stderr, "%s\n", r.error.c_str());
            std::abort();
        }
        return std::move(*r.catalogue);
    }();
    return cat;
}

odds::SimBanner Limited() {
    std::string error;
    return *odds::MakeBanner(Cat(), pulls::BannerKind::Limited, kLatestBanner, error);
}

void BM_CorePulls(benchmark::State& state) {
    const odds::SimBanner b = Limited();
    pulls::PullState s;
    engine::FastRng rng(1);
    std::int64_t fives = 0;
    for (auto _ : state) {
        pulls::WishChances w;
        for (int i = 0; i < 10; ++i) fives += pulls::Pull(s, w, b.rules, b.pools, rng).rarity == 5;
    }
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
    state.SetItemsProcessed(state.iterations() * kWishes * 10);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_Simulate)->Arg(1)->Arg(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OnWish10WithCommit(benchmark::State& state) {
    glimmer_test::TempDir dir;
    platform::storage::StorageSettings settings;
    settings.dataDir = dir.str();
    settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    if (const std::string error = platform::storage::OpenShared(settings); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    DBLocal::Replace(std::make_unique<DBLocal>());
    DBLocal::Instance().Init();
    engine::Random::Seed(7);
    PullEngine engine;
    const auto featured = FeaturedFiveStars(Cat().CharData, kLatestBanner);
    engine.Pools = BuildBannerPools(Cat().CharData, Cat().WepData, kLatestBanner, featured.front());
    engine.SetBannerType("limited");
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
