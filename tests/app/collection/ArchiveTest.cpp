// The archive through the real main screen: opened by its button and by the
// "New items!" marker, closed by its button and the back key, its tiles
// tapped as a player taps them.
#include <algorithm>

#include "engine/core/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "game/persistence/PrefKeys.h"
#include "game/wish/BannerView.h"
#include "tests/app/collection/ArchiveFixture.h"

namespace glimmer_test {
namespace {

using game::PrefKeys::IntKey;
namespace keys = game::PrefKeys;

engine::Color Hex(const char* t) {
    engine::Color c;
    engine::Color::FromHex(t, 7, c);
    return c;
}

TEST_F(ArchiveTest, OpensFromItsButtonAndClosesByButtonOrBackKey) {
    EXPECT_FALSE(Visible("CharacterArchiveView"));
    OpenArchive();
    // The opaque archive covers the main screen, which is not drawn meanwhile.
    auto* wishBar = Find("WishBar")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(wishBar, nullptr);
    EXPECT_EQ(wishBar->alpha, 0.0f);
    CloseArchive();
    EXPECT_FALSE(Visible("CharacterArchiveView"));
    EXPECT_EQ(wishBar->alpha, 1.0f);
    EXPECT_TRUE(Visible("SideButtons/OpenArchive"));
    OpenArchive();
    host->events().KeyDown(engine::Key::Escape);
    host->Frames(1);
    EXPECT_FALSE(Visible("CharacterArchiveView"));
    EXPECT_EQ(audio->LogOf("music").back(), "volume 0.75") << "leaving the archive brings the music back up";
}

// The luck rater at the edges of its tables. Each case is what the pull
// engine would have stored; the line is recomputed every time the archive
// is shown.
TEST_F(ArchiveTest, LuckRaterAtTheEdgesOfItsTables) {
    struct Case {
        const char* what;
        int total, won, lost, pullsWon, fiveStars;
        const char* verdict;  // null: no rating at all
    };
    const Case cases[] = {
        {"r 45 at half: t = 0", 100, 5, 5, 90, 2, "Average"},
        {"r 40 at half: t = 0.8", 100, 5, 5, 80, 2, "Godly"},
        {"r 50 at half: t = 0.7 exactly", 100, 1, 1, 100, 2, "Godly"},
        {"r 85 with every 50/50 won", 200, 10, 0, 170, 2, "Pretty Bad"},
        {"r 86 with every 50/50 lost", 200, 0, 4, 172, 2, "Vashtock Tier"},
        {"no limited 5-star yet", 30, 0, 0, 30, 0, "NeedData"},
        {"no wishes at all", 0, 3, 3, 90, 2, nullptr},
    };
    OpenArchive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        keys::PlayerTotalPull.Set(c.total);
        keys::Won5050s.Set(c.won);
        keys::Lost5050s.Set(c.lost);
        keys::LimitedPlayerTotalPullWon.Set(c.pullsWon);
        keys::LimitedTotal5Stars.Set(c.fiveStars);
        Reopen();
        std::string want;
        if (!c.verdict) {
            want = platform::Loc().Get("LuckRaterNoData", "?");
        } else {
            const int r = c.fiveStars ? c.pullsWon / c.fiveStars : 0;
            const std::string verdict = std::string(c.verdict) == "NeedData" ? platform::Loc().Get("NeedData", "?") : c.verdict;
            want = platform::Loc().Format("LuckRaterTemplate", {std::to_string(c.won), std::to_string(c.won + c.lost),
                                                                std::to_string(r), std::to_string(c.total), verdict});
        }
        EXPECT_EQ(TextOf("LuckRater/TotalPullTxt"), want);
    }
}

// Constellation labels, markers and join lines for a range of ownership.
TEST_F(ArchiveTest, DetailPaneShowsConstellationAndJoinLine) {
    struct Case {
        const char* what;
        int copies;
        std::int64_t joined;
        game::eElementType element;
        const char* con;
        const char* join;
        int lit;
    };
    const std::int64_t oct1 = 1790845200000;  // 2026-10-01 09:00 UTC
    const Case cases[] = {
        {"not owned", 0, 0, game::eElementType::Cryo, "", "Not yet obtained", 0},
        {"owned, no join time", 1, 0, game::eElementType::Cryo, "C0", "Joined ???", 0},
        {"seven copies", 7, oct1, game::eElementType::Pyro, "C6", "Joined 10/1/2026", 6},
        // No element: the markers take the neutral colour instead of reading
        // before the start of the element table.
        {"three copies, no element", 3, oct1, game::eElementType::None, "C2", "Joined 10/1/2026", 2},
    };
    const auto& chars = Main()->CharData.data;
    ASSERT_GE(chars.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& ch = chars[chars.size() - 1 - i];
        ch->CopiesOwned = cases[i].copies;
        ch->JoinTimestamp = cases[i].joined;
        ch->Element = cases[i].element;
    }
    OpenArchive();
    const engine::Color lockedDisc = Find("ConRow/ConButt5")->GetComponent<engine::Image>()->color;
    for (std::size_t i = 0; i < 4; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const auto& ch = chars[chars.size() - 1 - i];
        TapTileOf(ch->CharID);
        EXPECT_EQ(Detail("conTxt"), c.con);
        EXPECT_EQ(Detail("charJoinTxt"), c.join);
        const engine::Color tint = c.element == game::eElementType::None
                                       ? engine::Color::White()
                                       : Main()->ElementColors[static_cast<std::size_t>(c.element) - 1];
        for (int m = 0; m < 6; ++m) {
            const std::string n = std::to_string(m);
            EXPECT_EQ(Visible("ConRow/ConUnlock" + n), m < c.lit) << m;
            EXPECT_EQ(Visible("ConRow/ConLock" + n), m >= c.lit) << m;
            if (m < c.lit) {
                EXPECT_EQ(Find("ConRow/ConUnlock" + n)->GetComponent<engine::Image>()->color, tint);
            }
            auto* button = Find("ConRow/ConButt" + n)->GetComponent<engine::Button>();
            EXPECT_EQ(button->interactable, m < c.lit && m < static_cast<int>(ch->ConSprs.size())) << m;
            // Locked levels lose the previous character's tint.
            const engine::Color disc = Find("ConRow/ConButt" + n)->GetComponent<engine::Image>()->color;
            if (button->interactable) {
                EXPECT_EQ(disc, tint) << m;
            } else {
                EXPECT_EQ(disc, lockedDisc) << m;
            }
        }
    }
    // A lit level's picture replaces the splash.
    const auto& seven = chars[chars.size() - 3];
    TapTileOf(seven->CharID);
    Tap("ConRow/ConButt2");
    EXPECT_EQ(Archive()->charSplash->sprite, seven->ConSprs[2]);
}

TEST_F(ArchiveTest, AnOwnedWeaponShowsItsRefinementOnTheWeaponGrid) {
    game::CharacterPtr weapon;
    for (const auto& w : Main()->WepData.data)
        if (w->Rarity == 5) weapon = w;
    ASSERT_TRUE(weapon);
    weapon->CopiesOwned = 2;
    weapon->JoinTimestamp = 1790845200000;
    OpenArchive();
    EXPECT_FALSE(Visible("WepArea"));
    Tap("Tabs/CharWepButt1");
    EXPECT_TRUE(Visible("WepArea"));
    EXPECT_FALSE(Visible("CharArea"));
    EXPECT_FALSE(Visible("Detail/ConRow")) << "weapons have no constellations";
    TapTileOf(weapon->CharID);
    EXPECT_EQ(Detail("conTxt"), "R2");
    EXPECT_EQ(Detail("charJoinTxt"), "");
    Tap("Tabs/CharWepButt0");
    EXPECT_TRUE(Visible("Detail/ConRow"));
}

// The swap costs exactly 100: with 100 it goes through and leaves nothing
// (the cost turns red), with 99 the press does nothing at all.
TEST_F(ArchiveTest, MainCharacterSwapCostsExactlyOneHundred) {
    const auto& mcs = Main()->MCData.data;
    ASSERT_EQ(mcs.size(), 2u);
    keys::PlayerPrimos.Set(99);
    OpenArchive();
    TapTileOf(mcs[0]->CharID);
    ASSERT_TRUE(Visible("Detail/RegenderButt"));
    EXPECT_EQ(Find("RegenderButt/RegenderCost")->GetComponent<engine::Text>()->color, Hex("#FF4139"));
    Tap("Detail/RegenderButt");
    EXPECT_EQ(keys::PlayerPrimos.Get(), 99);
    EXPECT_EQ(keys::ChoseStarter.Get(), 1);
    EXPECT_EQ(Detail("charNameTxt"), mcs[0]->Nickname());

    keys::PlayerPrimos.Set(100);
    Reopen();
    EXPECT_EQ(Find("RegenderButt/RegenderCost")->GetComponent<engine::Text>()->color, Hex("#B0903C"));
    Tap("Detail/RegenderButt");
    EXPECT_EQ(keys::PlayerPrimos.Get(), 0);
    EXPECT_EQ(keys::ChoseStarter.Get(), 2);
    EXPECT_EQ(Detail("charNameTxt"), mcs[1]->Nickname());
    EXPECT_EQ(Archive()->mcPortrait->cachedCh, mcs[1]);
    EXPECT_EQ(Find("RegenderButt/RegenderCost")->GetComponent<engine::Text>()->color, Hex("#FF4139"));
    EXPECT_EQ(TextOf("PrimoCounter"), "0");

    // The choice is stored: a new start shows the other main character.
    Restart();
    OpenArchive();
    EXPECT_EQ(Archive()->mcPortrait->cachedCh, Main()->MCData.data[1]);
}

// Rename: a blank name changes nothing and closes the field; a real one
// shows everywhere and survives a restart.
TEST_F(ArchiveTest, RenameIgnoresBlanksAndKeepsAName) {
    const auto ch = Main()->CharData.data.back();
    ch->CopiesOwned = 1;
    const std::string before = ch->Nickname();
    OpenArchive();
    TapTileOf(ch->CharID);
    Tap("Detail/whaleRenameButt");
    ASSERT_TRUE(Visible("Detail/whaleRenameField"));
    EXPECT_EQ(TextOf("whaleRenameField/Placeholder"), before);
    Tap("Detail/whaleRenameField");
    host->events().TextInput("   ");
    Tap("Detail/whaleRenameButt");
    EXPECT_FALSE(Visible("Detail/whaleRenameField"));
    EXPECT_EQ(Detail("charNameTxt"), before);
    EXPECT_EQ(ch->MemeName, "");

    Tap("Detail/whaleRenameButt");
    Tap("Detail/whaleRenameField");
    host->events().TextInput("Pip");
    Tap("Detail/whaleRenameButt");
    EXPECT_EQ(Detail("charNameTxt"), "Pip");
    host->Frames(1);
    auto* tile = Archive()->savedPortraitLookup[ch->CharID].get();
    EXPECT_EQ(tile->CharName->text, "Pip");

    Restart();
    OpenArchive();
    EXPECT_EQ(Archive()->savedPortraitLookup[ch->CharID]->CharName->text, "Pip");
}

TEST_F(ArchiveTest, VoiceLinePlaysOnTheEffectsPlayerOverQuieterMusic) {
    const auto ch = Main()->CharData.data.back();
    ASSERT_TRUE(ch->VoiceENG);
    OpenArchive();
    TapTileOf(ch->CharID);
    audio->ClearLog();
    Tap("Detail/IcoSFX");
    const auto music = audio->LogOf("music");
    const auto effects = audio->LogOf("effects");
    EXPECT_NE(std::find(music.begin(), music.end(), "volume 0.2"), music.end());
    ASSERT_GE(effects.size(), 2u);
    EXPECT_EQ(effects[effects.size() - 2], "stop");
    EXPECT_EQ(effects.back(), "once " + ch->VoiceENG->name + " 1");
}

// A wish's new characters are marked in the archive (opened from the
// marker); opening each clears its mark, in storage too.
TEST_F(ArchiveTest, NewPullsAreMarkedUntilOpened) {
    engine::Random::Seed(5);
    Tap("WishBar/Wish10");
    const std::vector<std::int32_t> fresh = Main()->NewPulledChars;
    ASSERT_FALSE(fresh.empty());
    ASSERT_TRUE(Visible("WishBar/NewCharAlert"));
    Tap("WishBar/NewCharAlert");
    ASSERT_TRUE(Visible("CharacterArchiveView"));
    bool onWeapons = false;
    for (const std::int32_t id : fresh) {
        SCOPED_TRACE(id);
        const bool weapon = game::IsWeaponId(id);
        if (weapon != onWeapons) Tap(weapon ? "Tabs/CharWepButt1" : "Tabs/CharWepButt0");
        onWeapons = weapon;
        auto* tile = Archive()->savedPortraitLookup[id].get();
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->gameObject().FindInChildren("Alert")->activeSelf());
        TapTileOf(id);
        EXPECT_FALSE(tile->gameObject().FindInChildren("Alert")->activeSelf());
        const auto stored = game::DBLocal::Instance().ReadPullHistory("general");
        ASSERT_TRUE(stored && stored->NewItems);
        EXPECT_EQ(std::count(stored->NewItems->begin(), stored->NewItems->end(), id), 0);
        EXPECT_FALSE(stored->PulledItems) << "the general record holds the new list only";
    }
    EXPECT_TRUE(Main()->NewPulledChars.empty());
    CloseArchive();
    EXPECT_FALSE(Visible("WishBar/NewCharAlert"));
    Restart();
    EXPECT_FALSE(Visible("WishBar/NewCharAlert"));
}

