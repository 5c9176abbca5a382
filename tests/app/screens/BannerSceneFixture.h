/*
 * Gives banner tests a running scene whose panels talk to a recorder instead of the main screen.
 * The schedule and the view reach the recorder through MainVC: they read the catalogue, records
 * and colours from it, and what they ask of it ends up in plain fields that tests compare. The
 * set-up order counts: saves and catalogue come first, then the components and their panels, then
 * the unlock offer, and the schedule is filled and the controls wired last. Tests press buttons
 * through Click and read the outcome from the recorder, the schedule or the view.
 */
#pragma once
// The banner panels built by their real layout builders into a headless
// host, over the real catalogue, a real storage in a temp folder and a fresh
// DBLocal. The main screen is stood in for by a small BannerHost that records
// what the panels asked of it; the shared pop-up's unlock offer is built here
// with the names the main screen's builder gives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/screens/BannerScreens.h"
#include "engine/core/Log.h"
#include "engine/host/Host.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/persistence/PrefKeys.h"
#include "game/presentation/BannerButtonItem.h"
#include "game/host/BannerHost.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/BannerView.h"
#include "game/catalogue/CatalogueLoader.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/AuthoredSchedule.h"
#include "tests/support/SharedSaves.h"

namespace glimmer_test {

// A component and a BannerHost at once, so it lives on a scene object like the panels it serves.
// Tests set its public fields to steer the answers and read them to see the requests.
class RecordingBannerHost final : public engine::Component, public game::BannerHost {
public:
    game::Catalogue catalogue;
    game::CharacterMap charRef;
    std::vector<std::int32_t> newPulled;
    std::vector<engine::SpriteRef> elementSprites;
    std::vector<engine::Color> elementColors;
    std::string bannerType;
    // Keeps the whole sequence of types, where bannerType holds just the latest one.
    std::vector<std::string> bannerTypesSet;
    std::vector<std::string> popUpsShown;
    std::vector<std::pair<std::string, float>> events;
    int moneyRefreshes = 0;
    int rewardRequests = 0;
    bool rewardSucceeds = true;
    bool blockerShown = false;
    bool popUpShown = false;
    // Filled by the fixture once the pop-up exists. While it is empty, showing and hiding are
    // recorded but no object is switched.
    engine::Handle<engine::GameObject> popObject;

    // Passes on the component's own token, so that code holding the BannerHost side can tell when
    // the component has gone.
    std::weak_ptr<const void> LifeToken() const override { return Component::LifeToken(); }
    const game::CharacterDatabase& CharDataList() const override { return catalogue.CharData; }
    const game::CharacterDatabase& WepDataList() const override { return catalogue.WepData; }
    game::CharacterPtr CharRefAt(std::int32_t id) const override {
        const auto it = charRef.find(id);
        return it == charRef.end() ? nullptr : it->second;
    }
    const std::vector<std::int32_t>& NewPulledCharsList() const override { return newPulled; }
    const std::vector<engine::SpriteRef>& ElementalSpritesList() const override { return elementSprites; }
    const std::vector<engine::Color>& ElementColorsList() const override { return elementColors; }
    void SetBannerType(const std::string& type) override {
        bannerType = type;
        bannerTypesSet.push_back(type);
    }
    const std::string& CurrentBannerType() const override { return bannerType; }
    void ShowPopUpConvert(const std::string& type, int, bool) override {
        popUpsShown.push_back(type);
        popUpShown = true;
        if (auto* p = popObject.get()) p->SetActive(true);
    }
    void HidePopUp() override {
        popUpShown = false;
        if (auto* p = popObject.get()) p->SetActive(false);
    }
    // The callback runs before this returns, with the result chosen in rewardSucceeds, and it must
    // not be empty. The blocker is raised first and not lowered here, so blockerShown stays true
    // until something calls HideUIBlocker.
    void playRewardAd(std::function<void(bool)> cb, bool) override {
        ++rewardRequests;
        blockerShown = true;
        cb(rewardSucceeds);
    }
    void ShowUIBlocker() override { blockerShown = true; }
    void HideUIBlocker() override { blockerShown = false; }
    void RefreshMoney() override { ++moneyRefreshes; }
    void TrackDesignEvent(const std::string& name, float value) override { events.emplace_back(name, value); }
};

class BannerSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installed first so that messages from the rest of the set-up are caught too. The sink
        // captures this, so TearDown has to put the previous one back before the fixture is
        // destroyed.
        previousSink = engine::Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
        ASSERT_EQ(OpenSharedSaves(dir.str()), "");
        game::DBLocal::Instance().Init();

        std::string error;
        host = engine::Host::Create({}, error);
        ASSERT_TRUE(host) << error;

        auto loaded = game::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
        ASSERT_TRUE(loaded.ok()) << loaded.error;

