// SpawnBanner on the real banner panels and the real catalogue: pools rebuilt
// from the whole catalogue, banner type set, the banner view filled.
// Goal: under 2 ms per call.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/screens/BannerScreens.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/DBLocal.h"
#include "game/host/BannerHost.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/BannerView.h"
#include "game/catalogue/CatalogueLoader.h"
#include "platform/storage/Storage.h"

namespace {

// Times SpawnBanner and spawnBannerRange on one set of banner panels that all four benchmarks
// share. Screen's constructor opens a scratch save store, loads the catalogue and the schedule,
// and connects BannerSchedule and BannerView to a BenchHost, which answers them from its own
// fields and ignores pop-ups, blockers and tracking. TheScreen builds that Screen on first use, so
// each benchmark starts from whatever banner the one before it left. The store and DBLocal are
// process-wide: they are set up before the scene and taken down after it.
class BenchHost final : public engine::Component, public game::BannerHost {
public:
    game::Catalogue catalogue;
    game::CharacterMap charRef;
    // Stays empty; it is a field because NewPulledCharsList returns a reference, which must
    // outlive the call.
    std::vector<std::int32_t> none;
    std::vector<engine::SpriteRef> sprites{9};
    std::vector<engine::Color> colours{8, engine::Color(0.4f, 0.5f, 0.7f, 1.0f)};
    std::string type;

    // The qualified name matters: a plain LifeToken() here would call this override again without
    // end.
    std::weak_ptr<const void> LifeToken() const override { return Component::LifeToken(); }
    const game::CharacterDatabase& CharDataList() const override { return catalogue.CharData; }
    const game::CharacterDatabase& WepDataList() const override { return catalogue.WepData; }
    // An unknown id gives null and adds no entry to the map, so the benchmarks would pass that
    // null on to SpawnBanner.
    game::CharacterPtr CharRefAt(std::int32_t id) const override {
        const auto it = charRef.find(id);
        return it == charRef.end() ? nullptr : it->second;
    }
    const std::vector<std::int32_t>& NewPulledCharsList() const override { return none; }
    const std::vector<engine::SpriteRef>& ElementalSpritesList() const override { return sprites; }
    const std::vector<engine::Color>& ElementColorsList() const override { return colours; }
    void SetBannerType(const std::string& t) override { type = t; }
    const std::string& CurrentBannerType() const override { return type; }
    void ShowPopUpConvert(const std::string&, int, bool) override {}
    void HidePopUp() override {}
    // Answers true before returning, so the caller's callback runs inside its own call.
    void playRewardAd(std::function<void(bool)> cb, bool) override { cb(true); }
    void ShowUIBlocker() override {}
    void HideUIBlocker() override {}
    void RefreshMoney() override {}
    void TrackDesignEvent(const std::string&, float) override {}
};

struct Screen {
    std::filesystem::path dir;
    std::unique_ptr<engine::Host> host;
    // This pointer and schedule below point at components owned by the host's scene; both dangle
    // once host is reset.
    BenchHost* mainVC = nullptr;
    game::BannerSchedule* schedule = nullptr;

