// Version, standard and weapon navigation through the real banner panels,
// and the pools each shown banner builds.

#include <algorithm>
#include <set>

#include "engine/ui/Dropdown.h"
#include "platform/localization/Localization.h"
#include "tests/app/screens/BannerSceneFixture.h"

namespace glimmer_test {
namespace {

using game::CharacterPtr;

// Matches by CharID, so another record with the same id would count too; the checks that care
// about the very record compare pointers instead.
bool Holds(const std::vector<CharacterPtr>& pool, std::int32_t id) {
    return std::any_of(pool.begin(), pool.end(), [id](const CharacterPtr& c) { return c->CharID == id; });
}

// Keeps the pool's order, so comparing the result with a list checks the order as well as the
// content.
std::vector<std::int32_t> Ids(const std::vector<CharacterPtr>& pool) {
    std::vector<std::int32_t> ids;
    for (const auto& c : pool) ids.push_back(c->CharID);
    return ids;
}

TEST_F(BannerSceneTest, VersionSelectorListsOneButtonPerFeaturedFiveStarNewestFirst) {
    auto* drop = schedule->SetPatchDrop.get();
    ASSERT_EQ(drop->options.size(), 7u);
    EXPECT_EQ(drop->options[0].text, "7.0");
    EXPECT_EQ(drop->options[6].text, "1.0");
    EXPECT_FALSE(schedule->HiddenPatchButt->gameObject().activeSelf());

    // Leaving 7.0 and coming back has the list built again through the selector, instead of
    // checking what the set-up left. Option i stands for version 7 - i, so option 1 is 6.0.
    drop->SetValue(1);  // 6.0
    drop->SetValue(0);  // 7.0
    host->Frames(1);
    EXPECT_EQ(schedule->currentBannerRange, 7);
    // 711 features two 5-stars, as do 702 and 701; catalogue order inside a phase.
    EXPECT_EQ(ButtonNames(), (std::vector<std::string>{"7.1_Xandrel", "7.1_Fiorvel", "7.0_Isendral", "7.0_Havrelle",
                                                       "7.0_Quillane", "7.0_Harrowen"}));
    for (std::size_t i = 0; i < schedule->bannerButtons.size(); ++i) {
        const auto* item = schedule->bannerButtons[i].get();
        EXPECT_EQ(item->btnCounter, static_cast<std::int32_t>(i));
        EXPECT_TRUE(item->gameObject().activeSelf());
    }
    // The id is the banner number followed by the position inside that phase: Havrelle is the
    // second button of 702, giving 7021, and Quillane the first of 701, giving 7010. Both button
    // names start with 7.0, so the id is what tells the phases apart.
    EXPECT_EQ(schedule->bannerButtons[3]->banId, "7021");
    EXPECT_EQ(schedule->bannerButtons[4]->banId, "7010");
    // The template itself stays hidden and is never one of the buttons.
    EXPECT_FALSE(schedule->SelectBannerTemplate->activeSelf());

    // Pressing a button shows its banner and remembers version and position.
    Click(&schedule->bannerButtons[1]->gameObject());
    EXPECT_EQ(mainVC->bannerType, "limited");
    EXPECT_EQ(schedule->currentBannerKey, "711_Fiorvel");
    EXPECT_EQ(schedule->BannerTimeline->text, "Banner Period:\n09/23/2026 - 10/14/2026");
    EXPECT_EQ(game::PrefKeys::LastPatchRange.Get(), 7);
    EXPECT_EQ(game::PrefKeys::LastBannerSet.Get(), 1);
    EXPECT_FALSE(schedule->bannerButtons[1]->SetBannerBtn->interactable);
    EXPECT_TRUE(schedule->bannerButtons[0]->SetBannerBtn->interactable);
    // A locked banner's card is covered by its lock: a press opens the offer instead.
    Click(&schedule->bannerButtons[2]->gameObject());
    EXPECT_EQ(mainVC->popUpsShown, std::vector<std::string>{"unlockBanner"});
    EXPECT_EQ(schedule->currentBannerKey, "711_Fiorvel");
}

TEST_F(BannerSceneTest, RestoringTheLastChoiceReopensItsVersionAndButton) {
    struct Case {
        std::int32_t range, button;
        int option;               // the selector afterwards
        std::int32_t shownRange;  // the listed version
        std::string key;          // the banner shown, empty when none was selected
    };
    const std::vector<Case> cases = {
        {7, 0, 0, 7, "711_Xandrel"},       // the newest version
        {7, 1, 0, 7, "711_Fiorvel"},       // its second button
        {4, 0, 3, 4, "482_Corvalis"},      // a stored 4 reopens version 4, as it was left
        {9, 0, 0, 7, "711_Xandrel"},       // a range past the newest opens the newest
        {0, 0, 0, 0, "1_"},                // the standard tab
        {7, 99, 0, 7, ""},                 // a position beyond the list selects nothing
    };
    for (const Case& c : cases) {
        schedule->currentBannerKey.clear();
        // The standard case leaves this button switched off, so it is switched back on to keep the
        // cases independent of their order.
        schedule->StandardBanner->interactable = true;
        // No case expects option 6, so a selector that RestoreBanner failed to move would show.
        // Setting it without notice keeps this step from listing 1.0 by itself.
        schedule->SetPatchDrop->SetValueWithoutNotify(6);
        schedule->RestoreBanner(c.range, c.button);
        EXPECT_EQ(schedule->currentBannerRange, c.shownRange) << c.range;
        if (c.range != 0) {
            EXPECT_EQ(schedule->SetPatchDrop->value(), c.option) << c.range;
        }
        // "1_" is a marker in the table: the name of record 17 is added here because it comes from
        // the catalogue. The empty key of the last case can be told from a leftover one because
        // the key is cleared at the top of the loop.
        EXPECT_EQ(schedule->currentBannerKey, c.key == "1_" ? c.key + Char(17)->Name : c.key) << c.range;
        host->Frames(1);
    }
    // No entry for a version: the list stays empty.
    schedule->spawnBannerRange(9);
    // RestoreBanner turned 9 into the newest version above; spawnBannerRange takes the number as
    // it is and finds nothing to list.
    EXPECT_TRUE(schedule->bannerButtons.empty());
}

TEST_F(BannerSceneTest, AFirstEntryLaterThanTheBannerGivesNoButtonForIt) {
    // Havrelle first appears in 702; an extra earlier entry must not put her on 701.
    CharacterPtr havrelle = Char(111);
    // Char returns the shared record, so the added entry reaches the data the schedule reads. The
    // buttons on the strip were made before it, hence the two selector changes that rebuild them.
    havrelle->BannersAdded.push_back("7.0.1");
    schedule->SetPatchDrop->SetValue(1);
    schedule->SetPatchDrop->SetValue(0);
    const auto names = ButtonNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "7.0_Havrelle"), 1);
    EXPECT_EQ(schedule->bannerButtons.size(), 6u);
}

