#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "game/services/AdsMgr.h"
#include "platform/ads/RewardedAdNetwork.h"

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
        loop.reset();
        scene.reset();
        platform::ads::SetNetwork(previous);
    }
    void Frame() { loop->Tick(1.0f / 60.0f); }

    // A request through the usual order: Instance, Init, then the video.
    void Request(AdsMgr& ads) {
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
    for (const Case c : {Case{"closed early", false}, Case{"watched to the end", true}}) {
        SCOPED_TRACE(c.name);
        outcomes.clear();
        AdsMgr& ads = AdsMgr::Instance(*scene);
        network->available = true;
        Request(ads);
        EXPECT_TRUE(outcomes.empty());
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

}  // namespace
