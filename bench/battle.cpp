// A minute of the tap battle, off-screen, as the game runs it: the real main
// screen with its services, the hub opened and a battle started by their
// buttons, then 3600 frames of 1/60 s with a tap on the attack button every
// third frame (twenty a second): damage numbers, the health-bar sequence,
// defeats with their drops, experience and the boss. Every frame is timed
// from its start to the end of its render and storage commit.
//   worst_ms    the slowest frame; goal: at most 16 ms
//   median_ms, p99_ms, slow_frames (over 16.7 ms), defeats, numbers_peak
// GLIMMER_BENCH_BATTLE_SECONDS shortens (or lengthens) the minute.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/GameServices.h"
#include "app/SpriteStreamer.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/ui/Selectable.h"
#include "game/battle/BattleChooserView.h"
#include "game/battle/BattleModeView.h"
#include "game/persistence/DBLocal.h"
#include "game/wish/MainWishViewController.h"
#include "platform/assets/AssetSystem.h"
#include "platform/storage/Storage.h"
#include "bench/BenchGame.h"

namespace {

using glimmer_bench::TempFolder;

using Clock = std::chrono::steady_clock;

bool Press(engine::Host& host, engine::GameObject* object) { return object && host.events().Click(*object).ok; }

double FrameMs(engine::Host& host) {
    const auto t0 = Clock::now();
    host.Frames(1);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

void BM_BattleMinuteAtTwentyTapsASecond(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    const auto dir = TempFolder();
    std::string error;
    auto host = glimmer_bench::StartGame(dir.string(), error);
    if (!host) {
        state.SkipWithError(("the game could not start: " + error).c_str());
        return;
    }
    host->Frames(2);
    auto* main = game::FindMainScreen(host->scene());
    if (!main) {
        state.SkipWithError("no main screen");
        return;
    }
    Press(*host, main->ChooseBoy ? &main->ChooseBoy->gameObject() : nullptr);
    host->Frames(1);
    Press(*host, main->DoOpenBattle ? &main->DoOpenBattle->gameObject() : nullptr);
    host->Frames(1);
    auto* chooser = host->scene().FindComponent<game::BattleChooserView>(true);
    auto* battle = host->scene().FindComponent<game::BattleModeView>(true);
    if (!chooser || !battle || !Press(*host, &chooser->StartBattleButt->gameObject())) {
        state.SkipWithError("the battle did not start");
        return;
    }
    engine::GameObject* attack = &battle->AttackButt->gameObject();
    // The battle's pictures loaded before timing, as after its first seconds.
    for (int i = 0; i < 600; ++i) {
        host->Frames(1);
        if (i > 5 && app::SpriteStreamer::Pending() == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    int seconds = 60;
    if (const char* env = std::getenv("GLIMMER_BENCH_BATTLE_SECONDS")) seconds = std::max(1, std::atoi(env));
    std::vector<double> frames;
    int numbersPeak = 0;
    for (auto _ : state) {
        frames.clear();
        const float defeatsBefore = battle->core.defeatCount;
        for (int f = 0; f < 60 * seconds; ++f) {
            if (f % 3 == 0 && !Press(*host, attack)) {
                state.SkipWithError("the attack button took no tap");
                return;
            }
            frames.push_back(FrameMs(*host));
            if (f % 60 == 0) {
                int shown = 0;
                auto* fx = battle->DmgNumTemplate->parent();
                for (std::size_t i = 0; fx && i < fx->childCount(); ++i) shown += fx->child(i).activeSelf() ? 1 : 0;
                numbersPeak = std::max(numbersPeak, shown);
            }
        }
        state.counters["defeats"] = battle->core.defeatCount - defeatsBefore;
    }
    std::sort(frames.begin(), frames.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_ms"] = frames.back();
    state.counters["slow_frames"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1000.0 / 60.0; }));
    state.counters["numbers_peak"] = numbersPeak;

    host.reset();
    game::DBLocal::Replace(nullptr);
    platform::storage::SetShared(nullptr);
    platform::assets::SetShared(nullptr);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_BattleMinuteAtTwentyTapsASecond)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
