// A minute of the tap battle, off-screen, as the game runs it: the real main
// screen with its services, looked at until its pictures are in, the hub
// opened and looked at likewise, a battle started by their buttons, then
// 3600 frames of 1/60 s with a tap on the attack button every third frame
// (twenty a second): damage numbers, the health-bar sequence, defeats with
// their drops, experience and the boss. Every frame is timed from its start
// to the end of its render and storage commit, the battle's first frames
// included.
//   worst_ms      the slowest frame; goal: at most 16 ms
//   worst_cpu_ms  the main thread's own CPU time in its busiest frame: the
//                 frame's cost without other programs or the disk
//   median_ms, p99_ms, slow_frames (over 16.7 ms), defeats, numbers_peak
// GLIMMER_BENCH_BATTLE_SECONDS shortens (or lengthens) the minute;
// GLIMMER_BENCH_BATTLE_DIR=/dev/shm keeps the saves in memory, so the disk's
// syncs leave the frames; GLIMMER_BENCH_BATTLE_TRACE=1 prints the slowest
// frames with what the game did in them and how often they waited.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <time.h>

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

// One frame's wall time, and what the main thread did in it: its own CPU
// time and how often it gave the CPU up waiting (voluntary switches: a disk
// sync, a lock) or had it taken away (involuntary: other programs).
struct FrameCost {
    double ms = 0, cpuMs = 0;
    long waits = 0, preempted = 0;
};

double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

FrameCost TimedFrame(engine::Host& host) {
    rusage before{}, after{};
    getrusage(RUSAGE_THREAD, &before);
    const double cpu0 = ThreadCpuMs();
    const auto t0 = Clock::now();
    host.Frames(1);
    FrameCost c;
    c.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    c.cpuMs = ThreadCpuMs() - cpu0;
    getrusage(RUSAGE_THREAD, &after);
    c.waits = after.ru_nvcsw - before.ru_nvcsw;
    c.preempted = after.ru_nivcsw - before.ru_nivcsw;
    return c;
}

void BM_BattleMinuteAtTwentyTapsASecond(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    // GLIMMER_BENCH_BATTLE_DIR puts the save files elsewhere: a memory file
    // system (/dev/shm) takes the disk's syncs out of the frames, leaving
    // the game's own work.
    const char* base = std::getenv("GLIMMER_BENCH_BATTLE_DIR");
    const auto dir = base && *base ? std::filesystem::path(base) / ("glimmer-bench-" + std::to_string(std::random_device{}()))
                                   : TempFolder();
    std::filesystem::create_directories(dir);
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
    // The player has looked at the main screen and the hub for a while: their
    // pictures are in and settled. The battle's own are not, so its first
    // frames (the pictures arriving) are timed like every other.
    auto settle = [&host] {
        for (int i = 0, quiet = 0; i < 3000 && quiet < 90; ++i) {
            host->Frames(1);
            quiet = app::SpriteStreamer::Pending() == 0 ? quiet + 1 : 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    Press(*host, main->ChooseBoy ? &main->ChooseBoy->gameObject() : nullptr);
    settle();
    Press(*host, main->DoOpenBattle ? &main->DoOpenBattle->gameObject() : nullptr);
    settle();
    auto* chooser = host->scene().FindComponent<game::BattleChooserView>(true);
    auto* battle = host->scene().FindComponent<game::BattleModeView>(true);
    if (!chooser || !battle || !Press(*host, &chooser->StartBattleButt->gameObject())) {
        state.SkipWithError("the battle did not start");
        return;
    }
    engine::GameObject* attack = &battle->AttackButt->gameObject();

    int seconds = 60;
    if (const char* env = std::getenv("GLIMMER_BENCH_BATTLE_SECONDS")) seconds = std::max(1, std::atoi(env));
    std::vector<FrameCost> costs;
    std::vector<std::string> events;  // what the game did in each frame, for the trace
    int numbersPeak = 0;
    for (auto _ : state) {
        costs.clear();
        events.clear();
        const float defeatsBefore = battle->core.defeatCount;
        for (int f = 0; f < 60 * seconds; ++f) {
            if (f % 3 == 0 && !Press(*host, attack)) {
                state.SkipWithError("the attack button took no tap");
                return;
            }
            const bool defeating = battle->Defeating(), dropped = battle->core.didDropPrimo;
            const float defeats = battle->core.defeatCount;
            costs.push_back(TimedFrame(*host));
            std::string what = f % 3 == 0 ? "tap" : "";
            if (!defeating && battle->Defeating()) what += " dying";
            if (battle->core.defeatCount != defeats) what += " defeat";
            if (!dropped && battle->core.didDropPrimo) what += " drop";
            if (defeating && !battle->Defeating()) what += " refreshed+exp";
            events.push_back(what);
            if (f % 60 == 0) {
                int shown = 0;
                auto* fx = battle->DmgNumTemplate->parent();
                for (std::size_t i = 0; fx && i < fx->childCount(); ++i) shown += fx->child(i).activeSelf() ? 1 : 0;
                numbersPeak = std::max(numbersPeak, shown);
            }
        }
        state.counters["defeats"] = battle->core.defeatCount - defeatsBefore;
    }
    if (std::getenv("GLIMMER_BENCH_BATTLE_TRACE")) {
        std::vector<std::size_t> order(costs.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return costs[a].ms > costs[b].ms; });
        for (std::size_t k = 0; k < std::min<std::size_t>(15, order.size()); ++k) {
            const std::size_t i = order[k];
            std::fprintf(stderr, "frame %5zu  %8.2f ms  cpu %7.2f ms  waits %3ld  preempted %3ld  %s\n", i, costs[i].ms,
                         costs[i].cpuMs, costs[i].waits, costs[i].preempted, events[i].c_str());
        }
    }
    std::vector<double> frames, cpu;
    for (const auto& c : costs) {
        frames.push_back(c.ms);
        cpu.push_back(c.cpuMs);
    }
    std::sort(frames.begin(), frames.end());
    std::sort(cpu.begin(), cpu.end());
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    state.counters["worst_ms"] = frames.back();
    // The main thread's own work in its busiest frame: what the frame costs
    // when no other program holds the CPU.
    state.counters["worst_cpu_ms"] = cpu.back();
    state.counters["slow_frames"] =
        static_cast<double>(std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 1000.0 / 60.0; }));
    state.counters["numbers_peak"] = numbersPeak;

    glimmer_bench::StopGame(host, dir);
}
BENCHMARK(BM_BattleMinuteAtTwentyTapsASecond)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
