#pragma once
// The real main screen, built by its builder into a headless host over the
// real catalogue and localisation table, with real save files in a temp
// folder, a settable clock, and the ad network, analytics and URL opener
// replaced by their recording stand-ins. Restart() does what quitting and
// starting the game again does.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/MainScreenBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/MainWishViewController.h"
#include "game/wish/PullEngine.h"
#include "platform/ads/RewardedAdNetwork.h"
#include "platform/analytics/Analytics.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "platform/url/UrlOpener.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/AuthoredSchedule.h"
#include "tests/support/SceneProbe.h"
#include "tests/support/SharedSaves.h"

namespace glimmer_test {

class MainScreenTest : public ::testing::Test {
protected:
    static std::shared_ptr<const game::Catalogue> Catalogue() {
        static std::shared_ptr<const game::Catalogue> cat = [] {
            auto loaded = game::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
            EXPECT_TRUE(loaded.ok()) << loaded.error;
            return std::make_shared<const game::Catalogue>(std::move(*loaded.catalogue));
        }();
        return cat;
    }

    void SetUp() override {
        setenv("GLIMMER_SYSTEM_LOCALE", "en_US", 1);
        previousSink = engine::Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
        clock = std::make_shared<platform::clock::ManualClock>(std::chrono::sys_days{std::chrono::year{2026} / 10 / 1} +
                                                              std::chrono::hours{9});
        previousClock = platform::clock::Install(clock);
        platform::Localization table;
        ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
        platform::SetLoc(std::move(table));
        ads = std::make_shared<platform::ads::ScriptedAdNetwork>();
        previousAds = platform::ads::SetNetwork(ads);
        analytics = std::make_shared<platform::analytics::JsonLinesAnalytics>(
            platform::analytics::DefaultEventFile(dir.str()));
        previousAnalytics = platform::analytics::SetService(analytics);
        urls = std::make_shared<platform::url::RecordingUrlOpener>();
        previousUrls = platform::url::SetOpener(urls);
        Start();
    }

    void TearDown() override {
        Stop();
        platform::url::SetOpener(previousUrls);
        platform::analytics::SetService(previousAnalytics);
        platform::ads::SetNetwork(previousAds);
        platform::clock::Install(previousClock);
        engine::Log::SetSink(previousSink);
    }

    // A process start: open the files, a fresh DBLocal, build, first frames.
    void Start() {
        ASSERT_EQ(OpenSharedSaves(dir.str()), "");
        engine::Time::Reset();
        std::string error;
        host = engine::Host::Create({}, error);
        ASSERT_TRUE(host) << error;
        host->loop().AddEndOfFrameHook([] { platform::storage::CommitFrame(); });
        app::MainScreenConfig config;
        config.links = {"https://chat.test/invite", "https://store.test/sibling", "com.test.wish", "k3y0f9chr"};
        config.catalogue = Catalogue();
        config.schedule = AuthoredSchedule();
        host->scene().SetBuilder([config](engine::Scene& scene) { app::BuildMainScreen(scene, config); });
        app::WireBackKey(host->events(), host->scene());
        host->scene().Reload();
        host->Frames(2);
        ASSERT_NE(Main(), nullptr);
        ASSERT_TRUE(Main()->started());
        RecordWishAnimation();
    }

    void Stop() {
        host.reset();
        CloseSharedSaves();
    }

    void Restart() {
        Stop();
        Start();
    }

    // A new install: the save files are gone.
    void FreshInstall() {
        Stop();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove_all(entry.path());
        Start();
    }

    // The controller of the scene as it is now (a reset rebuilds it).
    game::MainWishViewController* Main() { return game::FindMainScreen(host->scene()); }
    game::BannerSchedule& Schedule() { return *Main()->Banners.get(); }
    game::PullEngine& Pulls() { return *Main()->Pulls.get(); }

    engine::GameObject* Find(const std::string& path) { return glimmer_test::FindAny(*host, path); }
    bool Visible(const std::string& path) { return glimmer_test::IsVisible(*host, path); }
    std::string TextOf(const std::string& path) { return glimmer_test::TextAt(*host, path); }
    // Taps like a player: the object must be visible, on top and pressable.
    void Tap(const std::string& path) { glimmer_test::TapLikeAPlayer(*host, path); }
    // What the wish animation was handed. The animation itself is tested on
    // its own; here a wish only has to reach it with the right result.
    struct Handed {
        std::size_t items;
        int rarity;
        bool capturingRadiance;
    };
    void RecordWishAnimation() {
        realStartWishAnim = Main()->StartWishAnim;
        Main()->StartWishAnim = [this](const std::vector<game::CharacterPtr>& chars, int rarity, bool cr) {
            handed.push_back({chars.size(), rarity, cr});
        };
    }

    bool Logged(std::string_view text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }
    std::int32_t Pref(const game::PrefKeys::IntKey& key) { return key.Get(); }

    TempDir dir;
    std::unique_ptr<engine::Host> host;
    std::shared_ptr<platform::clock::ManualClock> clock;
    std::shared_ptr<const platform::clock::Clock> previousClock;
    std::shared_ptr<platform::ads::ScriptedAdNetwork> ads;
    std::shared_ptr<platform::ads::RewardedAdNetwork> previousAds;
    std::shared_ptr<platform::analytics::JsonLinesAnalytics> analytics;
    std::shared_ptr<platform::analytics::AnalyticsService> previousAnalytics;
    std::shared_ptr<platform::url::RecordingUrlOpener> urls;
    std::shared_ptr<platform::url::UrlOpener> previousUrls;
    std::vector<std::string> lines;
    engine::Log::Sink previousSink;
    std::vector<Handed> handed;
    std::function<void(const std::vector<game::CharacterPtr>&, int, bool)> realStartWishAnim;
};

}  // namespace glimmer_test