TEST_F(BannerSceneTest, StandardTabShowsTheStandardButtonAndBackReturnsToTheVersion) {
    Click("StandardBanner");
    EXPECT_FALSE(schedule->StandardBanner->interactable);
    EXPECT_TRUE(schedule->WeaponBanner->interactable);
    EXPECT_TRUE(schedule->HiddenPatchButt->gameObject().activeSelf());
    // Faded to 0.2 while the standard tab is shown and back to 1.0 on return. The check has a
    // tolerance because 0.2f and the double 0.2 differ slightly.
    EXPECT_NEAR(schedule->SetPatchDrop->gameObject().GetComponent<engine::Image>()->color.a, 0.2f, 1e-6);
    ASSERT_EQ(ButtonNames().size(), 1u);
    EXPECT_EQ(ButtonNames()[0], "Standard_" + Char(17)->Name);
    EXPECT_EQ(schedule->bannerButtons[0]->banId, "10");
    EXPECT_FALSE(schedule->bannerButtons[0]->LockBtn->gameObject().activeSelf());

    Click(&schedule->bannerButtons[0]->gameObject());
    EXPECT_EQ(mainVC->bannerType, "standard");
    EXPECT_EQ(schedule->BannerTimeline->text, "Banner Period:\nAlways");
    EXPECT_EQ(view->RateUpTitle->text, "Just Standard");
    // The standard banner features no 4-stars, so these three pictures cannot come from its
    // rate-up pool; records 1002, 19 and 18 are shown in this order.
    EXPECT_EQ(view->Banner4StarImgs[0]->sprite, Char(1002)->Splash);
    EXPECT_EQ(view->Banner4StarImgs[1]->sprite, Char(19)->Splash);
    EXPECT_EQ(view->Banner4StarImgs[2]->sprite, Char(18)->Splash);
    EXPECT_EQ(view->BannerColorImg[1]->color, mainVC->elementColors[7]);
    EXPECT_NEAR(view->BannerColorImg[0]->color.a, 0.7f, 1e-6);
    // 0 is the range for which RestoreBanner opens the standard tab, so this choice can be
    // restored just like a version.
    EXPECT_EQ(game::PrefKeys::LastPatchRange.Get(), 0);

    Click("HiddenPatchButt");
    EXPECT_EQ(schedule->currentBannerRange, 7);
    EXPECT_EQ(ButtonNames().size(), 6u);
    EXPECT_TRUE(schedule->StandardBanner->interactable);
    EXPECT_NEAR(schedule->SetPatchDrop->gameObject().GetComponent<engine::Image>()->color.a, 1.0f, 1e-6);
    EXPECT_FALSE(schedule->HiddenPatchButt->gameObject().activeSelf());
}

