// The save as one file, on a large save: every character and weapon owned
// (200 documents, more than the catalogue holds), 80 bred characters and
// 10,000 pulls of history.
//
//   ExportLargeSave      --export: read the save, write the JSON with its checksum, synced
//   ImportLargeSave      --import --yes: read and check the file, back the current save up,
//                        replace both files in one commit
//   PanelExportSnapshot  the part of a panel export that runs on the frame (the snapshot)
//   PanelExportFrames    the real main screen exporting through its panel: the longest
//                        frame while the worker writes (counter longestFrameMs), and the
//                        longest of 20 frames of the same screen writing nothing

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "bench/BenchGame.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/SaveDataView.h"
#include "game/persistence/SaveFile.h"
#include "platform/storage/SaveContent.h"
#include "platform/storage/Storage.h"
#include "tests/support/FilledSave.h"

namespace fs = std::filesystem;
namespace sf = game::savefile;

namespace {

constexpr glimmer_test::SaveShape kLarge{.owned = 200, .bred = 80, .pulls = 10000, .salt = 3};

struct Folder {
    fs::path path = glimmer_bench::TempFolder();
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

platform::storage::StorageSettings Settings(const fs::path& dir, int rounds = 1000) {
    platform::storage::StorageSettings s;
    s.dataDir = dir.string();
    s.password = platform::storage::kDefaultPassword;
    s.kdfIterations = rounds;
    return s;
}

std::unique_ptr<platform::storage::Storage> LargeSave(const fs::path& dir, int rounds = 1000) {
    auto opened = platform::storage::Storage::Open(Settings(dir, rounds));
    if (!opened.storage) return nullptr;
    glimmer_test::FillSave(*opened.storage, kLarge);
    opened.storage->CommitFrame();
    return std::move(opened.storage);
}

void ExportLargeSave(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    Folder dir, files;
    auto st = LargeSave(dir.path);
    if (!st) return state.SkipWithError("the save did not open");
    const std::string out = (files.path / "save.json").string();
    for (auto _ : state) {
        std::string error;
        if (!sf::ExportSave(*st, out, "bench", error)) return state.SkipWithError(error.c_str());
    }
    state.counters["fileKiB"] = static_cast<double>(fs::file_size(out)) / 1024.0;
}
BENCHMARK(ExportLargeSave)->Unit(benchmark::kMillisecond);

void ImportLargeSave(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    Folder from, to, files;
    const std::string file = (files.path / "save.json").string();
    {
        auto st = LargeSave(from.path);
        std::string error;
        if (!st || !sf::ExportSave(*st, file, "bench", error)) return state.SkipWithError("no file to import");
    }
    auto st = LargeSave(to.path);
    if (!st) return state.SkipWithError("the save did not open");
    for (auto _ : state) {
        auto read = sf::ReadArchiveFile(file);
        std::string error;
        if (!read.archive || !sf::ImportSave(*st, *read.archive, "bench", error)) return state.SkipWithError("refused");
    }
}
BENCHMARK(ImportLargeSave)->Unit(benchmark::kMillisecond);

void PanelExportSnapshot(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    Folder dir;
    auto st = LargeSave(dir.path);
    if (!st) return state.SkipWithError("the save did not open");
    for (auto _ : state) benchmark::DoNotOptimize(platform::storage::ReadSaveContent(*st));
}
BENCHMARK(PanelExportSnapshot)->Unit(benchmark::kMillisecond);

void PanelExportFrames(benchmark::State& state) {
    engine::Log::SetSink([](std::string_view) {});
    Folder dir;
    // The game's own password and key strength: the game opens this folder.
    LargeSave(dir.path, platform::storage::kDefaultKdfIterations).reset();
    std::string error;
    auto host = glimmer_bench::StartGame(dir.path.string(), error);
    if (!host) return state.SkipWithError(error.c_str());
    host->Frames(3);
    auto* keeper = host->scene().Find("SaveDataKeeper", false);
    auto* view = keeper ? keeper->GetComponent<game::SaveDataView>() : nullptr;
    if (!view) return state.SkipWithError("no save data panel");
    view->WaitForWorker(std::chrono::seconds{60});  // the day's backup
    host->Frames(1);
    // The same screen's frames with nothing being written, for comparison.
    double idle = 0;
    for (int i = 0; i < 20; ++i) {
        const auto start = std::chrono::steady_clock::now();
        host->Frames(1);
        idle = std::max(idle, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    double longest = 0;
    for (auto _ : state) {
        view->Open();
        // The tap's frame takes the snapshot: it counts as that frame's work.
        bool tapFrame = true;
        while (tapFrame || view->WorkerBusy()) {
            const auto start = std::chrono::steady_clock::now();
            if (tapFrame) view->OnExport();
            tapFrame = false;
            host->Frames(1);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    state.counters["longestFrameMs"] = longest;
    state.counters["longestIdleFrameMs"] = idle;
}
BENCHMARK(PanelExportFrames)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
