#pragma once
// Everything the main screen needs from the platform before its first frame,
// installed once per process (they outlive scene reloads): the save files,
// the asset system feeding the renderer, the localisation table, the ad
// network stand-in, analytics, the URL opener; then the screen itself as the
// scene's builder.

#include <memory>
#include <string>

#include "app/screens/MainScreenBuilder.h"

namespace engine {
class Host;
}
namespace platform::storage {
class KeyPrefetch;
}

namespace app {

struct Settings;

struct GameServicesOptions {
    std::string dataDir;      // empty: the platform's per-user folder
    std::string assetRoot;    // the built asset folder
    bool realUrlOpener = true;
    bool adsAvailable = true;
    float adVideoSeconds = 5.0f;
    game::MainScreenSettings links;
    game::ShowcaseSettings showcase;
    std::string showcaseSettingsFile;
    // The save key, derived on a worker thread while the window starts.
    std::shared_ptr<platform::storage::KeyPrefetch> prefetchedKey;
};

// Where the save files live (the option, else the platform's folder).
std::string SaveFolder(const GameServicesOptions& options);
// Starts deriving the save key at once; call before creating the window.
std::shared_ptr<platform::storage::KeyPrefetch> PrefetchSaveKey(const GameServicesOptions& options);

// The settings' values for the services (links, ad key, ad availability).
GameServicesOptions ServicesFromSettings(const Settings& settings, const std::string& exeDir);

// Opens storage, installs the shared services and makes the main screen the
// scene's builder (without building it yet). False with a plain reason when
// the game cannot start (the save files cannot be opened, the catalogue is
// broken); the reason never holds a secret.
bool InstallGameServices(engine::Host& host, const GameServicesOptions& options, std::string& error);

}  // namespace app
