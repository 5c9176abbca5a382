// The whole game process, from spawn to exit, run off-screen so that it
// stops right after its first frame: loading the program and its libraries,
// deriving the save key, opening the saves, installing the services,
// building the main screen, drawing it once, closing the files.
//   FirstStart  an empty data folder: the save files are made.
//   LaterStart  the folder of an earlier run: the files are opened.
// Goal: at most 250 ms on a quiet machine. Wall time per run; "cpu_ms" is the
// process's own CPU time (all its threads).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchGame.h"

extern char** environ;

namespace {

std::string GameProgram() {
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "app" / "glimmerfold").string();
}

// One run; false when the game could not be started or did not end well.
bool RunGame(const std::string& dataDir, double& wallMs, double& cpuMs) {
    const std::string program = GameProgram();
    std::vector<std::string> args = {program, "--headless", "--data-dir", dataDir};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Start(benchmark::State& state, bool fresh) {
    const auto dir = glimmer_bench::TempFolder("glimmer-coldstart-");
    double wall = 0, cpu = 0, cpuTotal = 0;
    if (!fresh && !RunGame(dir.string(), wall, cpu)) state.SkipWithError("the game did not start and end well");
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            std::filesystem::remove_all(dir);
            std::filesystem::create_directories(dir);
            state.ResumeTiming();
        }
        if (!RunGame(dir.string(), wall, cpu)) {
            state.SkipWithError("the game did not start and end well");
            break;
        }
        state.SetIterationTime(wall / 1e3);
        cpuTotal += cpu;
    }
    state.counters["cpu_ms"] = benchmark::Counter(cpuTotal, benchmark::Counter::kAvgIterations);
    std::filesystem::remove_all(dir);
}

void FirstStart(benchmark::State& state) { Start(state, true); }
void LaterStart(benchmark::State& state) { Start(state, false); }
BENCHMARK(FirstStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(LaterStart)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
