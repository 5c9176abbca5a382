#include "app/GameServices.h"

#include <SDL.h>

#include <filesystem>

#include "app/Settings.h"
#include "app/SpriteStreamer.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareSheet.h"
#include "platform/localization/Localization.h"
#include "platform/paths/Paths.h"
#include "platform/storage/Storage.h"
#include "platform/url/UrlOpener.h"

namespace app {

GameServicesOptions ServicesFromSettings(const Settings& settings, const std::string& exeDir) {
    GameServicesOptions o;
    o.dataDir = settings.dataDir;
    o.assetRoot = platform::assets::DefaultRoot(exeDir);
    o.links.chatInviteLink = settings.chatInviteLink;
    o.links.siblingAppPage = settings.siblingAppPage;
    o.links.appIdentifier = settings.appIdentifier;
    o.links.adAppKey = settings.adAppKey;
    o.adsAvailable = settings.adsAvailable;
    o.adVideoSeconds = settings.adVideoSeconds;
    return o;
}

std::string ExecutableDir(const char* argv0) {
    if (char* base = SDL_GetBasePath()) {
        std::string dir = base;
        SDL_free(base);
        return dir;
    }
    std::error_code ec;
    return std::filesystem::absolute(argv0 ? argv0 : ".", ec).parent_path().string();
}

bool InstallGameServices(engine::Host& host, const GameServicesOptions& options, std::string& error) {
    if (!options.dataDir.empty()) platform::paths::SetDataDir(options.dataDir);
    const std::string dataDir = platform::paths::DataDir();
    if (dataDir.empty()) {
        error = "no folder for the save files (set --data-dir)";
        return false;
    }

    // Saves: opened once, committed at the end of every frame.
    platform::storage::StorageSettings storage;
    storage.dataDir = dataDir;
    storage.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    if (std::string why = platform::storage::OpenShared(storage); !why.empty()) {
        error = why;
        return false;
    }
    host.loop().AddEndOfFrameHook([] { platform::storage::CommitFrame(); });

    // Pictures decode off the main loop and become the renderer's textures on it.
    SpriteStreamer::ForgetAll();
    platform::assets::SetShared(
        std::make_unique<platform::assets::AssetSystem>(options.assetRoot, platform::assets::RendererUploader(host.renderer())));

    // Sound, and the share sheet with the screen it captures.
    platform::audio::SetShared(std::make_unique<platform::audio::SdlMixerAudio>(options.assetRoot));
    platform::share::SetShared(std::make_unique<platform::share::DesktopShareSheet>());
    platform::share::SetScreenCapture([renderer = &host.renderer()](platform::share::CapturedImage& out, std::string& why) {
        out.width = 1920;
        out.height = 1080;
        return renderer->ReadPixels(out.rgba, why);
    });

    // Texts.
    if (auto csv = platform::assets::Shared()->LoadText("Text/localization")) {
        platform::Localization table;
        if (table.LoadCsv(*csv)) platform::SetLoc(std::move(table));
        else engine::Log::Line("localisation table unreadable: ", table.error());
    } else {
        engine::Log::Line("no localisation table under ", options.assetRoot, "; showing built-in English");
    }

    // The catalogue.
    auto loaded = game::LoadCatalogue(game::CatalogueFolderUnder(options.assetRoot));
    if (!loaded.ok()) {
        error = "the catalogue cannot be read: " + loaded.error;
        return false;
    }

    // Ads, analytics, links.
    auto ads = std::make_shared<platform::ads::StandInAdNetwork>(
        platform::ads::StandInOptions{options.adsAvailable, options.adVideoSeconds});
    ads->AttachScene(&host.scene());
    platform::ads::SetNetwork(ads);
    platform::analytics::SetService(
        std::make_shared<platform::analytics::JsonLinesAnalytics>(platform::analytics::DefaultEventFile(dataDir)));
    if (options.realUrlOpener) platform::url::SetOpener(std::make_shared<platform::url::SdlUrlOpener>());

    // The back key closes the shared pop-up.
    engine::Scene* scene = &host.scene();
    host.events().onEscape.AddListener([scene] {
        if (auto* main = game::FindMainScreen(*scene)) main->HidePopUp();
    });

    MainScreenConfig config;
    config.links = options.links;
    config.catalogue = std::make_shared<const game::Catalogue>(std::move(*loaded.catalogue));
    host.scene().SetBuilder([config](engine::Scene& s) { BuildMainScreen(s, config); });
    return true;
}

}  // namespace app
