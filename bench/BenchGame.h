#pragma once
// What the benchmarks that play the real game share: a fresh data folder, the
// built asset folder beside the benchmark, and the game started over them the
// way main() starts it (key derived ahead, services installed, scene built).

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "app/GameServices.h"
#include "engine/host/Host.h"
#include "game/persistence/DBLocal.h"
#include "platform/assets/AssetSystem.h"
#include "platform/storage/Storage.h"

namespace glimmer_bench {

inline std::filesystem::path TempFolder(const std::string& prefix = "glimmer-bench-") {
    std::random_device rd;
    auto p = std::filesystem::temp_directory_path() / (prefix + std::to_string(rd()));
    std::filesystem::create_directories(p);
    return p;
}

// The built asset folder beside the benchmark's own folder.
inline std::string AssetRoot() {
    return platform::assets::DefaultRoot((std::filesystem::canonical("/proc/self/exe").parent_path()).string());
}

// Null, with `error` set, when the game could not start.
inline std::unique_ptr<engine::Host> StartGame(const std::string& dataDir, std::string& error) {
    app::GameServicesOptions options;
    options.dataDir = dataDir;
    options.assetRoot = AssetRoot();
    options.realUrlOpener = false;
    options.prefetchedKey = app::PrefetchSaveKey(options);  // as main() does
    auto host = engine::Host::Create({}, error);
    if (!host || !app::InstallGameServices(*host, options, error)) return nullptr;
    host->scene().Reload();
    return host;
}

// Undoes StartGame: the scene first, then the services it used, then the
// data folder (none when `dataDir` is empty).
inline void StopGame(std::unique_ptr<engine::Host>& host, const std::filesystem::path& dataDir = {}) {
    host.reset();
    game::DBLocal::Replace(nullptr);
    platform::storage::SetShared(nullptr);
    platform::assets::SetShared(nullptr);
    if (!dataDir.empty()) std::filesystem::remove_all(dataDir);
}

}  // namespace glimmer_bench
