// The character archive and its doll, off-screen, as the game runs them,
// with every catalogue character and weapon owned and all 80 bred slots
// filled.
//   FirstShow    the first opening: the grids built, the tiles painted and
//                the frame drawn. Goal: at most 50 ms.
//   LaterShow    closing and opening again, with its frame. Goal: at most
//                10 ms.
//   ScrollFrame  one frame while the character grid scrolls, drawn to the
//                off-screen canvas; the grid is swept from the top, so rows
//                appear for the first time as a player's first scroll
//                shows them. Goal: the worst frame ("worst_ms") at most
//                16 ms.
//   DollDraw     drawing a 20-layer doll with its pictures loaded. Goal: at
//                most 1 ms.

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
#include "app/screens/ArchiveBuilder.h"
#include "app/screens/DollBuilder.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "game/breeder/DollHolder2D.h"
#include "game/collection/CharacterArchiveView.h"
#include "game/persistence/DBLocal.h"
#include "game/wish/MainWishViewController.h"
#include "platform/assets/AssetSystem.h"
#include "platform/storage/Storage.h"
#include "bench/BenchGame.h"

namespace {

using glimmer_bench::TempFolder;

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point since) { return std::chrono::duration<double, std::milli>(Clock::now() - since).count(); }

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
        // All 80 bred slots, each drawn from a catalogue character's parts.
        const auto& chars = Main()->CharData.data;
        for (int slot = 0; slot < 80; ++slot) {
            game::CharacterDataTree bred;
            bred.CharID = game::ids::kFirstBred + slot;
            bred.MemeName = "Bred " + std::to_string(slot);
            bred.BodyType = game::eBodyType::TeenF;
            bred.Rarity = 4;
            const auto& parent = chars[static_cast<std::size_t>(slot) % chars.size()];
            for (const auto* group : {&game::StandardDollParts().hair, &game::StandardDollParts().clothing,
                                      &game::StandardDollParts().special})
                for (const auto& part : *group) bred.CurseSave[part] = parent->Name + "/" + std::to_string(parent->CharID);
            game::DBLocal::Instance().SaveCursedCharInfo(bred);
        }
        host->Frames(1);
        Rebuild();
        return true;
    }
    // A fresh scene whose archive has never been shown, everything owned.
    void Rebuild() {
        host->scene().Reload();
        host->Frames(1);
        auto* mvc = Main();
        for (const auto* db : {&mvc->CharData, &mvc->WepData})
            for (const auto& ch : db->data) ch->CopiesOwned = std::max(ch->CopiesOwned, 1);
        // Pictures of the main screen arrive first, as they would by the
        // time a player opens the archive.
        for (int i = 0; i < 600 && (i < 10 || app::SpriteStreamer::Pending() > 0); ++i) host->Frames(1);
    }
    game::MainWishViewController* Main() { return game::FindMainScreen(host->scene()); }
    game::CharacterArchiveView* Archive() { return host->scene().FindComponent<game::CharacterArchiveView>(true); }
    void Stop() {
        glimmer_bench::StopGame(host, dir);
    }
};

void FirstShow(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the game could not start");
        return;
    }
    std::size_t tiles = 0;
    for (auto _ : state) {
        app::OpenArchive(game.host->scene());
        game.host->Frames(1);
        state.PauseTiming();
        tiles = game.Archive()->savedPortraits.size() + game.Archive()->savedCursedPortraits.size();
        game.Rebuild();
        state.ResumeTiming();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    game.Stop();
}
BENCHMARK(FirstShow)->Unit(benchmark::kMillisecond)->Iterations(8);

void LaterShow(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the game could not start");
        return;
    }
    app::OpenArchive(game.host->scene());
    for (int i = 0; i < 300 && (i < 10 || app::SpriteStreamer::Pending() > 0); ++i) game.host->Frames(1);
    for (auto _ : state) {
        game.Archive()->Close();
        game.host->Frames(1);
        const auto t0 = Clock::now();
        app::OpenArchive(game.host->scene());
        game.host->Frames(1);
        state.SetIterationTime(Ms(t0) / 1000.0);
    }
    game.Stop();
}
BENCHMARK(LaterShow)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

void ScrollFrame(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the game could not start");
        return;
    }
    app::OpenArchive(game.host->scene());
    for (int i = 0; i < 600 && (i < 10 || app::SpriteStreamer::Pending() > 0); ++i) game.host->Frames(1);
    auto* scroll = game.Archive()->CharScroll.get();
    float direction = -40.0f;
    double worst = 0, total = 0;
    int over = 0, frames = 0;
    for (auto _ : state) {
        if (scroll->verticalNormalizedPosition() <= 0.001f) direction = 40.0f;
        if (scroll->verticalNormalizedPosition() >= 0.999f) direction = -40.0f;
        const auto t0 = Clock::now();
        scroll->ScrollBy({0, direction});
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
    game.Stop();
}
BENCHMARK(ScrollFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

void DollDraw(benchmark::State& state) {
    Game game;
    if (!game.Start()) {
        state.SkipWithError("the game could not start");
        return;
    }
    // The doll alone on the canvas, its pictures loaded.
    game.host->scene().SetBuilder([](engine::Scene& s) {
        auto& root = s.CreateObject("Canvas");
        root.Stretch();
        root.AddComponent<app::SpriteStreamer>();
        app::BuildDoll2D(root, "Doll", 760, 140, 400, 600);
    });
    game.host->scene().Reload();
    auto* doll = game.host->scene().FindComponent<game::DollHolder2D>(true);
    auto ch = std::make_shared<game::CharacterDataTree>();
    ch->CharID = 3;
    ch->Name = "Caddoric";
    ch->BodyType = game::eBodyType::TeenM;
    doll->SetDoll(ch);
    // Every part answers (found or not) within a few frames of decoding.
    auto settled = [doll] {
        int shown = 0;
        for (auto& l : doll->charImgs) shown += l->gameObject().activeSelf() && l->sprite ? 1 : 0;
        return shown >= 16;
    };
    for (int i = 0; i < 900 && (i < 10 || !settled()); ++i) game.host->Frames(1);
    int layers = 0;
    for (auto& l : doll->charImgs) layers += l->gameObject().activeSelf() ? 1 : 0;
    // The canvas costs something without the doll too; only the doll counts.
    auto median = [&](int n) {
        std::vector<double> ms;
        for (int i = 0; i < n; ++i) {
            const auto t0 = Clock::now();
            game.host->RenderNow();
            ms.push_back(Ms(t0));
        }
        std::nth_element(ms.begin(), ms.begin() + n / 2, ms.end());
        return ms[static_cast<std::size_t>(n / 2)];
    };
    doll->gameObject().SetActive(false);
    const double empty = median(60);
    doll->gameObject().SetActive(true);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        game.host->RenderNow();
        state.SetIterationTime(std::max(0.0, Ms(t0) - empty) / 1000.0);
    }
    state.counters["empty_canvas_ms"] = empty;
    state.counters["layers_drawn"] = layers;
    state.counters["layers"] = static_cast<double>(doll->charImgs.size());
    game.Stop();
}
BENCHMARK(DollDraw)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

}  // namespace
