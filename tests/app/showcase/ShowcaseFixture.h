/*
 * Gives each test a complete small game: SetUp installs the process-wide services (log sink, text
 * table, clock, saves, assets, HTTP client) and starts the server, then Build puts the screens
 * into the host's scene. Build is separate so that a test can change `settings` first, and the
 * lookup and card accessors work only after it. A lookup travels from the typed field through the
 * HTTP client to the server's thread, and its answer comes back only while frames run. Tests
 * therefore drive everything by pumping frames and read the outcome from the scene, the saves and
 * the log. TearDown puts the shared services back or drops them, so tests in one process do not
 * meet each other's state.
 */
#pragma once
// The showcase as the game builds it, in a headless host, looking players up
// on a real server on 127.0.0.1: the replay server over
// tests/fixtures/showcase, unless a test answers differently. Real save files
// in a temp folder, the real HTTP client polled once a frame, the built
// pictures through the sprite streamer, a clock that only moves when told.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/SpriteStreamer.h"
#include "app/screens/ScreenKit.h"
#include "app/screens/ShowcaseScreens.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/host/ScriptRunner.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/persistence/DBLocal.h"
#include "game/showcase/PlayerCardView.h"
#include "game/showcase/ShowcaseLookup.h"
#include "game/wish/MainWishViewController.h"
#include "platform/assets/AssetSystem.h"
#include "platform/clock/Clock.h"
#include "platform/http/HttpClient.h"
#include "platform/localization/Localization.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/SceneProbe.h"
#include "tests/support/SharedSaves.h"
#include "tools/showcase-replay/ReplayServer.h"

namespace glimmer_test {

inline std::string ShowcaseAssetRoot() {
#ifdef GLIMMER_BUILD_ASSET_DIR
    return GLIMMER_BUILD_ASSET_DIR;
#else
    return std::string(GLIMMER_SOURCE_DIR) + "/assets";
#endif
}

class ShowcaseTest : public ::testing::Test {
protected:
    // Nine digits, and the name of a recording in the fixtures folder, so it succeeds without a
    // custom answer.
    static constexpr const char* kFullId = "512345678";

    // The order matters: the host must exist before its renderer and loop are used, and the server
    // must be started before its address is read. A failed ASSERT only returns from this function,
    // so a derived SetUp has to check HasFatalFailure before going on.
    void SetUp() override {
        previousSink = engine::Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
        platform::Localization table;
        ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
        platform::SetLoc(std::move(table));
        // A fixed start 490,560 hours after the clock's zero point, so timestamps and the age of
        // kept replies depend only on what a test advances.
        clock = std::make_shared<platform::clock::ManualClock>(
            platform::clock::TimePoint{} + std::chrono::hours(24 * 365 * 56));
        previousClock = platform::clock::Install(clock);

        ASSERT_EQ(OpenSharedSaves(dir.str()), "");
        game::DBLocal::Instance().Init();

        engine::Time::Reset();
        std::string error;
        host = engine::Host::Create({}, error);
        ASSERT_TRUE(host) << error;
        // Saves are committed at the end of a frame, so a test that reopens them must run a frame
        // after its last change.
        host->loop().AddEndOfFrameHook([] { platform::storage::CommitFrame(); });
        app::SpriteStreamer::ForgetAll();
        platform::assets::SetShared(std::make_unique<platform::assets::AssetSystem>(
            ShowcaseAssetRoot(), platform::assets::RendererUploader(host->renderer())));
        platform::http::SetShared(platform::http::MakeCurlClient());
        // Transfers are polled here and nowhere else in the fixture; without frames a lookup would
        // stay busy.
        host->loop().AddEndOfFrameHook([] { platform::http::PollShared(); });

        server = std::make_unique<showcase_replay::LoopbackServer>([this](const showcase_replay::Received& r) {
            std::function<showcase_replay::Reply(const showcase_replay::Received&)> answer;
            {
                // The handler runs on the server's thread while tests swap the answer on theirs.
                // It copies the function under the lock and calls it after release, so a slow
                // answer does not block AnswerWith.
                std::lock_guard lock(answerMutex);
                answer = answerWith;
            }
            if (answer) return answer(r);
            return showcase_replay::ReplayFolder(std::string(GLIMMER_FIXTURES_DIR) + "/showcase", r);
        });
        // Port 0 asks the system for a free port, which is why the base address is read only after
        // the start.
        ASSERT_TRUE(server->Start(0, error)) << error;
        settings.baseUrl = server->BaseUrl();
        settings.userAgent = "Glimmerfold/test (showcase lookup)";
        settings.timeoutSeconds = 15;
    }

    void TearDown() override {
        // The host goes first, taking the scene and its end-of-frame hooks with it, before the
        // server, HTTP client and saves they work with are dropped. The log sink is restored last,
        // so lines written during the teardown still have a place to go.
        host.reset();
        server.reset();
        platform::http::SetShared(nullptr);
        platform::assets::SetShared(nullptr);
        app::SpriteStreamer::ForgetAll();
        CloseSharedSaves();
        platform::clock::Install(previousClock);
        engine::Log::SetSink(previousSink);
    }

