// The breeder, off-screen, as the game runs it, with four parents whose
// part pictures are already in the picture cache.
//   Breed         one press of the breed button: the mix of four parents,
//                 the name, the result record and its doll. Goal: at most
//                 2 ms, so it lands in the frame it was pressed in.
//   BlinkFrame    one frame of the breeder with five dolls blinking and
//                 glancing, drawn to the off-screen canvas. Goal: the worst
//                 frame ("worst_ms") at most 16 ms.
//   SaveFrame     saving the result into a free slot and the frame that
//                 commits it, the save panel open for a quarter second
//                 before. Goal: at most 16 ms, one frame. "cpu_ms" and
//                 "cpu_worst_ms" are the main thread's own time in it, the
//                 rest of the wall time is the commit waiting on the disk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/GameServices.h"
#include "app/SpriteStreamer.h"
#include "app/screens/BreederScreens.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/breeder/DollBreederView.h"
#include "game/breeder/DollHolder2D.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/wish/MainWishViewController.h"
#include "platform/assets/AssetSystem.h"
#include "platform/storage/Storage.h"
#include "bench/BenchGame.h"

namespace {

using glimmer_bench::TempFolder;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

// The calling thread's own CPU time, in ms: what a frame costs apart from
// waiting on the disk.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Game {
    std::unique_ptr<engine::Host> host;
    std::filesystem::path dir = TempFolder();

    bool Start() {
        engine::Log::SetSink([](std::string_view) {});
        std::string error;
        host = glimmer_bench::StartGame(dir.string(), error);
        if (!host) return false;
        host->Frames(1);
        if (auto* mvc = Main(); mvc && mvc->ChooseBoy) mvc->ChooseBoy->onClick.Invoke();
        game::PrefKeys::PlayerPrimos.Set(1'000'000'000);
        std::vector<game::CharacterPtr> party;
        for (const auto& ch : Main()->CharData.data)
            if (ch->BodyType != game::eBodyType::None && party.size() < 4) party.push_back(ch);
        app::OpenBreeder(host->scene(), party);
        // Every part of the four parents into the cache, and the child's
        // defaults too: breed once and let the pictures arrive.
        Breeder()->Breed();
        for (int i = 0; i < 3000 && !Drawn(); ++i) host->Frames(1);
        return Drawn();
    }
    bool Drawn() {
        auto* view = Breeder();
        for (auto& h : view->charHolders2D)
            for (auto& l : h->charImgs)
                if (l->gameObject().activeSelf() && (!l->sprite || !l->sprite->texture)) return false;
        return view->charMixed->pendingMixAnswers() == 0 && app::SpriteStreamer::Pending() == 0;
    }
    game::MainWishViewController* Main() { return game::FindMainScreen(host->scene()); }
    game::DollBreederView* Breeder() { return host->scene().FindComponent<game::DollBreederView>(true); }
    void Stop() {
        glimmer_bench::StopGame(host, dir);
    }
};

void Breed(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the game could not start");
        return;
    }
    auto* view = game.Breeder();
    int owed = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        view->Breed();
        state.SetIterationTime(Ms(t0) / 1000.0);
        owed = std::max(owed, view->charMixed->pendingMixAnswers());
        game.host->Frames(1);
    }
    state.counters["answers_owed"] = owed;  // 0: every part came from the cache
    game.Stop();
}
BENCHMARK(Breed)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

void BlinkFrame(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the game could not start");
        return;
    }
    double worst = 0, total = 0;
    int over = 0, frames = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.host->Frames(1);
        const double ms = Ms(t0);
        worst = std::max(worst, ms);
        total += ms;
        over += ms > 16.0 ? 1 : 0;
        ++frames;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["mean_ms"] = frames > 0 ? total / frames : 0;
    state.counters["worst_ms"] = worst;
    state.counters["over_16ms"] = over;
    state.counters["dolls"] = 5;
    game.Stop();
}
BENCHMARK(BlinkFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(600);

void SaveFrame(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the game could not start");
        return;
    }
    auto* view = game.Breeder();
    std::int32_t slot = game::ids::kFirstBred;
    double worst = 0, cpu = 0, cpuWorst = 0;
    int frames = 0;
    for (auto _ : state) {
        // Breed, look, open the save panel and choose a slot: half a second
        // at the quickest, as a player's taps go.
        view->Breed();
        game.host->Frames(15);
        view->OpenSavePanel();
        game.host->Frames(15);
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        view->confirmSave(slot);
        game.host->Frames(1);  // the frame's commit
        const double ms = Ms(t0), own = ThreadCpuMs() - c0;
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        cpu += own;
        cpuWorst = std::max(cpuWorst, own);
        ++frames;
        slot = slot + 1 < game::ids::kFirstBred + game::ids::kBredSlots ? slot + 1 : game::ids::kFirstBred;
        // Keep the next slot free: clear it through the breeder.
        if (game.Main()->CursedCharRef.count(slot)) {
            view->PassCharList(view->cachedCharList);
            view->confirmSave(slot);
            view->confirmSave(slot);
            game.host->Frames(1);
        }
    }
    state.counters["worst_ms"] = worst;
    state.counters["cpu_ms"] = frames > 0 ? cpu / frames : 0;
    state.counters["cpu_worst_ms"] = cpuWorst;
    game.Stop();
}
BENCHMARK(SaveFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace
