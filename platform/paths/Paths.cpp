#include "platform/paths/Paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform::paths {

namespace fs = std::filesystem;

namespace {
std::string& DataSlot() {
    static std::string dir;
    return dir;
}
std::string& CacheSlot() {
    static std::string dir;
    return dir;
}
std::string Ensure(const std::string& dir) {
    if (dir.empty()) return dir;
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}
}  // namespace

std::string DataDir() {
    if (DataSlot().empty()) {
        if (char* pref = SDL_GetPrefPath("Glimmerfold", "Glimmerfold")) {
            DataSlot() = pref;
            SDL_free(pref);
        }
    }
    return Ensure(DataSlot());
}

void SetDataDir(std::string dir) { DataSlot() = std::move(dir); }

std::string DataDirName() {
    if (!DataSlot().empty()) return DataSlot();
#ifdef __linux__
    // Where SDL_GetPrefPath puts it on this system, which would create it.
    const char* base = std::getenv("XDG_DATA_HOME");
    std::string root;
    if (base != nullptr && *base != '\0') root = base;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') root = std::string(home) + "/.local/share";
    else return {};
    return root + "/Glimmerfold/Glimmerfold/";
#else
    return DataDir();
#endif
}

std::string CacheDir() {
    if (!CacheSlot().empty()) return Ensure(CacheSlot());
    // The game's own folder, like an app's cache on a phone: files handed to
    // other programs stay with this player's data, not in a folder every
    // user and every copy of the game shares.
    if (const std::string data = DataDir(); !data.empty()) return Ensure((fs::path(data) / "cache").string());
    return {};
}

void SetCacheDir(std::string dir) { CacheSlot() = std::move(dir); }

std::string ProgramDir(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        SDL_free(base);
        return dir;
    }
    std::error_code ec;
    return std::filesystem::absolute(argv0 ? argv0 : ".", ec).parent_path().string();
}

std::string DataDirFromArgs(int argc, const char* const* argv) {
    constexpr std::string_view kFlag = "--data-dir";
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == kFlag && i + 1 < argc) return argv[i + 1];
        if (arg.size() > kFlag.size() && arg.substr(0, kFlag.size()) == kFlag && arg[kFlag.size()] == '=') {
            return std::string(arg.substr(kFlag.size() + 1));
        }
    }
    return {};
}

}  // namespace platform::paths