TEST_F(BannerSceneTest, WeaponTabRemovesTheButtonsAndShowsTheTwoFeaturedWeapons) {
    schedule->SetPatchDrop->SetValue(1);
    ASSERT_FALSE(schedule->bannerButtons.empty());
    Click("WeaponBanner");
    host->Frames(1);
    EXPECT_TRUE(schedule->bannerButtons.empty());
    EXPECT_EQ(mainVC->bannerType, "weapon");
    EXPECT_EQ(schedule->currentBannerKey, "0_wep");
    EXPECT_FALSE(schedule->WeaponBanner->interactable);
    EXPECT_TRUE(schedule->StandardBanner->interactable);
    // The selector was set to 6.0, yet the period is that of banner 711: the weapon banner does
    // not follow the chosen version.
    EXPECT_EQ(schedule->BannerTimeline->text, "Banner Period:\n09/23/2026 - 10/14/2026");
    // The order matters: the first weapon supplies the character picture and the first name line,
    // the second one the weapon picture and the second line.
    EXPECT_EQ(Ids(schedule->pools.rateupWep5), (std::vector<std::int32_t>{1052, 1053}));
    EXPECT_EQ(Ids(schedule->pools.rateupWep4), (std::vector<std::int32_t>{1016, 1022, 1028, 1034, 1040}));
    EXPECT_TRUE(view->WeaponEpitomyArea->activeSelf());
    EXPECT_TRUE(view->BannerWepImg->gameObject().activeSelf());
    EXPECT_FALSE(view->BannerElement->gameObject().activeSelf());
    EXPECT_EQ(view->BannerCharImg->sprite, Char(1052)->Splash);
    EXPECT_EQ(view->BannerWepImg->sprite, Char(1053)->Splash);
    EXPECT_EQ(view->RateUpCharName->text, Char(1052)->Nickname() + "\n" + Char(1053)->Nickname());
    // The headline line speaks of the featured weapons, not of a character.
    EXPECT_EQ(view->RateUpDesc->text, platform::Loc().Get("BannerDesc_WeaponRateUp", "BannerDesc_WeaponRateUp"));
    EXPECT_NE(view->RateUpDesc->text, platform::Loc().Get("BannerDesc_Character", "BannerDesc_Character"));
    // Featured weapons stay out of the standard pools; character pools are the permanent ones.
    for (std::int32_t id : {1052, 1053, 1016}) EXPECT_FALSE(Holds(schedule->pools.standardWep5, id) || Holds(schedule->pools.standardWep4, id));
    EXPECT_TRUE(Holds(schedule->pools.standardChars4, 1));
    // The course tiles paint once visible.
    host->Frames(1);
    EXPECT_EQ(view->WepPortraitButts[0]->cachedType, "wepbanner");
    EXPECT_EQ(view->WepPortraitButts[1]->CharName->text, game::CharacterPortraitItem::LabelFor(*Char(1053), "wepbanner"));
}

