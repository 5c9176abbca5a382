#include "app/GameServices.h"

#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/Settings.h"
#include "app/ShowcaseConfig.h"
#include "app/SpriteStreamer.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/assets/AssetSystem.h"
#include "platform/audio/SdlMixerAudio.h"
#include "platform/http/HttpClient.h"
#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareSheet.h"
#include "platform/localization/Localization.h"
#include "platform/paths/Paths.h"
#include "platform/storage/KeyDerivation.h"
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
    const std::string dataDir = SaveFolder(o);
    o.showcase = ResolveShowcaseSettings(settings, dataDir);
    o.showcaseSettingsFile = (std::filesystem::path(dataDir) / kShowcaseSettingsFileName).string();
    return o;
}

std::string SaveFolder(const GameServicesOptions& options) {
    if (!options.dataDir.empty()) platform::paths::SetDataDir(options.dataDir);
    return platform::paths::DataDir();
}

std::shared_ptr<platform::storage::KeyPrefetch> PrefetchSaveKey(const GameServicesOptions& options) {
    const std::string dir = SaveFolder(options);
    if (dir.empty()) return nullptr;
    return platform::storage::KeyPrefetch::Start(dir, platform::storage::StorageSettings::PasswordFromEnvironment(),
                                                 platform::storage::kDefaultKdfIterations);
}

namespace {
// The interface theme's element colours and icons, when the asset folder has it.
void ApplyTheme(const platform::assets::AssetSystem& assets, MainScreenConfig& config) {
    const auto text = assets.LoadText("ui/theme");
    if (!text) return;
    const auto theme = nlohmann::json::parse(*text, nullptr, false);
    if (theme.is_discarded() || !theme.is_object()) {
        engine::Log::Warn("interface theme unreadable; using the built-in colours");
        return;
    }
    if (auto it = theme.find("ElementColors"); it != theme.end() && it->is_array()) {
        std::vector<engine::Color> colours;
        for (const auto& c : *it) {
            engine::Color colour;
            const std::string hex = c.is_string() ? c.get<std::string>() : std::string();
            const char* digits = hex.c_str() + (hex.starts_with("#") ? 1 : 0);
            if (!engine::Color::FromHex(digits, std::strlen(digits), colour)) return;
            colours.push_back(colour);
        }
        if (colours.size() >= 8) config.elementColors = std::move(colours);
    }
    if (auto it = theme.find("ElementalSprites"); it != theme.end() && it->is_array()) {
        std::vector<std::string> addresses;
        for (const auto& a : *it)
            if (a.is_string()) addresses.push_back(a.get<std::string>());
        if (addresses.size() >= 9) config.elementalSprites = std::move(addresses);
    }
}
}  // namespace

bool InstallGameServices(engine::Host& host, const GameServicesOptions& options, std::string& error) {
    const std::string dataDir = SaveFolder(options);
    if (dataDir.empty()) {
        error = "no folder for the save files (set --data-dir)";
        return false;
    }

    // Saves are committed at the end of every frame. A refused frame is
    // rolled back inside the commit, and the storage's watchers (the main
    // screen) bring what memory holds back to the files and tell the player;
    // the end of the run reports saves still refused.
    host.loop().AddEndOfFrameHook([] {
        if (!platform::storage::CommitFrame()) engine::Log::Error("this frame's saves were refused by the disk");
    });
    // The showcase lookup's transfers move on once a frame, never waited on.
    if (!platform::http::Shared()) platform::http::SetShared(platform::http::MakeCurlClient());
    host.loop().AddEndOfFrameHook([] { platform::http::PollShared(); });

    // Pictures decode off the main loop and become the renderer's textures on it.
    SpriteStreamer::ForgetAll();
    platform::assets::SetShared(
        std::make_unique<platform::assets::AssetSystem>(options.assetRoot, platform::assets::RendererUploader(host.renderer())));
    // A scripted screenshot after a few frames would otherwise show empty
    // frames where pictures are still decoding, the more so on a busy machine.
    host.SetScreenshotSettler([] {
        constexpr std::chrono::seconds kPictureWait{30};
        if (!SpriteStreamer::SettlePictures(kPictureWait))
            engine::Log::Warn("screenshot: pictures still loading after ", kPictureWait.count(), " s; captured without them");
    });

    // Texts.
    if (auto csv = platform::assets::Shared().LoadText("Text/localization")) {
        platform::Localization table;
        if (table.LoadCsv(*csv)) platform::SetLoc(std::move(table));
        else engine::Log::Warn("localisation table unreadable: ", table.error());
    } else {
        engine::Log::Warn("no localisation table under ", options.assetRoot, "; showing built-in English");
    }

    // The catalogue.
    auto loaded = game::LoadCatalogue(game::CatalogueFolderUnder(options.assetRoot));
    if (!loaded.ok()) {
        error = "the catalogue cannot be read: " + loaded.error;
        return false;
    }
    std::string scheduleError;
    auto schedule = game::LoadBannerSchedule(game::BannerScheduleFileUnder(options.assetRoot), scheduleError);
    if (!schedule) {
        error = "the banner schedule cannot be read: " + scheduleError;
        return false;
    }

    // Ads, analytics, links.
    auto ads = std::make_shared<platform::ads::StandInAdNetwork>(
        platform::ads::StandInOptions{options.adsAvailable, options.adVideoSeconds});
    ads->AttachScene(&host.scene());
    platform::ads::SetNetwork(ads);
    platform::analytics::SetService(
        std::make_shared<platform::analytics::JsonLinesAnalytics>(platform::analytics::DefaultEventFile(dataDir)));
    if (options.realUrlOpener) platform::url::SetOpener(std::make_shared<platform::url::SystemUrlOpener>());

    WireBackKey(host.events(), host.scene());

    // The save files open now: their key has been deriving on its own
    // thread since the start, and everything above needed none of it.
    platform::storage::StorageSettings storage;
    storage.dataDir = dataDir;
    storage.password = platform::storage::StorageSettings::PasswordFromEnvironment();
    storage.prefetchedKey = options.prefetchedKey;
    if (std::string why = platform::storage::OpenShared(storage); !why.empty()) {
        error = why;
        return false;
    }

    // Sound, and the share sheet with the screen it captures: only once the
    // saves are open, so that a start refused for them says just that.
    platform::audio::SetShared(std::make_unique<platform::audio::SdlMixerAudio>(options.assetRoot));
    platform::share::SetShared(std::make_unique<platform::share::DesktopShareSheet>());
    platform::share::SetScreenCapture([renderer = &host.renderer()](platform::share::CapturedImage& out, std::string& why) {
        out.width = 1920;
        out.height = 1080;
        return renderer->ReadPixels(out.rgba, why);
    });

    MainScreenConfig config;
    config.links = options.links;
    config.showcase = options.showcase;
    config.showcaseSettingsFile = options.showcaseSettingsFile;
    // A service name set by the player titles the hub's showcase mode; with
    // none the button keeps its localised word.
    if (options.showcase.displayName != game::ShowcaseSettings{}.displayName) config.showcaseName = options.showcase.displayName;
    if (!options.showcase.problem.empty()) engine::Log::Warn("showcase: ", options.showcase.problem);
    config.catalogue = std::make_shared<const game::Catalogue>(std::move(*loaded.catalogue));
    config.schedule = std::make_shared<const game::ScheduleRows>(std::move(*schedule));
    ApplyTheme(platform::assets::Shared(), config);
    host.scene().SetBuilder([config](engine::Scene& s) { BuildMainScreen(s, config); });
    return true;
}

}  // namespace app
