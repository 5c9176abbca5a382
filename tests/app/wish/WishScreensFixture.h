#pragma once
// The wish presentation as the game builds it, in a headless host: the audio
// manager with its players on a recording audio service, the wish overlay
// and the history panel from their builders, a main screen controller that
// only lends its catalogue lookup and element icons (it never starts), real
// save files in a temp folder, a recording share sheet and the renderer's
// canvas as the screen to capture.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/ScreenKit.h"
#include "app/screens/SmallWidgets.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/presentation/WishResultController.h"
#include "game/presentation/WishVidView.h"
#include "game/presentation/WishtoryView.h"
#include "game/audio/AudioManager.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/wish/MainWishViewController.h"
#include "platform/localization/Localization.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/RecordedOutputs.h"
#include "tests/support/SceneProbe.h"
#include "tests/support/SharedSaves.h"
#include "tests/support/Workers.h"

namespace glimmer_test {

class WishScreensTest : public ::testing::Test {
protected:
    static const game::Catalogue& Catalogue() {
        static const game::Catalogue cat = [] {
            auto loaded = game::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
            EXPECT_TRUE(loaded.ok()) << loaded.error;
            return std::move(*loaded.catalogue);
        }();
        return cat;
    }

    void SetUp() override {
#ifdef GLIMMER_BUILD_ASSET_DIR
        setenv("GLIMMER_ASSET_DIR", GLIMMER_BUILD_ASSET_DIR, 1);
#endif
        previousSink = engine::Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
        platform::Localization table;
        ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
        platform::SetLoc(std::move(table));

        ASSERT_EQ(OpenSharedSaves(dir.str()), "");
        game::DBLocal::Instance().Init();

        const RecordedOutputs outputs = InstallRecordedOutputs(dir.path());
        audio = outputs.audio;
        share = outputs.share;

        engine::Time::Reset();
        std::string error;
        host = engine::Host::Create({}, error);
        ASSERT_TRUE(host) << error;
        host->loop().AddEndOfFrameHook([] { platform::storage::CommitFrame(); });
        CaptureScreenFrom(host->renderer());
        Build();
        host->Frames(1);
        audio->ClearLog();
    }

    void TearDown() override {
        host.reset();
        RemoveRecordedOutputs();
        CloseSharedSaves();
        engine::Log::SetSink(previousSink);
    }

    void Build() {
        engine::Scene& scene = host->scene();
        app::BuildAudioManager(scene);
        // The controller lends CharRef and the element icons; its object stays
        // hidden, so its start routine never runs here.
        engine::GameObject& mainObj = scene.CreateObject("MainWishView");
        mainObj.SetActive(false);
        main = &mainObj.AddComponent<game::MainWishViewController>();
        const auto& cat = Catalogue();
        main->CharRef = game::BuildCharRef(cat.WepData, cat.CharData, cat.MCData, cat.CharAloy);
        for (int e = 0; e <= 8; ++e) main->ElementalSprites.push_back(app::kit::UiArt("Element_" + std::to_string(e)));
        engine::GameObject& canvas = scene.CreateObject("Canvas");
        canvas.Stretch();
        screens = app::BuildWishScreens(canvas, main);
    }

    // A catalogue record by rarity and kind (weapon = no element), n-th match.
    game::CharacterPtr Pick(int rarity, bool weapon, int nth = 0) {
        for (const auto& [id, ch] : main->CharRef)
            if (ch->Rarity == rarity && (ch->Element == game::eElementType::None) == weapon && id < 2000)
                if (nth-- == 0) return ch;
        ADD_FAILURE() << "no record of rarity " << rarity;
        return nullptr;
    }

    bool Visible(const std::string& path) { return glimmer_test::IsVisible(*host, path); }
    engine::GameObject* Find(const std::string& path) { return glimmer_test::FindAny(*host, path); }
    std::string TextOf(const std::string& path) { return glimmer_test::TextAt(*host, path); }
    // Taps like a player: visible, on top and pressable, then one frame.
    void Tap(const std::string& path) { glimmer_test::TapLikeAPlayer(*host, path); }
    // Frames until `done` holds, waiting for the picture workers before each
    // one (wall time bounded); for waits on real work, which frames cannot measure.
    template <typename Pred>
    bool RunUntilWorkersDone(Pred done) {
        return StepUntilWorkersDone(*host, done);
    }
    // Frames until `done` holds (at most `seconds` of game time); false if
    // never. Only for what game time alone brings about.
    template <typename Pred>
    bool RunUntil(Pred done, double seconds) {
        const int maxFrames = static_cast<int>(seconds * 60.0) + 1;
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            host->Frames(1);
        }
        return done();
    }
    bool Logged(std::string_view text) const {
        for (const auto& l : lines)
            if (l == text) return true;
        return false;
    }

    game::WishVidView& Vid() { return *screens.vid; }
    game::WishResultController& Results() { return *screens.results; }
    game::WishtoryView& History() { return *screens.history; }

    TempDir dir;
    std::unique_ptr<engine::Host> host;
    game::MainWishViewController* main = nullptr;
    app::WishScreens screens;
    platform::audio::RecordingAudio* audio = nullptr;
    platform::share::RecordingShareSheet* share = nullptr;
    std::vector<std::string> lines;
    engine::Log::Sink previousSink;
};

}  // namespace glimmer_test
