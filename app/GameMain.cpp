#include "app/GameMain.h"

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "app/SaveCommands.h"
#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/Host.h"
#include "engine/host/ScriptRunner.h"
#include "game/persistence/DBLocal.h"
#include "platform/paths/Paths.h"
#include "platform/storage/Storage.h"

namespace app {

namespace {

// SIGTERM and SIGINT end the run after the frame in progress, so that its
// saves commit and the files close; a second one ends it at once.
void StopOnSignal(int) { engine::Host::RequestStop(); }

void InstallStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = StopOnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

// The end of every run that opened the saves: the last frame's writes
// commit, the files close (the folder's lock goes with them), and a disk
// that still refuses saves is reported rather than passed over.
int CloseSaves(std::unique_ptr<engine::Host>& host, int status) {
    host.reset();
    platform::storage::Storage* storage = platform::storage::Shared();
    const bool committed = !storage || storage->CommitFrame();
    const bool refused = !committed || (storage && storage->SavingFails());
    game::DBLocal::Replace(nullptr);
    platform::storage::SetShared(nullptr);
    engine::Log::CloseFile();
    if (refused) {
        std::fprintf(stderr, "glimmerfold: %s\n", game::DBLocal::kSaveFailedText);
        return status == 0 ? 1 : status;
    }
    return status;
}

// --- The console and the log file ------------------------------------------------
//
// Every log line goes to glimmerfold.log in the data folder; the console
// shows warnings and errors only, unless --verbose. At 1 MiB the file
// becomes glimmerfold.log.1 (the older ones move up), and the three newest
// old files are kept.
constexpr const char* kLogFileName = "glimmerfold.log";
constexpr std::uintmax_t kLogFileMaxBytes = 1u << 20;
constexpr int kOldLogFilesKept = 3;

std::string LogFileIn(const std::string& dataDir) {
    return dataDir.empty() ? std::string() : (std::filesystem::path(dataDir) / kLogFileName).string();
}

// Once the saves are open (this copy holds the folder), so that a second
// copy refused at start never writes into the running one's log.
void OpenLogFile() {
    const std::string path = LogFileIn(platform::paths::DataDir());
    if (path.empty()) return;
    std::string error;
    if (!engine::Log::OpenFile(path, kLogFileMaxBytes, kOldLogFilesKept, error)) engine::Log::Warn(error);
    else engine::Log::Line("--- ", VersionText(), " started");
}

}  // namespace

int RunGame(int argc, const char* const* argv) {
    Settings settings;
    std::string error;
    if (!Settings::FromEnvironment(settings, error)) {
        std::fprintf(stderr, "glimmerfold: %s\n", error.c_str());
        return 2;
    }
    CommandLine cl;
    if (!ParseCommandLine(argc, argv, cl, settings, error)) {
        std::fprintf(stderr, "glimmerfold: %s\n%s\n", error.c_str(), Usage());
        return 2;
    }
    engine::Log::SetConsoleVerbose(cl.verbose);
    if (cl.help || cl.version) {
        if (!settings.dataDir.empty()) platform::paths::SetDataDir(settings.dataDir);
        const std::string dataDir = platform::paths::DataDirName();
        const std::string text = cl.help ? HelpText(dataDir, LogFileIn(dataDir)) : VersionText() + "\n";
        std::fputs(text.c_str(), stdout);
        return 0;
    }
    if (!cl.script.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(cl.script, ec)) {
            const char* what = std::filesystem::is_directory(cl.script, ec) ? "a folder"
                               : std::filesystem::exists(cl.script, ec)       ? "not a plain file"
                                                                              : "not there";
            std::fprintf(stderr, "glimmerfold: cannot read the script %s: it is %s (--script needs a script file)\n",
                         cl.script.c_str(), what);
            return 2;
        }
    }
    if (!settings.dataDir.empty()) platform::paths::SetDataDir(settings.dataDir);
    if (cl.SaveCommand()) {
        OpenLogFile();
        const GameServicesOptions options = ServicesFromSettings(settings, platform::paths::ProgramDir(argc > 0 ? argv[0] : nullptr));
        return RunSaveCommand(cl, options, std::cin, std::cout, std::cerr);
    }
    if (settings.seed) engine::Random::Seed(*settings.seed);
    else engine::Random::Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    // The save key derives on a worker thread while the window and renderer start.
    GameServicesOptions services = ServicesFromSettings(settings, platform::paths::ProgramDir(argc > 0 ? argv[0] : nullptr));
    services.prefetchedKey = PrefetchSaveKey(services);

    engine::Host::Options options;
    options.headless = cl.headless;
    options.windowWidth = settings.windowWidth;
    options.windowHeight = settings.windowHeight;
    auto host = engine::Host::Create(options, error);
    if (!host) {
        if (!cl.headless) {
            std::fprintf(stderr, "glimmerfold: no display available (%s); use --headless to run off-screen\n", error.c_str());
        } else {
            std::fprintf(stderr, "glimmerfold: %s\n", error.c_str());
        }
        return 2;
    }
    // After the video set-up, which installs handlers of its own.
    InstallStopSignals();
    engine::Scene& scene = host->scene();
    if (!InstallGameServices(*host, services, error)) {
        std::fprintf(stderr, "glimmerfold: %s\n", error.c_str());
        return CloseSaves(host, 2);
    }
    OpenLogFile();
    scene.Reload();

    const bool scripted = cl.headless || cl.frames > 0 || !cl.screenshot.empty() || !cl.script.empty();
    if (!scripted) {
        host->RunUntilQuit();
        return CloseSaves(host, 0);
    }
    // A first frame, so every component has started before the script acts.
    host->Frames(1);
    if (!cl.script.empty()) {
        engine::ScriptRunner runner(*host, std::cout);
        if (!runner.RunFile(cl.script)) return CloseSaves(host, 1);
    }
    // A stop from outside ends the run here, successfully: nothing failed.
    if (host->quitRequested()) return CloseSaves(host, 0);
    if (cl.frames > 0) host->Frames(cl.frames);
    if (!cl.screenshot.empty() && !host->quitRequested()) {
        if (!host->Screenshot(cl.screenshot, error)) {
            std::fprintf(stderr, "glimmerfold: %s\n", error.c_str());
            return CloseSaves(host, 1);
        }
    }
    return CloseSaves(host, 0);
}

}  // namespace app
