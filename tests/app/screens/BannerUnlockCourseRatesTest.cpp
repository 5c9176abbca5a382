// Banner unlocks from the selector buttons, the weapon course and the rates
// list, through the real banner panels.

#include <algorithm>

#include "engine/ui/Dropdown.h"
#include "engine/ui/ScrollRect.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/presentation/BannerButtonItem.h"
#include "tests/app/screens/BannerSceneFixture.h"
#include "platform/localization/Localization.h"
#include "platform/storage/PrefStore.h"

namespace glimmer_test {
namespace {

using game::BannerButtonItem;

// Clicks through the banner screen and compares what the controls show with the state saved behind
// them. One fixture opens a version with six selector buttons for the lock tests, one starts on
// the weapon banner for the course tests, and one reads the tile names in the rate areas. In the
// lock tests a click on a lock makes an offer, a second click asks for the reward, and its result
// decides whether the banner is stored as unlocked. Banner state is stored under banner numbers
// such as 711, so the numbers in the checks must match the banner on show.
class BannerUnlockTest : public BannerSceneTest {
protected:
    void SetUp() override {
        BannerSceneTest::SetUp();
        // Passing through entry 1 makes the return to entry 0 a real change of value, whatever the
        // drop-down showed before.
        schedule->SetPatchDrop->SetValue(1);
        schedule->SetPatchDrop->SetValue(0);  // version 7
        host->Frames(1);
        // Button indexes the list without a check. A fatal failure in SetUp keeps the test body
        // from running, so indices 0 to 5 exist when a test starts.
        ASSERT_EQ(schedule->bannerButtons.size(), 6u);
    }
    BannerButtonItem& Button(std::size_t i) { return *schedule->bannerButtons[i].get(); }
    // Reads the lock object's own active flag, so a hidden parent would not make a lock count as
    // gone.
    bool LockShown(std::size_t i) { return Button(i).LockBtn->gameObject().activeSelf(); }
};

TEST_F(BannerUnlockTest, OnlyTheNewestBannerStartsUnlocked) {
    EXPECT_FALSE(LockShown(0));  // 711
    EXPECT_FALSE(LockShown(1));  // 711, second character
    for (std::size_t i = 2; i < 6; ++i) EXPECT_TRUE(LockShown(i)) << i;
}

TEST_F(BannerUnlockTest, TheLastOpenedOfferUnlocksOnlyItsOwnBanner) {
    Click(&Button(2).LockBtn->gameObject());  // 702, Isendral
    EXPECT_EQ(mainVC->popUpsShown.back(), "unlockBanner");
    EXPECT_EQ(schedule->UnlockBannerCharName->text, Char(87)->Nickname());
    EXPECT_EQ(schedule->UnlockBannerChar->sprite, Char(87)->Splash);
    // The first offer is still pending here. The pop-up has to swap to this button's id, or the
    // reward below would open button 2 instead.
    Click(&Button(3).LockBtn->gameObject());  // 702, Havrelle: same phase, its own id
    EXPECT_EQ(schedule->UnlockBannerCharName->text, Char(111)->Nickname());

    Click(schedule->DoWatchAdForBanner->gameObject().Path());
    auto& db = game::DBLocal::Instance();
    // The stored id is the phase times ten plus the character's place in it: 702 * 10 + 1 = 7021
    // for Havrelle, and 7020 for Isendral, who comes first.
    EXPECT_TRUE(db.CheckIfBannerUnlocked(7021.0f));
    EXPECT_FALSE(db.CheckIfBannerUnlocked(7020.0f));
    EXPECT_FALSE(LockShown(3));
    EXPECT_TRUE(LockShown(2));
    // The balance starts at 180, the amount the failed reward test still finds, and one unlock
    // adds 20.
    EXPECT_EQ(game::PrefKeys::PlayerFates.Get(), 200);
    EXPECT_GE(mainVC->moneyRefreshes, 1);
    EXPECT_FALSE(mainVC->popUpShown);
    EXPECT_FALSE(mainVC->blockerShown);
    // The unlocked banner is the one shown now, its button the disabled one.
    EXPECT_EQ(schedule->currentBannerKey, "702_Havrelle");
    EXPECT_FALSE(Button(3).SetBannerBtn->interactable);
    EXPECT_TRUE(Button(2).SetBannerBtn->interactable);
    // Fatal, because the next two checks read entry 0.
    ASSERT_EQ(mainVC->events.size(), 1u);
    EXPECT_EQ(mainVC->events[0].first, "Unlock_702_Havrelle");
    EXPECT_EQ(mainVC->events[0].second, 1.0f);

    // A second unlock from the other button: separate id, another 20 fates.
    Click(&Button(2).LockBtn->gameObject());
    Click(schedule->DoWatchAdForBanner->gameObject().Path());
    EXPECT_TRUE(db.CheckIfBannerUnlocked(7020.0f));
    EXPECT_EQ(game::PrefKeys::PlayerFates.Get(), 220);

    // Unlocks live in the persistent file: a new range listing shows them open.
    schedule->SetPatchDrop->SetValue(1);
    schedule->SetPatchDrop->SetValue(0);
    EXPECT_FALSE(LockShown(2));
    EXPECT_FALSE(LockShown(3));
    // Button 4 was never unlocked, so the new listing must not open everything.
    EXPECT_TRUE(LockShown(4));
}

TEST_F(BannerUnlockTest, AFailedRewardKeepsTheLockAndOnlyHidesTheBlocker) {
    mainVC->rewardSucceeds = false;
    Click(&Button(4).LockBtn->gameObject());
    Click(schedule->DoWatchAdForBanner->gameObject().Path());
    // One request proves that the click reached the reward step, so the unchanged state below is
    // due to the failed reward.
    EXPECT_EQ(mainVC->rewardRequests, 1);
    EXPECT_FALSE(mainVC->blockerShown);
    // A successful unlock closes the pop-up; a failed one leaves it open with the offer.
    EXPECT_TRUE(mainVC->popUpShown);
    EXPECT_TRUE(LockShown(4));
    EXPECT_FALSE(game::DBLocal::Instance().CheckIfBannerUnlocked(7010.0f));
    EXPECT_EQ(game::PrefKeys::PlayerFates.Get(), 180);
    EXPECT_TRUE(mainVC->events.empty());
}

TEST_F(BannerUnlockTest, AnOfferFromADestroyedButtonUnlocksNothing) {
    Click(&Button(4).LockBtn->gameObject());
    schedule->SetPatchDrop->SetValue(2);  // version 5: the 7.0 buttons are gone
    // Removed objects can stay pending until a frame has run, so this lets the offered button
    // really go before its offer is accepted.
    host->Frames(1);
    Click(schedule->DoWatchAdForBanner->gameObject().Path());
    // The dead offer is dropped before the reward is requested, not after it has been earned.
    EXPECT_EQ(mainVC->rewardRequests, 0);
    EXPECT_FALSE(game::DBLocal::Instance().CheckIfBannerUnlocked(7010.0f));
}

// --- Weapon course -----------------------------------------------------------------

class CourseTest : public BannerSceneTest {
protected:
    void SetUp() override {
        BannerSceneTest::SetUp();
        Click("WeaponBanner");
    }
    bool TileShown(int i) { return view->WepPortraitButts[static_cast<std::size_t>(i)]->gameObject().activeSelf(); }
    bool AlertShown(int i) {
        return view->WepPortraitButts[static_cast<std::size_t>(i)]->gameObject().Find("Alert1")->activeSelf();
    }
    // Stored course of banner 711: 0 means none, otherwise the tile index plus one, so tile 0 is
    // stored as 1 and tile 1 as 2.
    int Course() { return game::PrefKeys::SelectedWep(711).Get(); }
    // Fate points gathered towards the course, kept per banner apart from the choice itself.
    int Points() { return game::PrefKeys::SelectedWepEpitomy(711).Get(); }
};

TEST_F(CourseTest, SettingACourseHidesTheOtherTileAndTapsAreIgnoredUntilCancelled) {
    EXPECT_TRUE(TileShown(0));
    EXPECT_TRUE(TileShown(1));
    EXPECT_TRUE(AlertShown(0));
    EXPECT_FALSE(view->WepCurrentCourseHolder->activeSelf());

    Click(&view->WepPortraitButts[1]->gameObject());
    EXPECT_EQ(Course(), 2);
    EXPECT_EQ(Points(), 0);
    EXPECT_FALSE(TileShown(0));
    EXPECT_TRUE(TileShown(1));
    EXPECT_FALSE(AlertShown(1));
    EXPECT_TRUE(view->WepCurrentCourseHolder->activeSelf());
    // The counter shows points over points needed, and this banner needs one.
    EXPECT_EQ(view->WepEpiCounter->text, "<color=#EF990B>0</color>/1");

    // Points gathered by the pull engine show on the next redraw; a tap changes nothing.
    game::PrefKeys::SelectedWepEpitomy(711).Set(1);
    // The chosen tile is still visible and takes the click, but a set course must not start again,
    // which would drop the point back to 0.
    Click(&view->WepPortraitButts[1]->gameObject());
    EXPECT_EQ(Course(), 2);
    EXPECT_EQ(Points(), 1);
    // The label is text written by a redraw, so the point stored above needs this call to appear.
    view->setWepEpitomized();
    EXPECT_EQ(view->WepEpiCounter->text, "<color=#EF990B>1</color>/1");

    // Cancelling clears the points as well as the choice: the 1 stored above becomes 0 and cannot
    // carry over to the next course.
    Click("CancelWepEpitomyButt");
    EXPECT_EQ(Course(), 0);
    EXPECT_EQ(Points(), 0);
    EXPECT_TRUE(TileShown(0));
    EXPECT_TRUE(TileShown(1));
    EXPECT_TRUE(AlertShown(0));
    EXPECT_FALSE(view->WepCurrentCourseHolder->activeSelf());

    Click(&view->WepPortraitButts[0]->gameObject());
    EXPECT_EQ(Course(), 1);
    EXPECT_TRUE(TileShown(0));
    EXPECT_FALSE(TileShown(1));
}

TEST_F(CourseTest, OlderSchedulesNeededTwoPoints) {
    // Changing the number alone makes the redraw read the keys of 482 and apply its limit of two
    // points, without opening that banner.
    schedule->LatestBanner = 482;
    game::PrefKeys::SelectedWep(482).Set(1);
    game::PrefKeys::SelectedWepEpitomy(482).Set(1);
    view->setWepEpitomized();
    EXPECT_EQ(view->WepEpiCounter->text, "<color=#EF990B>1</color>/2");
    EXPECT_EQ(Course(), 0);  // the 711 course is untouched
}

// --- Rates list ----------------------------------------------------------------------

class RatesTest : public BannerSceneTest {
protected:
    // Names in display order: area 0 holds the featured entries, 1 the standard 5-star and 2 the
    // standard 4-star ones. Tiles already marked for destruction are skipped, since after a
    // rebuild they can still sit beside their replacements.
    std::vector<std::string> Area(std::size_t i) {
        std::vector<std::string> names;
        engine::GameObject* area = view->RateAreas[i].get();
        for (std::size_t c = 0; c < area->childCount(); ++c)
            if (!area->child(c).pendingDestroy()) names.push_back(area->child(c).name());
        return names;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }
};

TEST_F(RatesTest, CharacterBannerListsFeaturedFirstAndSkipsThemBelow) {
    schedule->SpawnBanner(151, Char(30));
    Click("ViewRates");
    EXPECT_TRUE(view->RatesPanel->activeSelf());
    EXPECT_TRUE(view->RateAreas[0]->activeSelf());
    const auto featured = Area(0);
    // Fatal, because the next check reads entry 0. Beyond the first place, the order is left open.
    ASSERT_EQ(featured.size(), 4u);
    EXPECT_EQ(featured[0], Char(30)->Name);
    EXPECT_TRUE(Has(featured, Char(31)->Name));
    // Emberlyn is standard on 1.5 too, but is listed once, as featured.
    EXPECT_FALSE(Has(Area(2), Char(31)->Name));
    // The filler in the featured 4-star weapons is never drawn on a character
    // banner, so it does not hide the same weapon among the standard ones,
    // which can drop here.
    EXPECT_TRUE(Has(Area(2), WepData().data[1]->Name));
    EXPECT_TRUE(Has(Area(1), Char(17)->Name));
    // A character banner gives no 5-star weapon, so none is listed.
    for (const auto& w : schedule->pools.standardWep5) EXPECT_FALSE(Has(Area(1), w->Name)) << w->Name;
    // The loop above would pass without checking anything if the pool were empty.
    ASSERT_FALSE(schedule->pools.standardWep5.empty());
    // Tiles paint once the list is on screen.
    host->Frames(1);
    for (const auto& t : view->spawnedRateupPorts) EXPECT_TRUE(t->didSet);

    // Reopening rebuilds the list instead of adding to it.
    const std::size_t count = view->spawnedRateupPorts.size();
    // Scrolls to the bottom, so the 1.0 checked at the end, which is the top, can only come from
    // reopening the list.
    view->RateScroller->SetNormalizedPosition({0, 0});
    Click("CloseRates");
    Click("ViewRates");
    host->Frames(1);
    // Tiles left in this list from the first opening would double the count.
    EXPECT_EQ(view->spawnedRateupPorts.size(), count);
    EXPECT_EQ(Area(0).size(), 4u);
    EXPECT_FLOAT_EQ(view->RateScroller->normalizedPosition().y, 1.0f);
}

TEST_F(RatesTest, StandardAndWeaponBanners) {
    Click("StandardBanner");
    Click(&schedule->bannerButtons[0]->gameObject());
    Click("ViewRates");
    // The standard banner features nobody, so the area and its title both have to go.
    EXPECT_FALSE(view->RateAreas[0]->activeSelf());
    EXPECT_FALSE(view->RateTitles[0]->activeSelf());
    EXPECT_TRUE(Has(Area(2), WepData().data[1]->Name));
    EXPECT_TRUE(Has(Area(2), Char(1)->Name));
    Click("CloseRates");
    EXPECT_FALSE(view->RatesPanel->activeSelf());

    Click("WeaponBanner");
    Click("ViewRates");
    EXPECT_TRUE(view->RateAreas[0]->activeSelf());
    const auto featured = Area(0);
    // Ids 1052 and 1053 must lead the seven entries; the order of the other five is not checked.
    ASSERT_EQ(featured.size(), 7u);
    EXPECT_EQ(featured[0], Char(1052)->Name);
    EXPECT_EQ(featured[1], Char(1053)->Name);
    // The weapon banner gives no 5-star character, but 4-star ones.
    EXPECT_FALSE(Has(Area(1), Char(17)->Name));
    ASSERT_FALSE(schedule->pools.standardWep5.empty());
    for (const auto& w : schedule->pools.standardWep5) EXPECT_TRUE(Has(Area(1), w->Name)) << w->Name;
    EXPECT_TRUE(Has(Area(2), Char(1)->Name));
    EXPECT_FALSE(Has(Area(2), Char(1016)->Name));
}

// Above the tiles: the chances with pity, and the player's own pity and
// guarantee as stored, for the banner on show.
TEST_F(RatesTest, TheChancesAndThePlayersStateHeadTheList) {
    // The checks below compare English sentences, so the real text table is needed. It is moved
    // into the global one, and this local must not be used afterwards.
    platform::Localization table;
    ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
    platform::SetLoc(std::move(table));
    auto& prefs = platform::storage::Prefs();
    game::PrefKeys::Pity5("limited").Set(prefs, 12);
    // A lost last 5-star is what makes the next one guaranteed to be the featured character.
    game::PrefKeys::Last5Star.Set(prefs, "lost");
    schedule->SpawnBanner(151, Char(30));
    Click("ViewRates");
    std::string text = view->RatesOddsTxt->text;
    // The two figures are the same chance written twice: 100 / 61.87 = 1.616.
    for (const char* s : {"Overall 5★ chance, pity included: 1.616% (1 in 61.87)", "Your pity now: 5★ 12 · 4★ 0",
                          "Your next 5★ is guaranteed to be the featured character."})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    Click("CloseRates");

    game::PrefKeys::SelectedWep(711).Set(prefs, 1);
    // Course 1 is the first featured weapon, index 0 in the pool. One point out of the one needed
    // fills the course, so the next 5-star is certain to be that weapon.
    game::PrefKeys::SelectedWepEpitomy(711).Set(prefs, 1);
    Click("WeaponBanner");
    Click("ViewRates");
    // The string is a copy from the first opening, so it has to be read again.
    text = view->RatesOddsTxt->text;
    const std::string course = schedule->pools.rateupWep5.at(0)->Nickname();
    for (const std::string& s : {std::string("1.806% (1 in 55.37)"), "Course: " + course + " · fate points 1/1",
                                "Your next 5★ is guaranteed to be " + course + "."})
        EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    // The text table is global, so an empty one is put back for the tests that follow. If loading
    // fails above, the test returns before the table is installed and there is nothing to undo.
    platform::SetLoc(platform::Localization{});
}

}  // namespace
}  // namespace glimmer_test
