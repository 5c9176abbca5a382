#include "app/GameMain.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/CommandLine.h"
#include "app/GameServices.h"
#include "app/Settings.h"
#include "engine/core/Random.h"
#include "engine/host/Host.h"
#include "engine/host/ScriptRunner.h"
#include "platform/paths/Paths.h"

namespace app {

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
    if (cl.help) {
        std::printf("%s\n", Usage());
        return 0;
    }
    if (!settings.dataDir.empty()) platform::paths::SetDataDir(settings.dataDir);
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
    engine::Scene& scene = host->scene();
    if (!InstallGameServices(*host, services, error)) {
        std::fprintf(stderr, "glimmerfold: %s\n", error.c_str());
        return 2;
    }
    scene.Reload();

    const bool scripted = cl.headless || cl.frames > 0 || !cl.screenshot.empty() || !cl.script.empty();
    if (!scripted) {
        host->RunUntilQuit();
        return 0;
    }
    // A first frame, so every component has started before the script acts.
    host->Frames(1);
    if (!cl.script.empty()) {
        engine::ScriptRunner runner(*host, std::cout);
        if (!runner.RunFile(cl.script)) return 1;
    }
    if (cl.frames > 0) host->Frames(cl.frames);
    if (!cl.screenshot.empty()) {
        if (!host->Screenshot(cl.screenshot, error)) {
            std::fprintf(stderr, "glimmerfold: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace app
