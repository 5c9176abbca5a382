// The banner panels inside the real main screen: unlocking from the
// selector buttons through the shared pop-up, and the weapon course, as a
// player does them with the pointer.

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/presentation/BannerButtonItem.h"
#include "game/wish/BannerView.h"
#include "tests/app/main/MainScreenFixture.h"
#include "tests/support/JsonLines.h"

namespace glimmer_test {
namespace {

class MainScreenBannersTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        Tap("ChooseGirl");
    }
    std::string Button(const std::string& name) { return "BannerStrip/Content/" + name; }
};

TEST_F(MainScreenBannersTest, UnlockingFromTwoButtonsOpensOnlyTheLastOffered) {
    const std::int32_t fates = Pref(game::PrefKeys::PlayerFates);
    ASSERT_TRUE(Visible(Button("7.0_Isendral/LockBtn")));
    ASSERT_TRUE(Visible(Button("7.0_Havrelle/LockBtn")));
    EXPECT_FALSE(Visible(Button("7.1_Xandrel/LockBtn")));

    Tap(Button("7.0_Isendral/LockBtn"));
    EXPECT_TRUE(Visible("PopConvert/unlockBanner"));
    const std::string titleA = TextOf("PopConvert/unlockBanner/UnlockBannerTitle");
    EXPECT_NE(titleA.find("7.0"), std::string::npos) << titleA;
    Tap("ClosePop");
    Tap(Button("7.0_Havrelle/LockBtn"));
    Tap("PopConvert/unlockBanner/UnlockBannerButt");

    EXPECT_FALSE(Visible("PopConvert"));
    EXPECT_FALSE(Visible("UIBlocker"));
    EXPECT_FALSE(Visible(Button("7.0_Havrelle/LockBtn")));
    EXPECT_TRUE(Visible(Button("7.0_Isendral/LockBtn")));
    EXPECT_EQ(Pref(game::PrefKeys::PlayerFates), fates + 20);
    EXPECT_EQ(TextOf("FateCounter"), std::to_string(fates + 20));
    EXPECT_EQ(Schedule().currentBannerKey, "702_Havrelle");
    EXPECT_EQ(TextOf("RateUpCharName"), Main()->CharRefAt(111)->Nickname());
    const auto events = ReadJsonLines(analytics->path());
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["name"], "Unlock_702_Havrelle");
    EXPECT_EQ(events.back()["value"], 1.0);

    // The next start reopens the unlocked banner where the player left it.
    Restart();
    EXPECT_FALSE(Visible(Button("7.0_Havrelle/LockBtn")));
    EXPECT_TRUE(Visible(Button("7.0_Isendral/LockBtn")));
    EXPECT_EQ(Schedule().currentBannerKey, "702_Havrelle");
}

TEST_F(MainScreenBannersTest, AWeaponCourseSurvivesARestartAndIsCancelled) {
    Tap("WeaponBanner");
    EXPECT_TRUE(Visible("WeaponEpitomyArea"));
    EXPECT_TRUE(Schedule().bannerButtons.empty());
    Tap("WepPortraitButt1");
    EXPECT_EQ(game::PrefKeys::SelectedWep(711).Get(), 2);
    EXPECT_FALSE(Visible("WepPortraitButt0"));
    EXPECT_EQ(TextOf("WepEpiCounter"), "<color=#EF990B>0</color>/1");

    Restart();
    // The restored version is the character banners; the course waits on the weapon banner.
    Tap("WeaponBanner");
    EXPECT_FALSE(Visible("WepPortraitButt0"));
    EXPECT_TRUE(Visible("WepCurrentCourseHolder"));
    Tap("CancelWepEpitomyButt");
    EXPECT_EQ(game::PrefKeys::SelectedWep(711).Get(), 0);
    EXPECT_TRUE(Visible("WepPortraitButt0"));
    EXPECT_TRUE(Visible("WepPortraitButt1"));
}

}  // namespace
}  // namespace glimmer_test