    Screen() {
        engine::Log::SetSink([](std::string_view) {});
        dir = std::filesystem::temp_directory_path() / "glimmer-bench-banners";
        // Clears what an aborted run left behind, since abort skips the destructor that normally
        // removes the folder.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        platform::storage::StorageSettings s;
        s.dataDir = dir.string();
        s.password = "Bench1Password2For3Banners4";
        s.kdfIterations = 1000;
        // A non-empty answer counts as failure. The store has to be open before DBLocal is
        // initialised on the next line.
        if (!platform::storage::OpenShared(s).empty()) std::abort();
        game::DBLocal::Instance().Init();
        std::string error;
        host = engine::Host::Create({}, error);
        // The authored catalogue and schedule beside this file's folder.
        const auto assets = (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
        auto loaded = game::LoadCatalogue(game::CatalogueFolderUnder(assets));
        std::string scheduleError;
        auto rows = game::LoadBannerSchedule(game::BannerScheduleFileUnder(assets), scheduleError);
        // One check covers all three results, and it must stay ahead of the dereferences of host,
        // loaded.catalogue and rows below.
        if (!host || !loaded.ok() || !rows) {
            std::fprintf(stderr, "set-up failed: %s %s %s\n", error.c_str(), loaded.error.c_str(), scheduleError.c_str());
            std::abort();
        }
        engine::GameObject& main = host->scene().CreateObject("MainWishView");
        main.Stretch();
        mainVC = &main.AddComponent<BenchHost>();
        mainVC->catalogue = std::move(*loaded.catalogue);
        // Reads the lists from mainVC because loaded.catalogue was moved from on the line above.
        mainVC->charRef = game::BuildCharRef(mainVC->catalogue.WepData, mainVC->catalogue.CharData,
                                             mainVC->catalogue.MCData, mainVC->catalogue.CharAloy);
        schedule = &main.AddComponent<game::BannerSchedule>();
        auto& view = main.AddComponent<game::BannerView>();
        // setupBanners takes no arguments, so the host and the rows are put on the schedule before
        // it runs.
        schedule->MainVC = mainVC;
        schedule->Rows = std::make_shared<const game::ScheduleRows>(std::move(*rows));
        view.MainVC = mainVC;
        app::BuildBannerArea(main, *schedule, view);
        app::BuildBannerSelector(main, *schedule, view);
        app::BuildRatesPanel(main, view);
        schedule->setupBanners();
        schedule->WireControls();
        view.WireControls();
        // Runs one frame during set-up, so first-frame work is not charged to a benchmark.
        host->Frames(1);
    }
    ~Screen() {
        // Reset by hand because a member is otherwise destroyed after this body, when the
        // database, the store and the folder would already be gone.
        host.reset();
        game::DBLocal::Replace(nullptr);
        platform::storage::SetShared(nullptr);
        std::filesystem::remove_all(dir);
    }
};

// A function-local static is built by the first benchmark that asks for it, ahead of its timed
// loop, and destroyed at program exit.
Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void BM_SpawnBanner_Character(benchmark::State& state) {
    Screen& s = TheScreen();
    const game::CharacterPtr ch = s.mainVC->CharRefAt(58);
    for (auto _ : state) {
        s.schedule->SpawnBanner(711, ch);
        // Makes the compiler treat the pool's pointer as used, so work leading to it cannot be
        // dropped as dead.
        benchmark::DoNotOptimize(s.schedule->pools.standardChars4.data());
    }
}
BENCHMARK(BM_SpawnBanner_Character)->Unit(benchmark::kMicrosecond);

void BM_SpawnBanner_Standard(benchmark::State& state) {
    Screen& s = TheScreen();
    const game::CharacterPtr ch = s.mainVC->CharRefAt(17);
    for (auto _ : state) {
        s.schedule->SpawnBanner(1, ch);
        benchmark::DoNotOptimize(s.schedule->pools.standardWep3.data());
    }
}
BENCHMARK(BM_SpawnBanner_Standard)->Unit(benchmark::kMicrosecond);

void BM_SpawnBanner_Weapon(benchmark::State& state) {
    Screen& s = TheScreen();
    for (auto _ : state) {
        s.schedule->SpawnBanner(0, nullptr);
        benchmark::DoNotOptimize(s.schedule->pools.rateupWep5.data());
    }
}
BENCHMARK(BM_SpawnBanner_Weapon)->Unit(benchmark::kMicrosecond);

// A version change: the strip of banner buttons rebuilt (six buttons for 7.0).
void BM_SpawnBannerRange_Version7(benchmark::State& state) {
    Screen& s = TheScreen();
    for (auto _ : state) {
        s.schedule->spawnBannerRange(7);
        // No frame runs in this loop, so without the call below the removed buttons would pile up
        // from one iteration to the next. The clock is stopped to keep that clean-up out of the
        // figure.
        state.PauseTiming();
        s.host->scene().RunDeferredDestroys();  // the old buttons go at the end of the frame
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SpawnBannerRange_Version7)->Unit(benchmark::kMicrosecond);

}  // namespace
