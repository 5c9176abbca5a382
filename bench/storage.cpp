// Storage costs of the game's busiest moments, on real encrypted files in a
// temp folder:
//   TenPullSaves      10 character saves, 2 history saves, 41 preference writes, one durable
//                     commit; all of it lives in "314", so the commit touches one file
//   UnlockSaves       a banner unlock with its fate bonus: "123" and "314" in one commit
//   WishFrameSlowDisk the ten-pull frame with every sync made to take 5 ms (a busy disk, a slow
//                     card): the frame's wall time is what the player waits for at a wish
// Each commit benchmark goes through the test file layer, which counts the syncs:
// syncs_per_commit are the ones made on the frame's own thread, worker_syncs_per_commit the
// ones a worker made meanwhile (checkpoints); slowest_frame_ms is the longest single frame.
//   ReadCharacters    ReadAllCharacterInfo over 300 stored characters
//   OpenAllFiles      opening the three files at start-up, key derivation at full strength included
//   OpenFilesOnly     the same with the key derivation cut to one round, to show what the files cost
//   OpenWithPrefetchedKey  full strength, the key derived beforehand on a worker thread (as the app
//                     does while it sets up the window): what remains on the start-up path

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>

#include "engine/core/Log.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "platform/storage/KeyDerivation.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/FaultVfs.h"

namespace fs = std::filesystem;
namespace K = game::PrefKeys;

