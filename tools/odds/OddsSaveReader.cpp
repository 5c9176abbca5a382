#include "tools/odds/OddsSaveReader.h"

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

// Removes the copy however the read ends. `error` is set when no private
// folder could be made (TMPDIR unusable, disk full).
struct TempFolder {
    fs::path path;
    std::string error;
    TempFolder() {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec) {
            error = "no usable temporary folder (" + ec.message() + ")";
            return;
        }
        std::random_device rd;
        const fs::path candidate = base / ("glimmerfold-odds-" + std::to_string(rd()) + std::to_string(rd()));
        if (!fs::create_directory(candidate, ec) || ec) {
            error = "cannot make a temporary folder in " + base.string() + (ec ? " (" + ec.message() + ")" : "");
            return;
        }
        path = candidate;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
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
    // The counters live in "314"; a save the game has not opened since its
    // preferences moved there still has them in the earlier file.
    namespace st = platform::storage;
    std::error_code ec;
    const bool general = fs::is_regular_file(fs::path(dir) / st::kGeneralFile, ec);
    const bool legacy = fs::is_regular_file(fs::path(dir) / st::kLegacyPrefsFile, ec);
    if (!general && !legacy) {
        error = "no save found in " + dir;
        return false;
    }
    // Opening a save can write to it (a journal left by a crash is rolled
    // back, an earlier preference file imported): work on a copy.
    TempFolder copy;
    if (!copy.error.empty()) {
        error = copy.error;
        return false;
    }
    for (const char* file : {st::kGeneralFile, st::kLegacyPrefsFile}) {
        // The write-ahead log holds the newest frames; its index is rebuilt
        // from it, so it is not copied. The file before its log: a log
        // copied later is only newer, and frames past its end are ignored.
        for (const char* suffix : {"", "-journal", "-wal"}) {
            const fs::path from = fs::path(dir) / (std::string(file) + suffix);
            if (!fs::exists(from, ec)) continue;
            fs::copy_file(from, copy.path / from.filename(), fs::copy_options::overwrite_existing, ec);
            if (ec) {
                error = "cannot copy " + from.string() + ": " + ec.message();
                return false;
            }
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
    for (const auto& r : opened.storage->Recovered()) {
        if (r.fileName == st::kGeneralFile || r.fileName == st::kLegacyPrefsFile) {
            error = r.damaged ? "the save in " + dir + " is damaged (" + r.reason + ")"
                              : "the save in " + dir + " cannot be read with the game's password";
            return false;
        }
    }
    state = ReadPullState(opened.storage->Prefs(), kind, latestBanner);
    return true;
}

}  // namespace game::odds