TEST_F(BannerSceneTest, WeaponBannerWithoutTwoFeaturedFiveStarsShowsNothingOfItsOwn) {
    // Replacing the whole list takes 1053 off the newest banner and leaves 1052 as the one
    // featured 5-star.
    Char(1053)->BannersAdded = {"1"};
    view->RateUpTitle->text = "before";
    schedule->SpawnBanner(game::kWeaponBannerId, nullptr);
    EXPECT_EQ(schedule->pools.rateupWep5.size(), 1u);
    // The marker text set before is untouched. The pools are still rebuilt, as the size of 1
    // shows; what is skipped is painting the view.
    EXPECT_EQ(view->RateUpTitle->text, "before");
    EXPECT_FALSE(view->WeaponEpitomyArea->activeSelf());
}

// --- Pools of telling banners --------------------------------------------------

TEST_F(BannerSceneTest, CharacterBannerPoolsFollowFirstAppearance) {
    const CharacterPtr fiorvel = Char(58);
    schedule->SpawnBanner(711, fiorvel);
    const auto& p = schedule->pools;
    ASSERT_EQ(p.rateupChars5.size(), 1u);
    EXPECT_EQ(p.rateupChars5[0].get(), fiorvel.get());  // the very record of CharRef
    EXPECT_EQ(Ids(p.rateupChars4), (std::vector<std::int32_t>{7, 8, 70}));
    // These must be the records that CharRef hands out, not copies with the same id, since a
    // change made to a copy would not be seen through CharRef.
    for (const auto& c : p.rateupChars4) EXPECT_EQ(c.get(), Char(c->CharID).get());
    // The three starter 4-stars never enter an event banner's standard 4-star pool.
    for (std::int32_t id : {1, 2, 3}) EXPECT_FALSE(Holds(p.standardChars4, id)) << id;
    EXPECT_TRUE(Holds(p.standardChars4, 18));
    for (const auto& c : p.standardChars5) EXPECT_TRUE(c->StandardBannerAvailable);
    EXPECT_TRUE(Holds(p.standardChars5, 17));
    EXPECT_EQ(p.rateupWep4.size(), 5u);
    // On a character banner the five 4-star weapon places all point to one record, data[1] of the
    // weapon list; they are not five different weapons.
    for (const auto& w : p.rateupWep4) EXPECT_EQ(w.get(), WepData().data[1].get());
    EXPECT_TRUE(p.rateupWep5.empty());
    // Weapons introduced in the shown banner sit in no pool of it.
    for (std::int32_t id : {1052, 1053}) {
        EXPECT_FALSE(Holds(p.standardWep5, id) || Holds(p.standardWep4, id) || Holds(p.standardWep3, id)) << id;
    }
    // Guards the checks above, which an empty pool would pass as well.
    EXPECT_FALSE(p.standardWep3.empty());
    EXPECT_EQ(view->RateUpTitle->text, "Up Up Up!");
}

TEST_F(BannerSceneTest, FourStarsAreFeaturedOnTheirFirstBannerAndStandardAfter) {
    struct Case {
        float banner;
        bool featured;
        bool standard;
    };
    // Emberlyn (31): a standard 4-star first featured in 1.1 phase 2, again in 1.5.
    for (const Case c : {Case{112, true, false}, Case{151, true, true}, Case{141, false, true}, Case{111, false, false}}) {
        // The same 5-star is passed for all four cases, so the banner number alone decides: 111
        // lies before Emberlyn's first banner, 112 is that banner, 141 comes after it without
        // featuring her, and 151 features her again while she is already standard.
        schedule->SpawnBanner(c.banner, Char(30));
        EXPECT_EQ(Holds(schedule->pools.rateupChars4, 31), c.featured) << c.banner;
        EXPECT_EQ(Holds(schedule->pools.standardChars4, 31), c.standard) << c.banner;
    }
}

