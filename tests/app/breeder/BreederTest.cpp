// The breeder through the real main screen: opened with chosen characters,
// bred, saved into its slots, overwritten and cleared, as a player does it;
// and the names it gives.
#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/Random.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/breeder/TraitMixing.h"
#include "game/persistence/PrefKeys.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/Storage.h"
#include "tests/app/breeder/BreederFixture.h"
#include "tests/support/DrawScript.h"

namespace glimmer_test {
namespace {

namespace keys = game::PrefKeys;
using game::eBodyType;

// The length 7 covers the hash sign and six hex digits, so the strings passed here must have
// exactly that shape.
engine::Color Hex(const char* t) {
    engine::Color c;
    engine::Color::FromHex(t, 7, c);
    return c;
}

// Runs the real name generator on scripted random values. The scripted source has to live until
// GenerateName returns, and a value left over afterwards fails the test, so the caller must pass
// one draw for each name.
std::string Name(const std::vector<std::string>& names, const std::vector<float>& draws) {
    ScriptedDraws s;
    s.script->values.assign(draws.begin(), draws.end());
    std::string out = game::DollBreederView::GenerateName(names);
    EXPECT_TRUE(s.script->values.empty()) << "one draw per name";
    return out;
}

constexpr float kTwo = 0.1f;   // c = 2
constexpr float kFour = 0.9f;  // c = 4

TEST(BreedName, TakesTheFrontOfEveryNameButTheLastAndTheMiddleOfTheLast) {
    struct Case {
        std::vector<std::string> names;
        std::vector<float> draws;
        const char* name;
    };
    // A name before the last gives its first c letters but at most its length minus one: "Marlo"
    // gives "ma" or "marl", and "ÑUÑO" with c = 4 gives "Ñuñ". The last name gives c - 1 letters
    // starting c from its end: "Marlo" gives "l" for 2 and "arl" for 4. The joined result keeps
    // one capital at the front, so "Qu" + "ma" + "iv" + "b" reads "Qumaivb".
    const Case cases[] = {
        {{"Quince", "Marlo"}, {kTwo, kTwo}, "Qul"},
        {{"Quince", "Marlo"}, {kTwo, kFour}, "Quarl"},
        {{"Quince", "Marlo"}, {kFour, kTwo}, "Quinl"},
        {{"Quince", "Marlo"}, {kFour, kFour}, "Quinarl"},
        // Four names; "Ivy" is shorter than 4 and gives all but its last letter,
        // "Bo" as the last name gives one letter for c = 2 and none for c = 4.
        {{"Quince", "Marlo", "Ivy", "Bo"}, {kTwo, kTwo, kTwo, kTwo}, "Qumaivb"},
        {{"Quince", "Marlo", "Ivy", "Bo"}, {kFour, kFour, kFour, kFour}, "Quinmarliv"},
        {{"Quince", "Marlo", "Ivy", "Bo"}, {kFour, kTwo, kFour, kTwo}, "Quinmaivb"},
        // Letters beyond ASCII count as one character each and change case.
        {{"ÑUÑO", "Élan"}, {kFour, kTwo}, "Ñuña"},
        // Names of one or two letters leave nothing by the rules: the first
        // letters stand in, so nothing is ever nameless.
        {{"A", "B"}, {kTwo, kFour}, "Ab"},
        {{"Al", "Bo"}, {kFour, kFour}, "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Name(c.names, c.draws), c.name);
    }
}

// Checks both sides of the price: 10 is just enough and ends at 0, while 9 leaves balance, title
// and stage as they were. The paying case goes first, so the second pass also meets a result left
// by an earlier breeding, which opening with parents has to void.
TEST_F(BreederTest, BreedingCostsTenPrimogemsAndTheLabelTurnsRedWhenShort) {
    struct Case {
        int balance;
        bool breeds;
    };
    for (const Case c : {Case{10, true}, Case{9, false}}) {
        SCOPED_TRACE(c.balance);
        // The balance is set before opening because the label's colour is checked before anything
        // is bred.
        keys::PlayerPrimos.Set(c.balance);
        Open({Char(true, 0), Char(true, 1)});
        const std::string title = Char(true, 0)->Nickname() + " x " + Char(true, 1)->Nickname() + " = ";
        EXPECT_EQ(TextOf("TitleBand/CursedTitleTxt"), title + "???");
        auto* cost = Find("doBreed/Price/BreedingCost")->GetComponent<engine::Text>();
        EXPECT_EQ(cost->color, Hex(c.balance < 10 ? "#FF4139" : "#B0903C"));
        // Taken before the press so that the refused case can look at the same record afterwards.
        // It may be null when nothing has been bred yet, hence the guard further down.
        const auto before = Result();
        BreedOnce();
        if (c.breeds) {
            EXPECT_EQ(keys::PlayerPrimos.Get(), 0);
            EXPECT_EQ(TextOf("PrimoPill/PrimoCounter"), "0");
            // The label has to follow the spending without reopening the screen: 10 - 10 = 0 no
            // longer pays for another breeding.
            EXPECT_EQ(cost->color, Hex("#FF4139"));
            ASSERT_NE(Result(), nullptr);
            EXPECT_NE(Result()->BodyType, eBodyType::None);
            // A fresh result carries an id outside the save slots, which run from 2002 to 2081; it
            // gets a slot's id when it is filed.
            EXPECT_EQ(Result()->CharID, 9999);
            EXPECT_FALSE(Result()->MemeName.empty());
            EXPECT_EQ(TextOf("TitleBand/CursedTitleTxt"), title + Result()->MemeName);
            EXPECT_TRUE(Visible("Stage/charMixed"));
            EXPECT_TRUE(Logged("set cursed doll name::" + Result()->MemeName));
        } else {
            EXPECT_EQ(keys::PlayerPrimos.Get(), 9);
            EXPECT_EQ(TextOf("TitleBand/CursedTitleTxt"), title + "???") << "nothing happened";
            EXPECT_FALSE(Visible("Stage/charMixed"));
            if (before) {
                EXPECT_EQ(before->BodyType, eBodyType::None) << "the old result stays void";
            }
        }
        EXPECT_EQ(Find("MainWishView/BannerArea")->GetComponent<engine::CanvasGroup>()->alpha, 0.0f)
            << "the banner screen under the breeder is not drawn";
        // Leaving must bring the banner's alpha back to 1, or the main screen would stay invisible
        // behind the closed breeder.
        Tap("DollBreederView/exitBreed");
        EXPECT_FALSE(Visible("DollBreederView"));
        EXPECT_EQ(Find("MainWishView/BannerArea")->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
    }
}

TEST_F(BreederTest, AParentWithoutABodyNamesTheChildButGivesItNothing) {
    keys::PlayerPrimos.Set(1000);
    const auto withBody = Char(true, 3);
    const auto without = Char(false, 0);
    Open({without, withBody});
    EXPECT_EQ(TextOf("TitleBand/CursedTitleTxt"), without->Nickname() + " x " + withBody->Nickname() + " = ???");
    EXPECT_TRUE(Visible("Stage/Parent0")) << "every chosen character stands on the stage";
    EXPECT_TRUE(Visible("Stage/Parent1"));
    EXPECT_FALSE(Visible("Stage/Parent2"));
    // Repeated because breeding draws at random: a single round could pick the parent with a body
    // by luck and hide a mistake.
    for (int round = 0; round < 5; ++round) {
        BreedOnce();
        const auto r = Result();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->BodyType, withBody->BodyType);
        EXPECT_EQ(r->Element, withBody->Element);
        // An empty record would let the loop below pass without checking a single part.
        ASSERT_FALSE(r->CurseSave.empty());
        for (const auto& [part, entry] : r->CurseSave)
            EXPECT_EQ(entry, withBody->Name + "/" + std::to_string(withBody->CharID)) << part;
        // The name comes from both names, in their order.
        std::set<std::string> possible;
        // Two names with two possible draws make four combinations, and the bred name has to be
        // one of them. The parent without a body comes first here as on the stage, since the last
        // name is cut by a different rule.
        for (float a : {kTwo, kFour})
            for (float b : {kTwo, kFour}) possible.insert(Name({without->Nickname(), withBody->Nickname()}, {a, b}));
        EXPECT_TRUE(possible.count(r->MemeName)) << r->MemeName;
    }
}

TEST_F(BreederTest, TheGridAlwaysOffersEightySlotsFromTwoThousandAndTwo) {
    // Two slots taken, one by a record with no body: it counts as free.
    game::CharacterDataTree stored;
    stored.CharID = 2040;
    stored.MemeName = "Held";
    stored.BodyType = eBodyType::TeenF;
    game::DBLocal::Instance().SaveCursedCharInfo(stored);
    stored.CharID = 2041;
    // The name "Held" stays on this second record, so what makes slot 2041 show as empty is the
    // missing body and not a missing name.
    stored.BodyType = eBodyType::None;
    game::DBLocal::Instance().SaveCursedCharInfo(stored);
    // The records were written straight to the store, so the main screen has to read them again
    // before the breeder is opened.
    Main()->ReadCursedCharInfo();
    // The second opening shows that the grid is rebuilt and not added to: leftover tiles would
    // make 160 instead of 80.
    for (int opening = 0; opening < 2; ++opening) {
        Open({Char(true, 0), Char(true, 1)});
        OpenSaves();
        host->Frames(1);
        auto* grid = Find("CursedSaveHolder/SlotArea/SlotGrid");
        std::vector<std::string> slots;
        for (std::size_t i = 0; i < grid->childCount(); ++i)
            if (grid->child(i).activeSelf()) slots.push_back(grid->child(i).name());
        ASSERT_EQ(slots.size(), 80u) << "the old opening's tiles are gone";
        // Order matters as well as number: tile 0 is ch_2002 and tile 79 is ch_2081, the last
        // slot.
        for (int i = 0; i < 80; ++i) EXPECT_EQ(slots[static_cast<std::size_t>(i)], "ch_" + std::to_string(2002 + i));
        EXPECT_EQ(TextOf("SlotGrid/ch_2040/CharName"), "Held");
        EXPECT_TRUE(Visible("SlotGrid/ch_2041/EmptyChar")) << "a record without a body is a free slot";
        EXPECT_TRUE(Visible("SlotGrid/ch_2002/EmptyChar"));
        EXPECT_FALSE(Visible("CursedSaveHolder/CharShareView")) << "no result, no card";
        Tap("CursedSaveHolder/CloseSave");
        Tap("DollBreederView/exitBreed");
    }
}

// Takes one slot through its whole life: filled, overwritten and cleared. What a press on an
// occupied slot offers depends on the breeder's current result: with one it overwrites, without
// one it clears.
TEST_F(BreederTest, SavesIntoAFreeSlotAsksBeforeOverwritingAndClearsWithoutAResult) {
    keys::PlayerPrimos.Set(1000);
    const auto a = Char(true, 0), b = Char(true, 1), c = Char(true, 2);

    // A free slot: stored at once under the slot's id, marked new.
    const auto first = BreedAndSave({a, b}, 2002);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(Visible("DollBreederView/CursedSaveHolder"));
    auto saved = Stored(2002);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->MemeName, first->MemeName);
    EXPECT_EQ(saved->BodyType, Result()->BodyType);
    EXPECT_EQ(saved->CopiesOwned, 0);
    EXPECT_EQ(saved->Exp, 0);
    EXPECT_EQ(saved->CurseSave, Result()->CurseSave);
    // The join time has to come from the fixture's clock in UTC; the machine's own time would not
    // match.
    EXPECT_EQ(saved->JoinTimestamp, game::DBLocal::ConvertDateTimeToTimestamp(clock->NowUtc()));
    EXPECT_FLOAT_EQ(saved->CursedHairColor._a, 1.0f);
    // If both were one object, the next breeding would rewrite the saved character before the
    // player had agreed to overwrite it.
    EXPECT_NE(first.get(), Result().get()) << "the table holds its own record, not the breeder's";
    EXPECT_EQ(Main()->NewBredChars, (std::vector<std::int32_t>{2002}));

    // An occupied slot: the question first; cancelling keeps the old one.
    Open({a, c});
    BreedOnce();
    const std::string second = Result()->MemeName;
    OpenSaves();
    host->Frames(1);
    EXPECT_TRUE(Visible("CursedSaveHolder/CharShareView")) << "a fresh result comes with its card";
    TapSlot(2002);
    ASSERT_TRUE(Visible("DollBreederView/DoConfirmSavePop"));
    EXPECT_EQ(TextOf("DoConfirmSavePop/overwriteTxt"),
              "Do you want to overwrite " + first->MemeName + " with new Cursed Character " + second + "?");
    EXPECT_TRUE(Visible("DoConfirmSavePop/overwriteNewPortrait"));
    Tap("DoConfirmSavePop/CancelConfirm");
    EXPECT_EQ(Stored(2002)->MemeName, first->MemeName);
    TapSlot(2002);
    Confirm();
    EXPECT_EQ(Stored(2002)->MemeName, second);
    EXPECT_EQ(Main()->CursedCharRef.at(2002)->MemeName, second);
    // Code that still holds the pointer from the first save sees the new character, so a record
    // taken from the table is no snapshot. Copy the fields that must survive an overwrite, as is
    // done with the names here.
    EXPECT_EQ(first->MemeName, second) << "the table's record was brought up to date in place";
    EXPECT_FALSE(Visible("DollBreederView/DoConfirmSavePop"));
    EXPECT_FALSE(Visible("DollBreederView/CursedSaveHolder"));

    // New parents and no breeding: the same press clears the slot.
    Open({b, c});
    OpenSaves();
    TapSlot(2002);
    EXPECT_EQ(TextOf("DoConfirmSavePop/overwriteTxt"), "Do you want to clear the data for " + second + "?");
    EXPECT_FALSE(Visible("DoConfirmSavePop/overwriteNewPortrait"));
    Confirm();
    // Clearing has to reach both the stored document and the table in memory; a leftover in either
    // would bring the character back.
    EXPECT_FALSE(Stored(2002));
    EXPECT_FALSE(Main()->CursedCharRef.count(2002));
    Tap("DollBreederView/exitBreed");

    // The archive follows the slots: the cleared character's tile is gone.
    OpenArchive();
    EXPECT_TRUE(Archive()->savedCursedPortraits.empty());
    EXPECT_TRUE(Main()->NewBredChars.empty());
}

// The overwrite question closes like a pop-up, and closing it that way is a
// cancel: the stored character stays and the slot list stays open.
TEST_F(BreederTest, EscapeOrATapAroundTheOverwriteQuestionCancelsIt) {
    keys::PlayerPrimos.Set(1000);
    const auto a = Char(true, 0), b = Char(true, 1), c = Char(true, 2);
    const auto first = BreedAndSave({a, b}, 2002);
    ASSERT_NE(first, nullptr);
    // Kept as a string of its own, because an overwrite would change the record behind first and
    // the comparison would then prove nothing.
    const std::string kept = Stored(2002)->MemeName;
    Open({a, c});
    BreedOnce();
    OpenSaves();
    // A tap is a press and a release at the same point, followed by a frame so that the screen can
    // react before it is checked.
    auto press = [this](engine::Vec2 at) {
        host->events().PointerDown(at);
        host->events().PointerUp(at);
        host->Frames(1);
    };
    struct Case {
        const char* how;
        std::function<void()> close;
    };
    // Both ways must end alike. The point (12, 12) lies in the corner outside the card, while
    // (530, 600), used in the loop, lies on the card itself.
    const Case cases[] = {
        {"Escape", [this] { host->events().KeyDown(engine::Key::Escape); host->Frames(1); }},
        {"a tap around the card", [&] { press({12, 12}); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.how);
        // The second pass taps the slot without reopening the list, so it also relies on the first
        // cancel having left the list open.
        TapSlot(2002);
        ASSERT_TRUE(Visible("DollBreederView/DoConfirmSavePop"));
        // The card takes no taps of its own; a tap on its blank middle still asks.
        press({530, 600});
        EXPECT_TRUE(Visible("DollBreederView/DoConfirmSavePop"));
        k.close();
        EXPECT_FALSE(Visible("DollBreederView/DoConfirmSavePop"));
        EXPECT_TRUE(Visible("DollBreederView/CursedSaveHolder"));
        EXPECT_EQ(Stored(2002)->MemeName, kept);
    }
}

// Follows a void result into storage. Opening with new parents leaves a result without a body, and
// filing that writes a document which the grid still shows as empty and the archive keeps hidden.
TEST_F(BreederTest, AResultWithoutABodySavedIntoAFreeSlotStaysAFreeSlot) {
    keys::PlayerPrimos.Set(1000);
    Open({Char(true, 0), Char(true, 1)});
    BreedOnce();
    Open({Char(true, 2), Char(true, 3)});  // new parents void the result
    OpenSaves();
    // The slot is free, so this tap saves at once with no question to confirm.
    TapSlot(2010);
    const auto saved = Stored(2010);
    ASSERT_TRUE(saved) << "a document is written all the same";
    EXPECT_EQ(saved->BodyType, eBodyType::None);
    Open({Char(true, 2), Char(true, 3)});
    OpenSaves();
    host->Frames(1);
    EXPECT_TRUE(Visible("SlotGrid/ch_2010/EmptyChar"));
    Tap("CursedSaveHolder/CloseSave");
    Tap("DollBreederView/exitBreed");
    OpenArchive();
    host->Frames(1);
    // The archive does make a tile for the stored document but leaves it inactive, so counting
    // tiles is not the same as counting visible characters.
    ASSERT_EQ(Archive()->savedCursedPortraits.size(), 1u);
    EXPECT_FALSE(Archive()->savedCursedPortraits[0]->gameObject().activeInHierarchy());
}

// A bred character has no catalogue name, so its own name and id lead to no pictures. What it
// hands on has to be the entry in its record, which names the catalogue character that the part
// first came from.
TEST_F(BreederTest, ABredParentPassesOnTheCataloguePicturesItsRecordNames) {
    keys::PlayerPrimos.Set(1000);
    const auto a = Char(true, 0), b = Char(true, 1), d = Char(true, 4);
    const auto child = BreedAndSave({a, b}, 2002);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(child->Name.empty());
    const std::set<std::string> owners = {a->Name + "/" + std::to_string(a->CharID),
                                          b->Name + "/" + std::to_string(b->CharID),
                                          d->Name + "/" + std::to_string(d->CharID)};
    // Collects the parts that came through the bred parent. Without it the test would also pass if
    // all parts were taken from the other one.
    std::set<std::string> fromChild;
    for (int round = 0; round < 6; ++round) {
        Open({child, d});
        BreedOnce();
        for (const auto& [part, entry] : Result()->CurseSave) {
            EXPECT_TRUE(owners.count(entry)) << part << " = " << entry << ": every entry names a catalogue character";
            // An entry that is not the catalogue parent's must equal the child's entry for the
            // same part: a front hair entry may not turn up under the eyes.
            if (entry != d->Name + "/" + std::to_string(d->CharID)) {
                ASSERT_TRUE(child->CurseSave.count(part));
                EXPECT_EQ(entry, child->CurseSave.at(part)) << part;
                fromChild.insert(part);
            }
        }
    }
    EXPECT_FALSE(fromChild.empty()) << "some parts came through the bred parent";
}

TEST_F(BreederTest, BadStoredRecordsNeitherCrashNorSpreadAndANamelessResultIsRefused) {
    keys::PlayerPrimos.Set(1000);
    // A bred character whose record names a character and a folder that do
    // not exist, and records under ids no save slot has.
    game::CharacterDataTree odd;
    odd.CharID = 2003;
    odd.MemeName = "Odd";
    odd.BodyType = eBodyType::TeenM;
    // Three kinds of bad entry: a character that does not exist, a path that climbs out of the
    // picture folder, and text without the slash that parts name from id.
    odd.CurseSave = {{"hairFront", "Gone/77"}, {"eyes", "../../../etc/1"}, {"mouth", "NoSlash"}};
    game::DBLocal::Instance().SaveCursedCharInfo(odd);
    // One id below the slots, the first one past them (2002 + 80 = 2082), and one far beyond.
    for (std::int32_t id : {1500, 2082, 2500}) {
        odd.CharID = id;
        game::DBLocal::Instance().SaveCursedCharInfo(odd);
    }
    // Stored characters are loaded at start, so the restart is what puts the bad records to the
    // test. The part pictures have to be installed again afterwards.
    Restart();
    InstallParts();
    EXPECT_EQ(Main()->CursedCharRef.size(), 1u) << "ids outside the slots are not loaded";
    EXPECT_TRUE(Logged("ignoring stored bred character with id 1500"));
    ASSERT_TRUE(Stored(2500)) << "nor are they thrown away";

    const auto oddChar = Main()->CursedCharRef.at(2003);
    Open({oddChar, Char(true, 0)});
    // Parts are picked at random from both parents, so several rounds give the bad entries more
    // chances to slip through.
    for (int round = 0; round < 6; ++round) {
        BreedOnce();
        for (const auto& [part, entry] : Result()->CurseSave) {
            EXPECT_EQ(entry.find("Gone"), std::string::npos) << part;
            EXPECT_EQ(entry.find(".."), std::string::npos) << part;
            EXPECT_NE(entry, "NoSlash") << part;
        }
    }
    // Its doll draws its missing parts from the default pictures.
    auto* parent = Breeder()->charHolders2D[0].get();
    for (auto& layer : parent->charImgs) {
        auto* img = layer.get();
        if (img && img->gameObject().name() == "hairFront") {
            ASSERT_TRUE(img->sprite);
            EXPECT_EQ(img->sprite->address, "Assets/Art/Doll/0Default/hairFront.png");
        }
    }

    // A result whose name was emptied is never filed.
    Result()->MemeName = "   ";
    // Three spaces count as no name. Slot 2004 is free, so the tap would otherwise save at once;
    // instead a message appears and the panel stays open for another try.
    OpenSaves();
    TapSlot(2004);
    EXPECT_FALSE(Stored(2004));
    EXPECT_TRUE(Visible("CursedSaveHolder/saveMessageTxt"));
    EXPECT_TRUE(Visible("DollBreederView/CursedSaveHolder"));
    // Called directly because the grid ends at 2081 and has no tile for this id to tap.
    Breeder()->confirmSave(2082);
    EXPECT_TRUE(Logged("no save slot with id 2082"));
}

// Bred characters have to survive changes made outside the breeder. The second one is bred from
// the first, so a record that came through a bred parent is covered too.
TEST_F(BreederTest, BredCharactersOutliveAGameResetAndARename) {
    keys::PlayerPrimos.Set(1000);
    const auto a = Char(true, 0), b = Char(true, 1), c = Char(true, 2);
    const auto child = BreedAndSave({a, b}, 2002);
    ASSERT_NE(child, nullptr);
    const auto grandchild = BreedAndSave({child, c}, 2003);
    ASSERT_NE(grandchild, nullptr);
    Tap("DollBreederView/exitBreed");

    // Renamed in the archive; the breeder and the table see the new name.
    OpenArchive();
    ASSERT_EQ(Archive()->savedCursedPortraits.size(), 2u);
    TapTile(Archive()->savedCursedPortraits[0]->gameObject());
    // The same button is pressed twice: first to bring up the field, then, after typing, to accept
    // the new name.
    Tap("Detail/whaleRenameButt");
    Tap("Detail/whaleRenameField");
    host->events().TextInput("Pip");
    Tap("Detail/whaleRenameButt");
    CloseArchive();
    EXPECT_EQ(Main()->CursedCharRef.at(2002)->MemeName, "Pip");
    Open({Main()->CursedCharRef.at(2002), c});
    EXPECT_EQ(TextOf("TitleBand/CursedTitleTxt"), "Pip x " + c->Nickname() + " = ???");
    Tap("DollBreederView/exitBreed");

    // The reset wipes the general file only.
    Main()->ResetGameWithAd();
    host->Frames(3);
    ASSERT_TRUE(Main()->started());
    // The reset may bring up the character chooser, which has to be answered before the archive
    // can be opened.
    if (Visible("McChooserObj")) Tap("McChooserObj/ChooseBoy");
    ASSERT_EQ(Main()->CursedCharRef.size(), 2u);
    EXPECT_EQ(Main()->CursedCharRef.at(2002)->MemeName, "Pip");
    EXPECT_EQ(Main()->CursedCharRef.at(2003)->MemeName, grandchild->MemeName);
    // The pointer was taken before the reset, so this compares the table with the record as it was
    // saved.
    EXPECT_EQ(Main()->CursedCharRef.at(2003)->CurseSave, grandchild->CurseSave);
    OpenArchive();
    EXPECT_EQ(Archive()->savedCursedPortraits.size(), 2u);
}

TEST_F(BreederTest, TheBackKeyStepsOutOfTheQuestionThePanelAndTheBreeder) {
    keys::PlayerPrimos.Set(1000);
    // Slot 2002 has to be occupied first, or the later tap would save at once and no question
    // would open.
    BreedAndSave({Char(true, 0), Char(true, 1)}, 2002);
    Open({Char(true, 0), Char(true, 2)});
    BreedOnce();
    OpenSaves();
    TapSlot(2002);
    ASSERT_TRUE(Visible("DollBreederView/DoConfirmSavePop"));
    // Listed from the top layer down, since the key acts on whatever is uppermost: the question,
    // then the slot panel, then the breeder.
    for (const char* open : {"DollBreederView/DoConfirmSavePop", "DollBreederView/CursedSaveHolder", "DollBreederView"}) {
        SCOPED_TRACE(open);
        host->events().KeyDown(engine::Key::Escape);
        host->Frames(1);
        EXPECT_FALSE(Visible(open));
    }
    // The side button shows that the player is back on the main screen after the third press.
    EXPECT_TRUE(Visible("SideButtons/OpenArchive"));
}

}  // namespace
}  // namespace glimmer_test