namespace {

struct Folder {
    Folder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("glimmer-bench-" + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

platform::storage::StorageSettings Settings(const Folder& f, int rounds) {
    platform::storage::StorageSettings s;
    s.dataDir = f.path.string();
    s.password = platform::storage::kDefaultPassword;
    s.kdfIterations = rounds;
    return s;
}

// Opened storage with DBLocal on it; quiet log.
struct Game {
    explicit Game(const Folder& f, int rounds = 1000) {
        engine::Log::SetSink([](std::string_view) {});
        platform::storage::OpenShared(Settings(f, rounds));
        game::DBLocal::Replace(std::make_unique<game::DBLocal>());
        game::DBLocal::Instance().Init();
        platform::storage::CommitFrame();
    }
    ~Game() {
        game::DBLocal::Replace(nullptr);
        platform::storage::SetShared(nullptr);
    }
};

game::CharacterDataTree Character(int id) {
    game::CharacterDataTree ch;
    ch.CharID = id;
    ch.Element = game::eElementType::Hydro;
    ch.Rarity = 4;
    ch.BodyType = game::eBodyType::AdultF;
    ch.CopiesOwned = 1;
    ch.JoinTimestamp = 1766400000000;
    return ch;
}

// Syncs per commit over the measured loop, as counters.
struct SyncCounter {
    explicit SyncCounter(std::chrono::microseconds delay = {}) { vfs.DelaySyncs(delay); }
    void Start() { vfs.ResetSyncs(); }
    void Report(benchmark::State& state) {
        const double commits = static_cast<double>(state.iterations());
        state.counters["syncs_per_commit"] = static_cast<double>(vfs.Synced().size()) / commits;
        state.counters["worker_syncs_per_commit"] = vfs.SyncsElsewhere() / commits;
    }
    glimmer_test::FaultVfs vfs;
};

void TenPulls(benchmark::State& state, std::chrono::microseconds syncDelay) {
    SyncCounter syncs(syncDelay);
    Folder folder;
    Game g(folder);
    auto& db = game::DBLocal::Instance();
    auto& prefs = platform::storage::Prefs();
    game::BannerHistory limited{"limited", std::vector<int>{}, std::nullopt};
    std::vector<game::CharacterDataTree> chars;
    for (int i = 0; i < 120; ++i) chars.push_back(Character(i));
    const auto pity5 = K::Pity5(K::kLimited), pity4 = K::Pity4(K::kLimited), total = K::BannerTotalPull(K::kLimited);
    int n = 0;
    double slowest = 0;
    syncs.Start();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        K::PlayerFates.Set(prefs, K::PlayerFates.Get(prefs) - 10);
        for (int i = 0; i < 10; ++i) {
            auto& ch = chars[static_cast<std::size_t>((n * 10 + i) % 120)];
            ++ch.CopiesOwned;
            pity5.Set(prefs, pity5.Get(prefs) + 1);
            pity4.Set(prefs, pity4.Get(prefs) + 1);
            total.Set(prefs, total.Get(prefs) + 1);
            K::PlayerTotalPull.Set(prefs, K::PlayerTotalPull.Get(prefs) + 1);
            db.SaveCharacterInfo(ch);
            limited.PulledItems->push_back(ch.CharID);
        }
        db.SavePullHistory(limited);
        db.SavePullHistory(game::BannerHistory{"general", std::nullopt, std::vector<int>{1, 2, 3}});
        if (!platform::storage::CommitFrame()) state.SkipWithError("commit failed");
        slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        ++n;
    }
    syncs.Report(state);
    state.counters["slowest_frame_ms"] = slowest;
}
void TenPullSaves(benchmark::State& state) { TenPulls(state, {}); }
void WishFrameSlowDisk(benchmark::State& state) { TenPulls(state, std::chrono::milliseconds(5)); }
BENCHMARK(TenPullSaves)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(200);
// 200 frames: the log passes its checkpoint size about twice, so the worker's turns are in.
BENCHMARK(WishFrameSlowDisk)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(200);

void UnlockSaves(benchmark::State& state) {
    SyncCounter syncs;
    Folder folder;
    Game g(folder);
    auto& db = game::DBLocal::Instance();
    auto& prefs = platform::storage::Prefs();
    float banner = 100;
    syncs.Start();
    for (auto _ : state) {
        db.SaveAddUnlockedBanner(banner++);
        K::PlayerFates.Set(prefs, K::PlayerFates.Get(prefs) + 20);
        if (!platform::storage::CommitFrame()) state.SkipWithError("commit failed");
    }
    syncs.Report(state);
}
BENCHMARK(UnlockSaves)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(200);

void ReadCharacters(benchmark::State& state) {
    Folder folder;
    Game g(folder);
    auto& db = game::DBLocal::Instance();
    for (int i = 0; i < 300; ++i) db.SaveCharacterInfo(Character(i < 150 ? i : 1000 + i));
    platform::storage::CommitFrame();
    for (auto _ : state) {
        auto list = db.ReadAllCharacterInfo();
        if (!list || list->size() != 300) state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(ReadCharacters)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void Open(benchmark::State& state, int rounds, bool prefetch = false) {
    Folder folder;
    {
        Game g(folder);
        for (int i = 0; i < 300; ++i) game::DBLocal::Instance().SaveCharacterInfo(Character(i));
        game::DBLocal::Instance().SaveUidToDict("700000001", "nick");
        K::ResetAll();
    }
    // The files were keyed at 1000 rounds; re-key them at the measured
    // strength by starting over with the same content.
    fs::remove_all(folder.path);
    {
        Game g(folder, rounds);
        for (int i = 0; i < 300; ++i) game::DBLocal::Instance().SaveCharacterInfo(Character(i));
        K::ResetAll();
    }
    double kdf = 0;
    int derivations = 0;
    for (auto _ : state) {
        auto settings = Settings(folder, rounds);
        if (prefetch) {
            state.PauseTiming();
            settings.prefetchedKey = platform::storage::KeyPrefetch::Start(settings.dataDir, settings.password, rounds);
            settings.prefetchedKey->Wait(settings.password, rounds);
            state.ResumeTiming();
        }
        auto opened = platform::storage::Storage::Open(settings);
        if (!opened.storage) state.SkipWithError("open failed");
        kdf = opened.storage->Timings().keyDerivationMs;
        derivations = opened.storage->Timings().derivations;
    }
    state.counters["kdf_ms"] = kdf;
    state.counters["derivations"] = derivations;
}
void OpenAllFiles(benchmark::State& state) { Open(state, platform::storage::kDefaultKdfIterations); }
void OpenFilesOnly(benchmark::State& state) { Open(state, 1); }
void OpenWithPrefetchedKey(benchmark::State& state) { Open(state, platform::storage::kDefaultKdfIterations, true); }
BENCHMARK(OpenAllFiles)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(3);
BENCHMARK(OpenFilesOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(OpenWithPrefetchedKey)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->Iterations(3);

}  // namespace
