// Asset generation speed: the clean build makes about 3,000 files and must
// finish within three minutes on two cores, so one file needs to stay well
// under about 100 ms of one core on average.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Sound.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace {

// Times five generators, four for pictures and one for sound, each handed a path of its own in the
// temporary folder. Sample supplies the same fixed record to the four picture benchmarks, so their
// figures can be compared between runs; the sound benchmark passes a name instead. Inputs and path
// are built before the loop, so the loop holds the generator call alone, and the file is removed
// afterwards.
assetgen::Record Sample() {
    assetgen::Record r;
    r.id = 17;
    r.name = "Maribel";
    r.element = 2;
    r.rarity = 5;
    r.bodyType = 2;
    r.hair = assetgen::Hex(0x506AC8);
    r.skin = assetgen::Hex(0xFFE3CC);
    return r;
}

// The process id keeps two bench processes running at once off each other's files: process 4242
// gets glimmer_bench_4242_portrait.png.
std::string Out(const char* name) {
    return (std::filesystem::temp_directory_path() / ("glimmer_bench_" + std::to_string(getpid()) + "_" + name)).string();
}

void BM_Portrait(benchmark::State& state) {
    const auto r = Sample();
    const auto path = Out("portrait.png");
    for (auto _ : state) assetgen::MakePortrait(r, path);
    // One removal is enough, since every iteration used the same path. If no file is there, remove
    // returns false and does not throw.
    std::filesystem::remove(path);
}
BENCHMARK(BM_Portrait)->Unit(benchmark::kMillisecond);

void BM_Splash(benchmark::State& state) {
    const auto r = Sample();
    const auto path = Out("splash.png");
    for (auto _ : state) assetgen::MakeSplash(r, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_Splash)->Unit(benchmark::kMillisecond);

void BM_Constellation(benchmark::State& state) {
    const auto r = Sample();
    const auto path = Out("con.png");
    for (auto _ : state) assetgen::MakeConstellation(r, 3, path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_Constellation)->Unit(benchmark::kMillisecond);

void BM_DollPart(benchmark::State& state) {
    const auto r = Sample();
    const auto path = Out("doll.png");
    for (auto _ : state) assetgen::MakeDollPart(r, "clothing_shirtFront", path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_DollPart)->Unit(benchmark::kMillisecond);

void BM_BattleMusic(benchmark::State& state) {
    const auto path = Out("bgm.wav");
    for (auto _ : state) assetgen::MakeSound("BGM_Blue", path);
    std::filesystem::remove(path);
}
BENCHMARK(BM_BattleMusic)->Unit(benchmark::kMillisecond);

}  // namespace