    // Builds the screens; call after adjusting `settings`.
    void Build() {
        auto loaded = game::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
        ASSERT_TRUE(loaded.ok()) << loaded.error;
        // Kept as a member so the catalogue outlives this function, along with the tables the
        // character lookup is built from.
        catalogue = std::make_unique<game::Catalogue>(std::move(*loaded.catalogue));
        engine::Scene& scene = host->scene();
        scene.CreateObject("Streamer").AddComponent<app::SpriteStreamer>();
        engine::GameObject& mainObj = scene.CreateObject("MainWishView");
        mainObj.SetActive(false);  // lends its tables and blocker; never starts here
        main = &mainObj.AddComponent<game::MainWishViewController>();
        main->CharRef = game::BuildCharRef(catalogue->WepData, catalogue->CharData, catalogue->MCData, catalogue->CharAloy);
        // Nine sprites, 0 to 8, but eight colours, 0 to 7. The colours are made up to differ by
        // index: element 3 gets a red of about 0.3.
        for (int e = 0; e <= 8; ++e) main->ElementalSprites.push_back(app::kit::UiArt("Element_" + std::to_string(e)));
        for (int e = 0; e < 8; ++e)
            main->ElementColors.push_back(engine::Color{0.1f * static_cast<float>(e), 0.5f, 0.9f, 1.0f});
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.Stretch();
        // Changes to `settings` after this point go through Lookup().settings instead, as the
        // time-out cases do.
        screens = app::BuildShowcaseScreens(canvas, main, settings, dir.str() + "/showcase.json");
        engine::GameObject& blocker = canvas.AddChild("UIBlocker");
        blocker.Stretch();
        blocker.AddComponent<engine::Image>().color = engine::Color{0, 0, 0, 0.35f};
        blocker.SetActive(false);
        main->UIBlocker = &blocker;
        host->Frames(1);
        ASSERT_TRUE(app::OpenShowcase(scene));
        host->Frames(1);
    }

    game::CharacterPtr Char(std::int32_t id) { return main->CharRef.at(id); }

    // Applies to requests that arrive from now on; a null function goes back to the recordings.
    void AnswerWith(std::function<showcase_replay::Reply(const showcase_replay::Received&)> f) {
        std::lock_guard lock(answerMutex);
        answerWith = std::move(f);
    }

    // Types into the id field and presses the start button, as a player.
    void TypeAndStart(const std::string& text) {
        // A card left open by an earlier lookup would make a later visibility check pass for the
        // wrong reason.
        if (Visible("PlayerCardView")) Tap("ClosePlayerCard");
        engine::ScriptRunner runner(*host, scriptOut);
        ASSERT_TRUE(runner.RunCommand("type inputUid " + text)) << scriptOut.str();
        Tap("StartLookup");
    }
    // Frames until the lookup is over (a generous wall-clock bound: the
    // server answers on its own thread).
    bool WaitForLookup(double seconds = 30) {
        // Measured on the steady clock because the game's clock stands still here; waiting on that
        // one would never time out.
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Lookup().busy() && std::chrono::steady_clock::now() < until) {
            host->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One more frame lets the screens take up what the end of the lookup changed.
        host->Frames(1);
        return !Lookup().busy();
    }
    void LookUpAndWait(const std::string& text) {
        TypeAndStart(text);
        ASSERT_TRUE(WaitForLookup()) << "the lookup of " << text << " never ended";
    }

    bool Visible(const std::string& path) { return IsVisible(*host, path); }
    engine::GameObject* Find(const std::string& path) { return FindAny(*host, path); }
    std::string TextOf(const std::string& path) { return TextAt(*host, path); }
    void Tap(const std::string& path) { TapLikeAPlayer(*host, path); }
    // Null means there is no object, no image on it, or an image without a sprite.
    engine::SpriteRef SpriteAt(const std::string& path) {
        auto* o = Find(path);
        auto* img = o ? o->GetComponent<engine::Image>() : nullptr;
        return img ? img->sprite : nullptr;
    }
    // The address of the picture at `path` (UiArt makes a new sprite per call).
    std::string AddressAt(const std::string& path) {
        auto s = SpriteAt(path);
        return s ? s->address : "<no picture>";
    }
    static std::string Art(const char* name) { return app::kit::UiArt(name)->address; }
    engine::Button* ButtonAt(const std::string& path) {
        auto* o = Find(path);
        return o ? o->GetComponent<engine::Button>() : nullptr;
    }
    std::string FieldText() { return Lookup().inputUid->text(); }
    bool BlockerShown() { return main->UIBlocker->activeSelf(); }
    // Matches the start of a line, over everything logged since SetUp.
    bool Logged(std::string_view start) const {
        for (const auto& l : lines)
            if (l.starts_with(start)) return true;
        return false;
    }

    game::ShowcaseLookup& Lookup() { return *screens.lookup; }
    game::PlayerCardView& Card() { return *screens.card; }

    TempDir dir;
    std::shared_ptr<platform::clock::ManualClock> clock;
    std::shared_ptr<const platform::clock::Clock> previousClock;
    std::unique_ptr<engine::Host> host;
    std::unique_ptr<showcase_replay::LoopbackServer> server;
    std::mutex answerMutex;
    std::function<showcase_replay::Reply(const showcase_replay::Received&)> answerWith;
    game::ShowcaseSettings settings;
    std::unique_ptr<game::Catalogue> catalogue;
    // Owned by the scene, so it is not valid once the host is reset.
    game::MainWishViewController* main = nullptr;
    app::ShowcaseScreens screens;
    std::vector<std::string> lines;
    engine::Log::Sink previousSink;
    std::ostringstream scriptOut;
};

}  // namespace glimmer_test
