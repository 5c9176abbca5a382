/*
 * Drives AdsMgr against fake ad networks and checks when, and how often, a rewarded-video request
 * gets its answer. A request goes through Instance, Init and ShowRewardedVideo; network events
 * then set flags on AdsMgr, and a later frame turns those flags into one call of the waiting
 * callback. The fixture raises the events by hand, while the pause test runs a whole host with a
 * video that counts time. The network is a shared setting outside the scene, so both put the
 * previous one back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/services/AdsMgr.h"
#include "platform/ads/RewardedAdNetwork.h"
#include "platform/ads/StandInAdNetwork.h"

namespace {

using game::AdsMgr;
using platform::ads::ScriptedAdNetwork;

class AdsMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        network = std::make_shared<ScriptedAdNetwork>();
        previous = platform::ads::SetNetwork(network);
        scene = std::make_unique<engine::Scene>();
        loop = std::make_unique<engine::FrameLoop>(*scene);
    }
    void TearDown() override {
        // The loop was built over *scene, so it goes before the scene does. The previous network
        // returns last, once the objects that may still use the scripted one are gone.
        loop.reset();
        scene.reset();
        platform::ads::SetNetwork(previous);
    }
    void Frame() { loop->Tick(1.0f / 60.0f); }

    // A request through the usual order: Instance, Init, then the video.
    void Request(AdsMgr& ads) {
        // The outer lambda has run by the time Init returns here, but the inner one may stay
        // pending for frames. It therefore captures the fixture and not the local reference.
        ads.Init([&] { ads.ShowRewardedVideo([this](bool earned) { outcomes.push_back(earned); }); });
    }

    std::shared_ptr<ScriptedAdNetwork> network;
    std::shared_ptr<platform::ads::RewardedAdNetwork> previous;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::FrameLoop> loop;
    std::vector<bool> outcomes;
};

TEST_F(AdsMgrTest, InitialisesTheNetworkOnceAndRunsEveryCompletionOnce) {
    AdsMgr& ads = AdsMgr::Instance(*scene);
    // The key must be set before the first Init, the one call that hands it to the network.
    ads.appKey = "k3y0f9chr";
    int done = 0;
    ads.Init([&] { ++done; });
    ads.Init([&] { ++done; });
    ads.Init(nullptr);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(network->initCalls, 1);
    EXPECT_EQ(network->appKey, "k3y0f9chr");
    EXPECT_EQ(network->adUnit, platform::ads::kRewardedVideoUnit);
    EXPECT_TRUE(network->consent);
    EXPECT_TRUE(network->trackNetworkState);
    // One set of listeners, however often Init ran.
    EXPECT_EQ(network->onRewardedVideoClosed.ListenerCount(), 1u);
}

TEST_F(AdsMgrTest, NoVideoAnswersFalseAtOnceAndStaysPending) {
    AdsMgr& ads = AdsMgr::Instance(*scene);
    network->available = false;
    Request(ads);
    // No frame has run yet: the refusal comes straight from the request, not from the polling that
    // delivers a close.
    ASSERT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(network->showCalls, 0);
    EXPECT_TRUE(static_cast<bool>(ads.OnFinishRewardedClose));
    // A close from elsewhere later settles the same request once more.
    network->RaiseClosed();
    Frame();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_FALSE(static_cast<bool>(ads.OnFinishRewardedClose));
}

TEST_F(AdsMgrTest, DeliversTheOutcomeOnTheFrameAfterTheClose) {
    struct Case {
        const char* name;
        bool rewarded;
    };
    // Both cases run on the same AdsMgr and network, so flags or a callback left over from the
    // first would show up in the second.
    for (const Case c : {Case{"closed early", false}, Case{"watched to the end", true}}) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        AdsMgr& ads = AdsMgr::Instance(*scene);
        network->available = true;
        Request(ads);
        EXPECT_TRUE(outcomes.empty());
        // showCalls keeps counting across the two cases, hence a lower bound instead of an exact
        // 1.
        EXPECT_GE(network->showCalls, 1);
        Frame();
        EXPECT_TRUE(outcomes.empty()) << "nothing before the close";
        if (c.rewarded) network->RaiseRewarded();
        network->RaiseClosed();
        EXPECT_TRUE(outcomes.empty()) << "events only set flags";
        Frame();
        ASSERT_EQ(outcomes, std::vector<bool>{c.rewarded});
        EXPECT_FALSE(ads.IsJustClosedRewardedAd);
        EXPECT_FALSE(ads.UserEarnedReward);
        EXPECT_FALSE(static_cast<bool>(ads.OnFinishRewardedClose));
        Frame();
        EXPECT_EQ(outcomes.size(), 1u);
    }
}

TEST_F(AdsMgrTest, AStrayCloseIsDeliveredToTheNextRequest) {
    AdsMgr& ads = AdsMgr::Instance(*scene);
    ads.Init(nullptr);
    network->RaiseRewarded();
    network->RaiseClosed();
    Frame();
    EXPECT_TRUE(ads.IsJustClosedRewardedAd) << "kept while nobody waits";
    network->available = true;
    ads.ShowRewardedVideo([this](bool earned) { outcomes.push_back(earned); });
    Frame();
    // No event followed the request, so this true comes wholly from the reward and close raised
    // before it.
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

TEST_F(AdsMgrTest, AFailedShowSettlesThePendingRequestAsNotRewarded) {
    std::vector<std::string> lines;
    auto sink = engine::Log::SetSink([&](std::string_view l) { lines.emplace_back(l); });
    AdsMgr& ads = AdsMgr::Instance(*scene);
    network->available = true;
    Request(ads);
    const platform::ads::AdError error{509, "no fill"};
    network->RaiseShowFailed(&error);
    Frame();
    // The sink writes into the local vector, so the former sink has to be back before the test
    // returns.
    engine::Log::SetSink(sink);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_NE(std::find(lines.begin(), lines.end(), "RewardedAdFailed"), lines.end());
    // A failure with nothing pending leaves no stale close behind.
    network->RaiseShowFailed(nullptr);
    EXPECT_FALSE(ads.IsJustClosedRewardedAd);
}

TEST_F(AdsMgrTest, SurvivesAReloadAndADuplicateRemovesItself) {
    AdsMgr& first = AdsMgr::Instance(*scene);
    EXPECT_EQ(first.gameObject().name(), "AdsMgr");
    EXPECT_EQ(&AdsMgr::Instance(*scene), &first);
    first.Init(nullptr);
    // Reload builds a second AdsMgr on another object while the first one lives on; the frame
    // after it lets the duplicate's removal take effect.
    scene->SetBuilder([](engine::Scene& s) { s.CreateObject("Later").AddComponent<AdsMgr>(); });
    scene->Reload();
    Frame();
    EXPECT_EQ(AdsMgr::Live(), &first);
    EXPECT_EQ(&AdsMgr::Instance(*scene), &first);
    EXPECT_EQ(scene->Find("Later", false), nullptr) << "the duplicate destroys its own object";
    // The polling routine started before the reload still delivers.
    network->available = true;
    first.ShowRewardedVideo([this](bool e) { outcomes.push_back(e); });
    network->RaiseRewarded();
    network->RaiseClosed();
    Frame();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
}

// Minimising the window mid-video: the host tells AdsMgr, AdsMgr tells the
// network, and the stand-in video stops counting until the window is back.
TEST(AdsMgrPause, TheAppPauseReachesTheNetworkAndHoldsTheVideo) {
    engine::Time::Reset();
    std::string error;
    auto host = engine::Host::Create({}, error);
    ASSERT_TRUE(host) << error;
    auto network = std::make_shared<platform::ads::StandInAdNetwork>(platform::ads::StandInOptions{true, 1.0f});
    network->AttachScene(&host->scene());
    auto previous = platform::ads::SetNetwork(network);

    AdsMgr& ads = AdsMgr::Instance(host->scene());
    std::vector<bool> outcomes;
    ads.Init([&] { ads.ShowRewardedVideo([&](bool earned) { outcomes.push_back(earned); }); });
    ASSERT_TRUE(network->showing());

    auto window = [&](Uint8 what) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        host->events().HandleSdlEvent(ev, nullptr);
    };
    window(SDL_WINDOWEVENT_MINIMIZED);
    EXPECT_TRUE(network->paused());
    host->Seconds(3.0);
    window(SDL_WINDOWEVENT_RESTORED);
    EXPECT_FALSE(network->paused());
    // A failed ASSERT leaves just this lambda, not the test. The two frames after the click give
    // AdsMgr time to poll the close and call back.
    auto close = [&] {
        engine::GameObject* b = host->scene().Find("AdVideo/AdClose");
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(host->events().Click(*b));
        host->Frames(2);
    };
    // Skipped at once: three paused seconds earned nothing.
    close();
    EXPECT_EQ(outcomes, std::vector<bool>{false});

    // Paused before the end, then watched out: the reward comes after resuming.
    ads.ShowRewardedVideo([&](bool earned) { outcomes.push_back(earned); });
    host->Seconds(0.5);
    host->SetApplicationPaused(true);
    host->Seconds(2.0);
    host->SetApplicationPaused(false);
    // Running time is 0.5 + 0.7 = 1.2 seconds, past the 1.0 given in the options; the 2.0 paused
    // seconds between do not count.
    host->Seconds(0.7);
    close();
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true}));

    // AdsMgr outlives scene reloads, so the test destroys it by hand and runs a frame for that to
    // happen while the host still exists.
    ads.gameObject().Destroy();
    host->Frames(1);
    host.reset();
    platform::ads::SetNetwork(previous);
}

}  // namespace