// A featured weapon just won shows the new marker on its course tile too;
// looking at it in the archive takes the marker off there at once, not only
// after the next start.
TEST_F(ArchiveTest, TheCourseTileLosesItsNewMarkerOnceTheWeaponIsLookedAt) {
    Tap("WeaponBanner");
    auto* course = Main()->gameObject().GetComponent<game::BannerView>()->WepPortraitButts[0].get();
    ASSERT_TRUE(course && course->cachedCh);
    const game::CharacterPtr weapon = course->cachedCh;
    weapon->CopiesOwned = 1;
    Main()->NewPulledChars.push_back(weapon->CharID);
    // Shown again, the course tile is painted with the list as it is now.
    Tap("StandardBanner");
    Tap("WeaponBanner");
    engine::GameObject* marker = course->gameObject().FindInChildren("Alert");
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->activeInHierarchy()) << "the course tile marks the new weapon";

    OpenArchive();
    Tap("Tabs/CharWepButt1");
    TapTileOf(weapon->CharID);
    CloseArchive();
    host->Frames(1);
    EXPECT_TRUE(course->gameObject().activeInHierarchy());
    EXPECT_FALSE(marker->activeSelf()) << "the marker stays after the weapon was looked at";
}

// Bred characters live in their own store; the breeder tells the archive
// which ids changed. A cleared one disappears the next time the archive is
// shown, an overwritten one keeps its tile with the new look, a new one gets
// a tile, and one saved without a body stays hidden.
TEST_F(ArchiveTest, BredCharactersFollowTheirStoredRecords) {
    auto bred = [&](std::int32_t id, const std::string& name, game::eBodyType body) {
        game::CharacterDataTree ch;
        ch.CharID = id;
        ch.MemeName = name;
        ch.BodyType = body;
        ch.Rarity = 4;
        const auto& parent = Main()->CharData.data.front();
        ch.CurseSave = {{"hairFront", parent->Name + "/" + std::to_string(parent->CharID)}};
        game::DBLocal::Instance().SaveCursedCharInfo(ch);
    };
    bred(2002, "Quinarl", game::eBodyType::TeenF);
    bred(2003, "Marlo", game::eBodyType::AdultM);
    Restart();
    OpenArchive();
    auto* view = Archive();
    ASSERT_EQ(view->savedCursedPortraits.size(), 2u);
    engine::Handle<game::CharacterPortraitItem> cleared = view->savedCursedPortraits[0];
    engine::Handle<game::CharacterPortraitItem> overwritten = view->savedCursedPortraits[1];
    host->Frames(1);
    EXPECT_EQ(cleared->CharName->text, "Quinarl");
    EXPECT_TRUE(cleared->gameObject().activeInHierarchy());
    CloseArchive();

    // What the breeder does: clear 2002, overwrite 2003, save 2004 and a
    // bodiless 2005, then reload the table and mark the ids.
    bred(2002, "Quinarl", game::eBodyType::None);
    bred(2003, "Quinl", game::eBodyType::AdultM);
    bred(2004, "Qul", game::eBodyType::ChibiF);
    bred(2005, "Nobody", game::eBodyType::None);
    Main()->ReadCursedCharInfo();
    Main()->NewBredChars = {2002, 2003, 2004, 2005};
    OpenArchive();
    host->Frames(1);
    EXPECT_FALSE(cleared) << "the cleared character's tile is gone";
    ASSERT_TRUE(overwritten);
    EXPECT_EQ(overwritten->cachedCh->CharID, 2003);
    EXPECT_EQ(overwritten->CharName->text, "Quinl");
    ASSERT_EQ(view->savedCursedPortraits.size(), 3u);
    EXPECT_EQ(view->savedCursedPortraits[0].get(), overwritten.get());
    EXPECT_EQ(view->savedCursedPortraits[1]->cachedCh->CharID, 2004);
    EXPECT_TRUE(view->savedCursedPortraits[1]->gameObject().activeInHierarchy());
    EXPECT_FALSE(view->savedCursedPortraits[2]->gameObject().activeInHierarchy()) << "no body: no tile to see";
    EXPECT_TRUE(Main()->NewBredChars.empty());

    // A bred character's doll is drawn from the record's parts.
    TapTile(view->savedCursedPortraits[1]->gameObject());
    EXPECT_TRUE(Visible("Detail/doll2D"));
    EXPECT_FALSE(Visible("Detail/charSplash"));
    EXPECT_EQ(Detail("charNameTxt"), "Qul");
    EXPECT_FALSE(Visible("Detail/RegenderButt"));
}

}  // namespace
}  // namespace glimmer_test
