#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/ads/StandInAdNetwork.h"

namespace {

using platform::ads::StandInAdNetwork;

struct Recorded {
    int closed = 0;
    int rewarded = 0;
    int failed = 0;
};

void Listen(StandInAdNetwork& n, Recorded& r) {
    n.onRewardedVideoClosed.AddListener([&](const platform::ads::AdInfo&) { ++r.closed; });
    n.onRewardedVideoRewarded.AddListener([&](const platform::ads::Placement&, const platform::ads::AdInfo&) { ++r.rewarded; });
    n.onRewardedVideoShowFailed.AddListener([&](const platform::ads::AdError* e, const platform::ads::AdInfo&) {
        EXPECT_NE(e, nullptr);
        ++r.failed;
    });
}

void ClickClose(engine::Scene& scene) {
    auto* close = scene.Find("AdVideo/AdClose");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Invoke();
}

TEST(StandInAdNetwork, BehavesLikeANetwork) {
    engine::Time::Reset();
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    StandInAdNetwork network({true, 2.0f});
    Recorded r;
    Listen(network, r);

    // Nothing to show before Init, or without a scene.
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    network.ShowRewardedVideo();
    EXPECT_EQ(r.failed, 1);
    network.Init("key", platform::ads::kRewardedVideoUnit);
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    network.AttachScene(&scene);
    ASSERT_TRUE(network.IsRewardedVideoAvailable());

    // Closed before the countdown ends: closed, no reward.
    network.ShowRewardedVideo();
    EXPECT_FALSE(network.IsRewardedVideoAvailable()) << "one video at a time";
    loop.RunFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(scene.Find("AdVideo/Card/Countdown")->GetComponent<engine::Text>()->text, "Reward in 2");
    ClickClose(scene);
    loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(r.rewarded, 0);
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(scene.Find("AdVideo", false), nullptr);

    // Watched to the end: rewarded once, then closed.
    network.ShowRewardedVideo();
    loop.RunFrames(200, 1.0f / 60.0f);
    EXPECT_EQ(r.rewarded, 1);
    EXPECT_EQ(r.closed, 1);
    ClickClose(scene);
    EXPECT_EQ(r.closed, 2);
    EXPECT_EQ(r.failed, 1);
}

TEST(StandInAdNetwork, PausedCountdownWaitsAndTheSettingTurnsAdsOff) {
    engine::Time::Reset();
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    StandInAdNetwork network({true, 1.0f});
    Recorded r;
    Listen(network, r);
    network.AttachScene(&scene);
    network.Init("key", platform::ads::kRewardedVideoUnit);
    network.ShowRewardedVideo();
    network.OnApplicationPause(true);
    loop.RunFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(r.rewarded, 0);
    network.OnApplicationPause(false);
    loop.RunFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(r.rewarded, 1);

    StandInAdNetwork off({false, 1.0f});
    Recorded r2;
    Listen(off, r2);
    off.AttachScene(&scene);
    off.Init("key", platform::ads::kRewardedVideoUnit);
    EXPECT_FALSE(off.IsRewardedVideoAvailable());
    off.ShowRewardedVideo();
    EXPECT_EQ(r2.failed, 1);
}

}  // namespace