TEST_F(BannerSceneTest, RerunFeaturesOnlyTheButtonsCharacterAndKeepsLimitedOnesOutOfStandard) {
    schedule->SetPatchDrop->SetValue(5);  // 2.0
    const auto names = ButtonNames();
    for (const char* name : {"2.0_Delphaine", "2.3_Delphaine", "2.8_Delphaine", "2.3_Ilmarein"})
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name;
    // 232 is version 2.3, phase 2. The character passed in stands for the pressed button, and she
    // must stay out of the standard pool even on her own banner.
    schedule->SpawnBanner(232, Char(30));
    EXPECT_EQ(Ids(schedule->pools.rateupChars5), (std::vector<std::int32_t>{30}));
    EXPECT_FALSE(Holds(schedule->pools.standardChars5, 30));
    EXPECT_FALSE(Holds(schedule->pools.standardChars5, 35));
    EXPECT_EQ(schedule->currentBannerKey, "232_Delphaine");
}

TEST_F(BannerSceneTest, StandardBannerPoolsHoldEveryPermanentItem) {
    schedule->SpawnBanner(game::kStandardBannerId, Char(17));
    const auto& p = schedule->pools;
    EXPECT_TRUE(p.rateupChars5.empty());
    EXPECT_TRUE(p.rateupChars4.empty());
    for (std::int32_t id : {1, 2, 3, 18, 19, 31}) EXPECT_TRUE(Holds(p.standardChars4, id)) << id;
    EXPECT_TRUE(Holds(p.standardChars5, 17));
    // Weapons featured for the newest banner are standard here, like any other.
    EXPECT_TRUE(Holds(p.standardWep4, 1016));
    EXPECT_EQ(p.rateupWep4.size(), 5u);
    EXPECT_EQ(schedule->currentBannerKey, "1_" + Char(17)->Name);
    EXPECT_TRUE(schedule->HiddenPatchButt->gameObject().activeSelf());
}

TEST_F(BannerSceneTest, LongDescriptionHighlightsTakeTheElementColour) {
    platform::Localization table;
    ASSERT_TRUE(table.LoadCsv("Key,English\n"
                              "CharMemDescLong/elvorin,\"[Elvorin] walks the [ember] road.\"\n"));
    // The table is shared by the whole process. It has to be in place before SpawnBanner reads it,
    // and it is swapped for an empty one at the end so that later tests do not see its text.
    platform::SetLoc(std::move(table));
    // 1.0, 106 / 255 and 61 / 255 are the bytes FF, 6A and 3D, the colour expected in the tags.
    // The colour goes into the text as the banner is spawned, so it must be set first.
    mainVC->elementColors[0] = engine::Color(1.0f, 106 / 255.0f, 61 / 255.0f);  // Pyro theme
    schedule->SpawnBanner(162, Char(5));  // Elvorin is Pyro
    // The square brackets in the table mark what to highlight; they are replaced by colour tags
    // and do not appear in the text.
    EXPECT_EQ(view->BannerDesc->text,
              "<color=#FF6A3D>Elvorin</color> walks the <color=#FF6A3D>ember</color> road.");
    EXPECT_EQ(view->BannerColorImg[1]->color, mainVC->elementColors[0]);
    platform::SetLoc(platform::Localization());
}

TEST_F(BannerSceneTest, FeaturedFourStarPicturesBeyondTheFeaturedCountKeepThePreviousBanner) {
    schedule->SpawnBanner(711, Char(58));
    ASSERT_EQ(view->Banner4StarImgs[2]->sprite, Char(70)->Splash);
    // 7.0 phase 2 with only two featured 4-stars.
    auto& entries = Char(88)->BannersAdded;
    // entries refers to the shared record, so erasing "702" takes 88 off that banner before it is
    // spawned, leaving 6 and 27 featured.
    entries.erase(std::remove(entries.begin(), entries.end(), "702"), entries.end());
    schedule->SpawnBanner(702, Char(87));
    ASSERT_EQ(schedule->pools.rateupChars4.size(), 2u);
    EXPECT_EQ(view->Banner4StarImgs[0]->sprite, Char(6)->Splash);
    EXPECT_EQ(view->Banner4StarImgs[1]->sprite, Char(27)->Splash);
    EXPECT_EQ(view->Banner4StarImgs[2]->sprite, Char(70)->Splash);
}

}  // namespace
}  // namespace glimmer_test
