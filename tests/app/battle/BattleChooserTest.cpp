// The party hub through the real scene: the first visit's gift, the party
// slots and their keys, the scroller's order per mode, the season of the
// holiday card and what each mode's start button hands on.

#include "game/breeder/DollBreederView.h"
#include "game/collection/HolidayCardView.h"
#include "tests/app/battle/BattleFixture.h"

#include "game/collection/CharacterPortraitItem.h"
#include "engine/host/ScriptRunner.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "game/showcase/ShowcaseLookup.h"

#include <sstream>

namespace glimmer_test {
namespace {

namespace K = game::PrefKeys;
using Mode = game::BattleChooserView::Mode;

// Drives the party hub by taps and checks it from three sides: the view's live party, the slot
// preferences that outlast a restart, and the objects shown on screen. Most tests arrange owned
// characters and slots first, then open the hub, which loads its party from the stored slots. Some
// set the live party directly or replace the hub's hooks with recorders, to test a mode's start
// button without its screen. The last test leaves the hooks as the scene wired them, so the real
// screens must open.
class ChooserTest : public BattleTest {
protected:
    // Taps only when the hub is not already showing, so a test can call it in any state, including
    // after a restart.
    void Open() {
        if (!Visible("BattleChooserView")) Tap("DoOpenBattle");
    }
    std::vector<int> PartyIds() {
        std::vector<int> out;
        for (const auto& ch : Chooser().selectedChars) out.push_back(ch->CharID);
        return out;
    }
    // The four slots as saved, with -1 for an empty one. Comparing them with PartyIds shows
    // whether a change in the view was also stored.
    std::vector<int> StoredSlots() {
        std::vector<int> out;
        for (int i = 0; i < 4; ++i) out.push_back(Pref(K::BattleSelected(i)));
        return out;
    }
    // The tiles of the open scroller, in the order shown.
    std::vector<std::string> ScrollerNames() {
        std::vector<std::string> out;
        auto* content = Find("CharScrollHolder/Viewport/Content");
        // A missing scroller gives an empty list instead of a crash. Tiles that are inactive or
        // waiting to be destroyed are still children here, so they are left out to match what the
        // player sees.
        for (std::size_t i = 0; content && i < content->childCount(); ++i) {
            auto& tile = content->child(i);
            if (tile.activeSelf() && !tile.pendingDestroy()) out.push_back(tile.name());
        }
        return out;
    }
    // The full path picks the tile in the scroller, not another object that happens to bear the
    // character's name.
    void Choose(const std::string& name) { Tap("CharScrollHolder/Viewport/Content/" + name); }
    // Makes a bred character by hand and registers it under the first bred id plus `slot`, so each
    // slot number needs to be used once per test or the later one replaces the earlier.
    game::CharacterPtr Bred(int slot, const std::string& name) {
        auto ch = std::make_shared<game::CharacterDataTree>();
        ch->CharID = game::ids::kFirstBred + slot;
        ch->Name = name;
        ch->MemeName = name;
        ch->Rarity = 5;
        ch->BodyType = game::eBodyType::TeenF;
        ch->CopiesOwned = 1;
        Main()->CursedCharRef[ch->CharID] = ch;
        return ch;
    }
};

TEST_F(ChooserTest, TheFirstVisitGivesAPartyMemberAgainOnceItsCopiesAreGone) {
    // The fixture's first visit: the starter and the gift, stored in slots 0 and 1.
    EXPECT_EQ(Pref(K::AmberDidJoin), 1);
    EXPECT_EQ(Char(1)->CopiesOwned, 1);
    EXPECT_EQ(StoredSlots(), (std::vector<int>{2000, 1, -1, -1}));
    EXPECT_NE(std::find(Main()->NewPulledChars.begin(), Main()->NewPulledChars.end(), 1), Main()->NewPulledChars.end());
    EXPECT_TRUE(Visible("CheckMailButt")) << "the mail reward needs the first member's arrival";

    Open();
    EXPECT_FALSE(Visible("AmberJoin"));
    EXPECT_EQ(PartyIds(), (std::vector<int>{2000, 1}));
    Tap("CloseBattleChooser");

    // AmberDidJoin was already 1 above, so the gift has to follow from the copies being gone, not
    // from that flag alone.
    Char(1)->CopiesOwned = 0;
    Open();
    EXPECT_TRUE(Visible("AmberJoin"));
    EXPECT_EQ(TextOf("AmberJoinTxt"), "Aldrenne has joined your party!");
    EXPECT_EQ(Char(1)->CopiesOwned, 1);

    // Kept across a restart, from the save files.
    Restart();
    EXPECT_EQ(Char(1)->CopiesOwned, 1);
    Open();
    EXPECT_FALSE(Visible("AmberJoin"));
    EXPECT_EQ(PartyIds(), (std::vector<int>{2000, 1}));
}

TEST_F(ChooserTest, SlotsAddRemoveAndSwapLikeThePartyRules) {
    // The slots are written before the hub opens, because opening is what turns them into the live
    // party.
    for (int id : {2, 3, 4, 5}) Owned(id);
    K::BattleSelected(0).Set(2);
    K::BattleSelected(1).Set(3);
    K::BattleSelected(2).Set(4);
    K::BattleSelected(3).Set(-1);
    Open();
    ASSERT_EQ(PartyIds(), (std::vector<int>{2, 3, 4}));

    // A, B, C: tap B, choose D: A, C, D.
    Tap("CharPortrait1");
    EXPECT_TRUE(Visible("CharScrollHolder"));
    // Slot 1 held 3. It is taken out and 5 goes to the end, so {2, 3, 4} becomes {2, 4, 5} and not
    // {2, 5, 4}.
    Choose(Char(5)->Name);
    EXPECT_FALSE(Visible("CharScrollHolder"));
    EXPECT_EQ(PartyIds(), (std::vector<int>{2, 4, 5}));
    EXPECT_EQ(StoredSlots(), (std::vector<int>{2, 4, 5, -1}));

    // Choosing someone already in another slot does nothing and keeps the list open.
    Tap("CharPortrait0");
    // Slot 0 is the open one and 4 sits in slot 1. As the list stays open, the next choice still
    // applies to slot 0 without another tap on a portrait.
    Choose(Char(4)->Name);
    EXPECT_TRUE(Visible("CharScrollHolder"));
    EXPECT_EQ(PartyIds(), (std::vector<int>{2, 4, 5}));
    // Choosing the slot's own member empties it.
    Choose(Char(2)->Name);
    EXPECT_EQ(PartyIds(), (std::vector<int>{4, 5}));
    // An empty slot appends.
    Tap("CharPortrait3");
    // The tapped slot is the fourth, but with two members the new one lands in the third: the
    // party is kept without gaps.
    Choose(Char(3)->Name);
    EXPECT_EQ(PartyIds(), (std::vector<int>{4, 5, 3}));
    EXPECT_EQ(StoredSlots(), (std::vector<int>{4, 5, 3, -1}));

    Restart();
    Open();
    EXPECT_EQ(PartyIds(), (std::vector<int>{4, 5, 3}));
}

TEST_F(ChooserTest, ASavedMainCharacterLoadsAsTheChosenOneAndLostIdsAreSkipped) {
    K::BattleSelected(0).Set(2001);
    K::BattleSelected(1).Set(2077);  // a bred character that is gone
    K::BattleSelected(2).Set(2);
    K::BattleSelected(3).Set(-1);
    Open();
    EXPECT_EQ(PartyIds(), (std::vector<int>{2000, 2}));
    // Loading also writes the cleaned party back: 2001 becomes 2000, the lost id is dropped, and 2
    // moves up from the third slot to the second.
    EXPECT_EQ(StoredSlots(), (std::vector<int>{2000, 2, -1, -1}));
}

TEST_F(ChooserTest, TheScrollerListsThePartyFirstThenByLevelAndBredOnlyInBreederMode) {
    // Level 3, as its tile's label confirms further down; this sets it apart from the others in
    // the sort.
    Owned(2, 3);
    Owned(3);
    Owned(4);
    auto inParty = Bred(0, "Mixa");
    Bred(1, "Mixb");
    Open();
    auto& c = Chooser();
    // The party is set straight on the view, so setPortraits has to be called to bring the
    // portraits in line with it.
    c.selectedChars = {Char(3), inParty};
    c.setPortraits();
    const std::string starter = Char(2000)->Name;

    // Battle mode: the bred member is not listed; within a level, reverse
    // catalogue order and then the starter.
    Tap("CharPortrait0");
    // Party member 3 leads, then 4, 1 and the starter on one level, then 2 at level 3, so levels
    // rise down the list. Mixa is in the party and still left out.
    EXPECT_EQ(ScrollerNames(),
              (std::vector<std::string>{Char(3)->Name, Char(4)->Name, Char(1)->Name, starter, Char(2)->Name}));
    EXPECT_TRUE(Visible("CharScrollHolder/Viewport/Content/" + Char(3)->Name + "/selected"));
    EXPECT_FALSE(Visible("CharScrollHolder/Viewport/Content/" + Char(4)->Name + "/selected"));
    EXPECT_EQ(TextOf("CharScrollHolder/Viewport/Content/" + Char(2)->Name + "/CharName"), "Lv. 3");
    Tap("CloseScroller");

    Tap("SelectGeneButt");
    Tap("CharPortrait0");
    // Both party members now lead in party order, and Mixb, bred but outside the party, comes
    // after all the catalogue characters.
    EXPECT_EQ(ScrollerNames(), (std::vector<std::string>{Char(3)->Name, "Mixa", Char(4)->Name, Char(1)->Name, starter,
                                                         Char(2)->Name, "Mixb"}));
    // A bred character's tile shows its name where the others show their level.
    EXPECT_EQ(TextOf("CharScrollHolder/Viewport/Content/Mixa/CharName"), "Mixa");
}

TEST_F(ChooserTest, ModeButtonsMarkTheShownModeAndTheStartButtonFollowsIt) {
    Open();
    auto& c = Chooser();
    EXPECT_EQ(c.CurrentMode(), Mode::Battle);
    // The shown mode's title is dark and the others are white; the same pair of colours is checked
    // again after switching.
    EXPECT_EQ(TextOf("SelectSlimeButt/DomainTitle"), "<color=#4F5254>Slime Valley</color>");
    EXPECT_EQ(TextOf("SelectGeneButt/DomainTitle"), "<color=#FFFFFF>Gene Splicer</color>");

    std::vector<std::vector<int>> bred;
    // Stands in for the breeder screen and records the ids of each party handed over, so a refused
    // start shows up as an empty list.
    c.PassCharList = [&](const std::vector<game::CharacterPtr>& party) {
        std::vector<int> ids;
        for (const auto& ch : party) ids.push_back(ch->CharID);
        bred.push_back(ids);
    };
    Tap("SelectGeneButt");
    EXPECT_EQ(c.CurrentMode(), Mode::Breeder);
    EXPECT_FALSE(c.SelectGeneButt->interactable);
    EXPECT_TRUE(c.SelectSlimeButt->interactable);
    EXPECT_EQ(TextOf("SelectGeneButt/DomainTitle"), "<color=#4F5254>Gene Splicer</color>");
    // One member: nothing to mix.
    c.selectedChars = {Char(2000)};
    Tap("StartBattleButt");
    EXPECT_TRUE(bred.empty());
    EXPECT_TRUE(Logged("not enough chars...."));
    // A refused breeder start must not fall through to starting a battle.
    EXPECT_FALSE(Battle().InBattle());
    c.selectedChars = {Char(2000), Char(1)};
    Tap("StartBattleButt");
    EXPECT_EQ(bred, (std::vector<std::vector<int>>{{2000, 1}}));

    // Showcase: a blank id looks nothing up.
    int lookups = 0;
    int rebuilt = 0;
    c.GetPlayerInfo = [&] { ++lookups; };
    c.RebuildSavedUids = [&] { ++rebuilt; };
    Tap("SelectCardMakerButt");
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(TextOf("SelectCardMakerButt/DomainTitle"), "<color=#4F5254>Showcase</color>");
    // Spaces only, so a plain check for an empty string would not be enough to stop the lookup.
    c.inputUid->SetText("   ");
    Tap("StartBattleButt");
    EXPECT_EQ(lookups, 0);
    c.inputUid->SetText("618285856");
    Tap("StartBattleButt");
    EXPECT_EQ(lookups, 1);

    Tap("SelectSlimeButt");
    Tap("StartBattleButt");
    EXPECT_TRUE(Battle().InBattle());
}

TEST_F(ChooserTest, TheHolidayCardShowsInItsSeasonAndWorksOnTheFirstMember) {
    struct Case {
        int month, day;
        bool season;
    };
    for (const Case c : {Case{1, 14, false}, Case{1, 15, true}, Case{2, 21, true}, Case{2, 22, false}, Case{12, 31, false}}) {
        // Each date is taken at 23:00, so the season must hold through the whole of its last day:
        // 21 February at 23:00 is in, 22 February is out.
        const auto date = std::chrono::sys_days{std::chrono::year{2027} / c.month / c.day} + std::chrono::hours{23};
        EXPECT_EQ(game::BattleChooserView::IsHolidaySeason(date), c.season) << c.month << "/" << c.day;
    }
    // The fixture's 1 October: no card.
    Open();
    EXPECT_FALSE(Visible("SelectHolidayButt"));

    // The clock moves before the restart, so the scene comes up on a January date; 15 January is
    // the first day of the season.
    clock->Set(std::chrono::sys_days{std::chrono::year{2027} / 1 / 15} + std::chrono::hours{1});
    Restart();
    Owned(5);
    // A third member makes the later return to the whole party a real check, as the card mode cuts
    // it down to one.
    K::BattleSelected(2).Set(5);
    Open();
    ASSERT_TRUE(Visible("SelectHolidayButt"));
    ASSERT_EQ(PartyIds(), (std::vector<int>{2000, 1, 5}));
    auto& ch = Chooser();
    std::vector<std::string> card;
    ch.HoliCardSetInfo = [&](const std::string& to, const std::string& from, const std::string& desc) {
        card = {to, from, desc};
    };
    Tap("SelectHolidayButt");
    EXPECT_TRUE(Visible("HolidayToFromHolder"));
    EXPECT_TRUE(Visible("CharPortrait0"));
    EXPECT_FALSE(Visible("CharPortrait1"));
    EXPECT_EQ(PartyIds(), (std::vector<int>{2000}));
    Tap("StartBattleButt");
    const std::string nick = Char(2000)->Nickname();
    // With both name fields left blank the card falls back to "You" and "Me", and the greeting
    // uses the first member's nickname.
    EXPECT_EQ(card, (std::vector<std::string>{"To You", "\u2665 Me", "Happy New Year from " + nick +
                                                                           " and me! May every wish you make come true."}));
    ch.HolidayToField->SetText("Pim");
    ch.HolidayFromField->SetText("Ro");
    Tap("StartBattleButt");
    EXPECT_EQ(card[0], "To Pim");
    EXPECT_EQ(card[1], "\u2665 Ro");

    // Back to the battle with no change: the whole party returns.
    Tap("SelectSlimeButt");
    // The fourth slot is empty, yet its portrait is back: battle mode shows all the slots, not
    // just the filled ones.
    EXPECT_TRUE(Visible("CharPortrait3"));
    EXPECT_FALSE(Visible("HolidayToFromHolder"));
    EXPECT_EQ(PartyIds(), (std::vector<int>{2000, 1, 5}));
}

// The hub's start buttons reach the real screens of the main scene, not
// only their hooks.
TEST_F(ChooserTest, TheShowcaseModeOffersTheIdsLookedUpBeforeAndFillsItsField) {
    Open();
    Tap("SelectCardMakerButt");
    EXPECT_FALSE(Visible("Desc2/savedUid")) << "nothing remembered: no empty drop-down";
    auto& db = game::DBLocal::Instance();
    db.SaveUidToDict("618285856", "Pim");
    db.SaveUidToDict("712345678", "Wren");
    // The ids were saved behind the hub's back. Leaving the mode and entering it again makes it
    // read them afresh.
    Tap("SelectSlimeButt");
    Tap("SelectCardMakerButt");
    ASSERT_TRUE(Visible("Desc2/savedUid"));
    std::vector<std::string> options;
    for (const auto& o : Chooser().savedUid->options) options.push_back(o.text);
    EXPECT_EQ(options, (std::vector<std::string>{game::ShowcaseLookup::kPreviousHeader, "618285856 (Pim)",
                                                 "712345678 (Wren)", game::ShowcaseLookup::kClearAll}));

    // The script's select command picks an option as a player would, so the drop-down's own change
    // handling runs. Index 0 is the header, 1 and 2 are the ids and 3 clears them all.
    std::ostringstream out;
    engine::ScriptRunner runner(*host, out);
    ASSERT_TRUE(runner.RunCommand("select Desc2/savedUid 2")) << out.str();
    EXPECT_EQ(Chooser().inputUid->text(), "712345678");
    // Clearing has to do three things at once: empty the field, forget the stored ids and hide the
    // drop-down that has nothing left to offer.
    ASSERT_TRUE(runner.RunCommand("select Desc2/savedUid 3")) << out.str();
    EXPECT_EQ(Chooser().inputUid->text(), "");
    EXPECT_TRUE(db.ReadAllSavedUids().empty());
    EXPECT_FALSE(Visible("Desc2/savedUid"));
}

TEST_F(ChooserTest, EachModesStartButtonOpensItsScreenWithTheParty) {
    // A date within the season, since the holiday button is needed below.
    clock->Set(std::chrono::sys_days{std::chrono::year{2027} / 1 / 20} + std::chrono::hours{1});
    Restart();
    Owned(1);
    Open();
    auto& c = Chooser();
    Tap("SelectGeneButt");
    // Two members, the party the breeder accepted in the mode test; one alone is refused.
    c.selectedChars = {Char(2000), Char(1)};
    Tap("StartBattleButt");
    ASSERT_TRUE(Visible("DollBreederView"));
    auto* breeder = host->scene().FindComponent<game::DollBreederView>(true);
    ASSERT_NE(breeder, nullptr);
    std::vector<int> parents;
    for (const auto& ch : breeder->cachedCharList) parents.push_back(ch->CharID);
    EXPECT_EQ(parents, (std::vector<int>{2000, 1}));
    // Put away by hand, so that the next mode is started from the hub again.
    breeder->gameObject().SetActive(false);

    Tap("SelectHolidayButt");
    c.HolidayToField->SetText("Pim");
    Tap("StartBattleButt");
    ASSERT_TRUE(Visible("HolidayCardView"));
    auto* card = host->scene().FindComponent<game::HolidayCardView>(true);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->ToTxt->text, "To Pim");
    card->gameObject().SetActive(false);

    Tap("SelectCardMakerButt");
    c.inputUid->SetText("618285856");
    Tap("StartBattleButt");
    EXPECT_TRUE(Visible("ShowcaseLookupPanel"));
    // None of the three modes may have reported that its screen was absent; the log is checked
    // once for the whole run.
    EXPECT_FALSE(Logged("no showcase lookup in this scene"));
    EXPECT_FALSE(Logged("no breeder in this scene"));
    EXPECT_FALSE(Logged("no holiday card in this scene"));
}

}  // namespace
}  // namespace glimmer_test
