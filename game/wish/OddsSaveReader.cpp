/*
 * Gets the pull state of one banner kind out of a player's save, from which it only copies. The
 * preferences file and its journal go into a temporary folder, the storage layer opens that copy,
 * and the folder is deleted when the read ends. A refusal returns false with the reason in
 * `error`; `state` is assigned only on success.
 */
#include "game/wish/OddsSaveReader.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "game/wish/PullStateStore.h"
#include "platform/paths/Paths.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"

namespace game::odds {

namespace fs = std::filesystem;

namespace {

// Removes the copy however the read ends.
struct TempFolder {
    fs::path path;
    TempFolder() {
        std::random_device rd;
        path = fs::temp_directory_path() / ("glimmerfold-odds-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed delete from throwing out of the destructor, which
        // would end the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

bool ReadPullStateFromSave(const std::string& dataDir, pulls::BannerKind kind, float latestBanner,
                           pulls::PullState& state, std::string& error, int kdfIterations) {
    const std::string dir = dataDir.empty() ? platform::paths::DataDir() : dataDir;
    if (dir.empty()) {
        error = "the game's data folder is unknown on this system; pass --data-dir";
        return false;
    }
    const fs::path prefs = fs::path(dir) / platform::storage::kPrefsFile;
    std::error_code ec;
    if (!fs::is_regular_file(prefs, ec)) {
        error = "no save found in " + dir;
        return false;
    }
    // Declared ahead of `opened` and so destroyed after it: the storage result is gone before its
    // folder is deleted.
    TempFolder copy;
    for (const char* suffix : {"", "-journal"}) {
        const fs::path from = fs::path(dir) / (std::string(platform::storage::kPrefsFile) + suffix);
        // A missing journal is skipped, while a copy that fails ends the read.
        if (!fs::exists(from, ec)) continue;
        fs::copy_file(from, copy.path / from.filename(), fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + from.string() + ": " + ec.message();
            return false;
        }
    }
    platform::storage::StorageSettings settings;
    settings.dataDir = copy.path.string();
    settings.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    settings.kdfIterations = kdfIterations;
    auto opened = platform::storage::Storage::Open(settings);
    if (!opened.storage) {
        error = opened.error;
        return false;
    }
    // Opening is not enough: a preferences file listed as recovered counts as unreadable, so no
    // state is reported from it.
    for (const auto& r : opened.storage->Recovered()) {
        if (r.fileName == platform::storage::kPrefsFile) {
            error = "the save in " + dir + " cannot be read with the game's password";
            return false;
        }
    }
    state = ReadPullState(opened.storage->Prefs(), kind, latestBanner);
    return true;
}

}  // namespace game::odds