        engine::GameObject& canvas = host->scene().CreateObject("Canvas");
        canvas.Stretch();
        engine::GameObject& main = canvas.AddChild("MainWishView");
        main.Stretch();
        mainVC = &main.AddComponent<RecordingBannerHost>();
        mainVC->catalogue = std::move(*loaded.catalogue);
        // Built from the catalogue inside mainVC, because the one in loaded has just been moved
        // from.
        mainVC->charRef = game::BuildCharRef(mainVC->catalogue.WepData, mainVC->catalogue.CharData,
                                             mainVC->catalogue.MCData, mainVC->catalogue.CharAloy);
        for (int i = 0; i < 9; ++i) mainVC->elementSprites.push_back(std::make_shared<engine::Sprite>());
        // The red channel runs from 0.1 to 0.8, so the eight colours all differ and a check on one
        // index fails if another was used.
        for (int i = 0; i < 8; ++i)
            mainVC->elementColors.push_back(engine::Color(0.1f * static_cast<float>(i + 1), 0.5f, 0.25f, 1.0f));

        schedule = &main.AddComponent<game::BannerSchedule>();
        view = &main.AddComponent<game::BannerView>();
        schedule->MainVC = mainVC;
        schedule->Rows = glimmer_test::AuthoredSchedule();
        view->MainVC = mainVC;
        app::BuildBannerArea(main, *schedule, *view);
        app::BuildBannerSelector(main, *schedule, *view);
        app::BuildRatesPanel(main, *view);
        // Runs after the panel builders, which must have created the tiles by then.
        for (auto& tile : view->WepPortraitButts) tile->MainVC = mainVC;

        // The shared pop-up's unlock offer, as the main screen builds it.
        engine::GameObject& pop = canvas.AddChild("PopConvert");
        pop.Stretch();
        engine::GameObject& panel = pop.AddChild("unlockBanner");
        panel.Stretch();
        panel.AddChild("UnlockBannerTitle").AddComponent<engine::Text>();
        panel.AddChild("UnlockBannerChar").AddComponent<engine::Image>();
        panel.AddChild("UnlockBannerCharName").AddComponent<engine::Text>();
        engine::GameObject& butt = panel.AddChild("UnlockBannerButt");
        butt.SetRect(800, 700, 300, 100);
        auto& bg = butt.AddComponent<engine::Image>();
        butt.AddComponent<engine::Button>().targetGraphic = &bg;
        pop.SetActive(false);
        popUp = &pop;
        mainVC->popObject = &pop;
        app::LinkUnlockOffer(*schedule, pop);

        // The rows, MainVC and the panels must be in place by now, since the schedule fills its
        // selector and buttons from them.
        schedule->setupBanners();
        schedule->WireControls();
        view->WireControls();
        host->Frames(1);
    }

    void TearDown() override {
        // The scene goes while the saves are still open, and the log sink is restored last so that
        // messages from both steps are still caught. This also runs when SetUp stopped early, and
        // reset accepts a host that was not created.
        host.reset();
        CloseSharedSaves();
        engine::Log::SetSink(previousSink);
    }

    bool Logged(std::string_view text) const { return std::find(lines.begin(), lines.end(), text) != lines.end(); }

    // Presses like a finger would: through the hit test, after a layout pass.
    void Click(engine::GameObject* object) {
        ASSERT_NE(object, nullptr);
        host->RenderNow();
        const engine::ClickResult r = host->events().Click(*object);
        ASSERT_TRUE(r.ok) << object->Path() << ": " << r.reason;
        host->Frames(1);
    }
    void Click(const std::string& path) { Click(host->scene().Find(path)); }

    // Names of the live banner buttons, in strip order.
    std::vector<std::string> ButtonNames() const {
        // Entries whose button no longer exists give null and are left out, so the result can be
        // shorter than bannerButtons.
        std::vector<std::string> names;
        for (const auto& b : schedule->bannerButtons)
            if (auto* item = b.get()) names.push_back(item->gameObject().name());
        return names;
    }

    game::CharacterPtr Char(std::int32_t id) const { return mainVC->CharRefAt(id); }
    const game::CharacterDatabase& CharData() const { return mainVC->catalogue.CharData; }
    const game::CharacterDatabase& WepData() const { return mainVC->catalogue.WepData; }

    std::vector<std::string> lines;
    engine::Log::Sink previousSink;
    TempDir dir;
    std::unique_ptr<engine::Host> host;
    // These four point into the scene that host owns, so they must not be used after host.reset().
    RecordingBannerHost* mainVC = nullptr;
    game::BannerSchedule* schedule = nullptr;
    game::BannerView* view = nullptr;
    engine::GameObject* popUp = nullptr;
};

}  // namespace glimmer_test
