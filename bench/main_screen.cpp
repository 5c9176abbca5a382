// The main screen, off-screen, as the game runs it.
//   ColdStart   save files opened (with the real key derivation), pictures,
//               texts and catalogue installed, the screen built and its
//               first frame drawn. Goal: at most 500 ms.
//   Frame       one frame of the started screen (updates, routines, tweens,
//               late updates, render, storage commit). Goal: median at most
//               8 ms; the "median_ms" counter is the median frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/SpriteStreamer.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/ui/Selectable.h"
#include "game/persistence/DBLocal.h"
#include "game/wish/MainWishViewController.h"
#include "platform/assets/AssetSystem.h"
#include "platform/storage/Storage.h"
#include "bench/BenchGame.h"

namespace {

using glimmer_bench::TempFolder;

struct Game {
    std::unique_ptr<engine::Host> host;

    bool Start(const std::string& dataDir) {
        std::string error;
        host = glimmer_bench::StartGame(dataDir, error);
        if (!host) return false;
        host->Frames(1);
        return true;
    }
    void Stop() {
        glimmer_bench::StopGame(host);
    }
};

void ColdStart(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    const auto dir = TempFolder();
    for (auto _ : state) {
        Game game;
        if (!game.Start(dir.string())) {
            state.SkipWithError("the game could not start");
            break;
        }
        state.PauseTiming();
        game.Stop();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(ColdStart)->Unit(benchmark::kMillisecond)->Iterations(5);

void Frame(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    const auto dir = TempFolder();
    Game game;
    if (!game.Start(dir.string())) {
        state.SkipWithError("the game could not start");
        return;
    }
    // A player's screen: the starter chosen and every picture arrived.
    if (auto* mvc = game::FindMainScreen(game.host->scene()); mvc && mvc->ChooseBoy) mvc->ChooseBoy->onClick.Invoke();
    for (int i = 0; i < 600 && (i < 10 || app::SpriteStreamer::Pending() > 0); ++i) game.host->Frames(1);

    std::vector<double> ms;
    const engine::Host::DrawCounts before = game.host->drawCounts();
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.host->Frames(1);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(ms.size() / 2), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0.0 : ms[ms.size() / 2];
    state.counters["pictures"] = static_cast<double>(app::SpriteStreamer::Loaded());
    // What share of the frames drew anything, and how many of those drew
    // only the area that changed.
    const engine::Host::DrawCounts& after = game.host->drawCounts();
    const double frames = static_cast<double>(ms.size());
    state.counters["drawn_share"] = frames > 0 ? static_cast<double>(after.redraws - before.redraws) / frames : 0.0;
    state.counters["partial_share"] = frames > 0 ? static_cast<double>(after.partial - before.partial) / frames : 0.0;
    state.counters["layout_share"] = frames > 0 ? static_cast<double>(after.layouts - before.layouts) / frames : 0.0;
    game.Stop();
    std::filesystem::remove_all(dir);
}
BENCHMARK(Frame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
