#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Fonts.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "platform/ads/StandInAdNetwork.h"
#include "platform/localization/Localization.h"

namespace {

using platform::ads::StandInAdNetwork;

struct Recorded {
    int closed = 0;
    int rewarded = 0;
    int failed = 0;
};

// The listeners hold r by reference, so it has to stay alive for as long as the network can raise
// events.
void Listen(StandInAdNetwork& n, Recorded& r) {
    n.onRewardedVideoClosed.AddListener([&](const platform::ads::AdInfo&) { ++r.closed; });
    n.onRewardedVideoRewarded.AddListener([&](const platform::ads::Placement&, const platform::ads::AdInfo&) { ++r.rewarded; });
    n.onRewardedVideoShowFailed.AddListener([&](const platform::ads::AdError* e, const platform::ads::AdInfo&) {
        EXPECT_NE(e, nullptr);
        ++r.failed;
    });
}

// Presses the button by invoking its click event, with no pointer input. The same object serves
// for skipping early and for closing after the reward. A failed ASSERT here leaves only this
// helper, not the calling test.
void ClickClose(engine::Scene& scene) {
    auto* close = scene.Find("AdVideo/AdClose");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Invoke();
}

TEST(StandInAdNetwork, BehavesLikeANetwork) {
    // The clock is shared by all scenes, so it is reset to keep time from an earlier test out of
    // this one.
    engine::Time::Reset();
    engine::Scene scene;
    engine::FrameLoop loop(scene);
    // Ads switched on, with a countdown of two seconds.
    StandInAdNetwork network({true, 2.0f});
    Recorded r;
    Listen(network, r);

    // Nothing to show before Init, or without a scene.
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    // Asking for a video when none is available is answered with the failure event, not with
    // silence.
    network.ShowRewardedVideo();
    EXPECT_EQ(r.failed, 1);
    network.Init("key", platform::ads::kRewardedVideoUnit);
    EXPECT_FALSE(network.IsRewardedVideoAvailable());
    network.AttachScene(&scene);
    ASSERT_TRUE(network.IsRewardedVideoAvailable());

    // Closed before the countdown ends: closed, no reward.
    network.ShowRewardedVideo();
    EXPECT_FALSE(network.IsRewardedVideoAvailable()) << "one video at a time";
    // 30 frames at 1/60 s make half a second, leaving 1.5 of the 2 seconds; the label rounds up
    // and reads 2.
    loop.RunFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(scene.Find("AdVideo/Card/Countdown")->GetComponent<engine::Text>()->text, "Reward in 2");
    ClickClose(scene);
    // A frame is run after the click before the video is expected to be gone from the scene.
    loop.Tick(1.0f / 60.0f);
    EXPECT_EQ(r.rewarded, 0);
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(scene.Find("AdVideo", false), nullptr);

    // Watched to the end: rewarded once, then closed.
    network.ShowRewardedVideo();
    // 200 frames are about 3.3 seconds, well past the countdown of 2. The reward must still come
    // only once, and the video stays open: closed is still 1 from the first video until the button
    // is pressed.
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
    // 120 frames are 2 seconds, twice the countdown, so without the pause the reward would have
    // come. The same number of frames after resuming does bring it.
    loop.RunFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(r.rewarded, 0);
    network.OnApplicationPause(false);
    loop.RunFrames(120, 1.0f / 60.0f);
    EXPECT_EQ(r.rewarded, 1);

    // This one gets a scene and Init like the other, so only the false setting can make it
    // unavailable.
    StandInAdNetwork off({false, 1.0f});
    Recorded r2;
    Listen(off, r2);
    off.AttachScene(&scene);
    off.Init("key", platform::ads::kRewardedVideoUnit);
    EXPECT_FALSE(off.IsRewardedVideoAvailable());
    off.ShowRewardedVideo();
    EXPECT_EQ(r2.failed, 1);
}

// "path: text" for every label of the video that runs past its box: a
// line's spacing may hang a little below, a longer word or a second line not.
std::vector<std::string> Overflowing(engine::GameObject& o) {
    std::vector<std::string> found;
    // An object without text is not measured, but its children still are, since the recursion
    // below runs either way.
    if (auto* text = o.GetComponent<engine::Text>(); text && !text->text.empty()) {
        const engine::Rect box = o.WorldRect();
        const engine::TextLayoutResult& r = text->Layout({box.w, box.h});
        // The text is laid out within its own box, then compared with some slack. In a 200x30 box,
        // a layout of 201x36 passes, while 202 wide or 37 high is reported.
        if (r.width > box.w + 1.0f || r.height > box.h + 6.0f) {
            std::ostringstream line;
            line << o.Path() << ": \"" << text->text << "\" needs " << r.width << "x" << r.height << " in " << box.w
                 << "x" << box.h;
            found.push_back(line.str());
        }
    }
    for (std::size_t i = 0; i < o.childCount(); ++i)
        for (auto& f : Overflowing(o.child(i))) found.push_back(std::move(f));
    return found;
}

TEST(StandInAdNetwork, EveryLabelOfTheVideoFitsInEveryLanguage) {
    std::string fontError;
    // Measuring text needs the real fonts, so nothing below would mean anything if they failed to
    // load.
    ASSERT_TRUE(engine::FontLibrary::Shared().Init(fontError)) << fontError;
    platform::Localization table;
    ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
    // Copied out before the table is moved into the shared slot, because the local table must not
    // be read after that. The count guards the loop: lost columns would otherwise just mean fewer
    // languages checked.
    const std::vector<std::string> languages = table.Languages();
    ASSERT_EQ(languages.size(), 16u);
    platform::SetLoc(std::move(table));

    for (const std::string& language : languages) {
        // The language is chosen before the video is shown, so its labels are made in that
        // language from the start.
        ASSERT_TRUE(platform::Loc().SetLanguage(language));
        engine::Time::Reset();
        engine::Scene scene;
        engine::FrameLoop loop(scene);
        StandInAdNetwork network({true, 2.0f});
        network.AttachScene(&scene);
        network.Init("key", platform::ads::kRewardedVideoUnit);
        network.ShowRewardedVideo();
        auto* video = scene.Find("AdVideo");
        ASSERT_NE(video, nullptr);

        loop.RunFrames(10, 1.0f / 60.0f);  // counting down, with its skip button
        // ADD_FAILURE does not stop the test, so one run lists each label that overflows, in every
        // language.
        for (const auto& f : Overflowing(*video)) ADD_FAILURE() << language << ", counting down: " << f;
        // With the 10 frames before, this makes 3.5 seconds, past the 2-second countdown, so the
        // labels for the earned reward are showing.
        loop.RunFrames(200, 1.0f / 60.0f);  // earned, with its close button
        for (const auto& f : Overflowing(*video)) ADD_FAILURE() << language << ", reward earned: " << f;
        ClickClose(scene);
    }
    // The table is shared by the whole program, so an empty one is put back for the tests that
    // follow.
    platform::SetLoc(platform::Localization());
}

}  // namespace
