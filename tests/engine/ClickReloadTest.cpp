// A button whose click reloads the scene must survive its own click: the
// reload has to wait until the handler and the event raising it are done,
// also when a script or a test clicks between frames.

#include "tests/engine/UiTestSupport.h"

namespace {

using ClickReloadTest = uitest::UiTest;

TEST_F(ClickReloadTest, ReloadFromAClickBetweenFramesWaitsForTheHandler) {
    int builds = 0;
    int clicks = 0;
    int afterReloadInSameHandler = 0;
    scene().SetBuilder([&](engine::Scene&) {
        ++builds;
        engine::Button& b = MakeButton("Reset", 100, 100, 200, 80, clicks);
        // A second listener after the reloading one: it still runs on a live event.
        b.onClick.AddListener([&] { scene().Reload(); });
        b.onClick.AddListener([&] { ++afterReloadInSameHandler; });
    });
    scene().Reload();
    ASSERT_EQ(builds, 1);

    engine::GameObject* reset = scene().Find("Reset");
    ASSERT_NE(reset, nullptr);
    ASSERT_TRUE(events().Click(*reset).ok);

    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(afterReloadInSameHandler, 1);
    EXPECT_EQ(builds, 2) << "the reload happens once the click is over, not a frame later";
    engine::GameObject* rebuilt = scene().Find("Reset");
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_TRUE(events().Click(*rebuilt).ok) << "the rebuilt scene takes clicks";
    EXPECT_EQ(builds, 3);
}

}  // namespace
