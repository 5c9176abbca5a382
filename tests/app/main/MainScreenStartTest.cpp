// The main screen's start, starter choice, language, reset and mail button,
// through the real scene.

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/host/ScriptRunner.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "game/presentation/BannerButtonItem.h"
#include "tests/app/main/MainScreenFixture.h"

namespace glimmer_test {
namespace {

using game::MainWishViewController;
namespace keys = game::PrefKeys;

// SetUp has already started the game once in en_US. The locale is changed before FreshInstall,
// which deletes the save files and starts again, so the language is picked with no stored choice
// to override it.
TEST_F(MainScreenTest, FirstStartFollowsTheSystemLanguageAndShowsTheNewestVersion) {
    setenv("GLIMMER_SYSTEM_LOCALE", "fr_FR", 1);
    FreshInstall();
    auto* main = Main();
    EXPECT_EQ(main->langSelector->value(), 4);
    EXPECT_EQ(platform::Loc().CurrentLanguage(), "French");
    EXPECT_EQ(Pref(keys::PlayerLang), 4);

    EXPECT_TRUE(Visible("McChooserObj"));
    EXPECT_EQ(TextOf("PrimoCounter"), "28800");
    EXPECT_EQ(TextOf("FateCounter"), "180");
    EXPECT_EQ(TextOf("GlitterCounter"), "0");

    // Version 7's banners are listed, newest first, and the first is shown.
    auto& schedule = Schedule();
    EXPECT_EQ(schedule.currentBannerRange, 7);
    // An ASSERT rather than an EXPECT, because front() on an empty vector further down would be
    // undefined behaviour.
    ASSERT_FALSE(schedule.bannerButtons.empty());
    for (const auto& b : schedule.bannerButtons) EXPECT_EQ(b->gameObject().name().substr(0, 2), "7.");
    // The object name and the banner key end in the same character name but begin differently,
    // "7.1_" against "711_", so one cannot stand in for the other in a lookup.
    EXPECT_EQ(schedule.bannerButtons.front()->gameObject().name(), "7.1_" + schedule.bannerButtons.front()->ch->Name);
    EXPECT_EQ(schedule.currentBannerKey, "711_" + schedule.bannerButtons.front()->ch->Name);
    EXPECT_EQ(main->currentBanner(), "limited");
    EXPECT_FALSE(schedule.bannerButtons.front()->SetBannerBtn->interactable) << "the shown banner's button";
    EXPECT_TRUE(Logged("add charaloy"));
    EXPECT_TRUE(Logged("resetcharcopies!"));
    // Nobody owns anything yet, not even a main character.
    for (const auto& [id, ch] : main->CharRef) EXPECT_EQ(ch->CopiesOwned, 0) << id;
}

TEST_F(MainScreenTest, SystemLanguagesMapToTheStoredIndex) {
    struct Case {
        const char* system;
        int index;
        const char* name;
    };
    // Plain "Chinese" ends at index 0 like an unknown or empty name; the traditional form has to
    // be spelled out to get index 1. EXPECT_STREQ compares case, so "Indonesian" from the system
    // must come back as "indonesian", the spelling the text table uses.
    for (const Case c : {Case{"French", 4, "French"}, Case{"Chinese", 0, "English"},
                         Case{"Chinese (Traditional)", 1, "Chinese (Traditional)"},
                         Case{"Indonesian", 10, "indonesian"}, Case{"Klingon", 0, "English"}, Case{"", 0, "English"}}) {
        const int index = MainWishViewController::LanguageIndexForSystem(c.system);
        EXPECT_EQ(index, c.index) << c.system;
        EXPECT_STREQ(MainWishViewController::LanguageName(index), c.name) << c.system;
    }
    // Sixteen languages give indices 0 to 15. 16 is the first one past the end and -3 lies below
    // the start; both fall back to English instead of reading outside the list.
    EXPECT_STREQ(MainWishViewController::LanguageName(16), "English");
    EXPECT_STREQ(MainWishViewController::LanguageName(-3), "English");

    // Picking from the drop-down switches and remembers; a language the table
    // lacks changes neither.
    auto* drop = Main()->langSelector.get();
    ASSERT_EQ(drop->options.size(), 16u);
    // The drop-down is held across this change without running a frame. A test that runs frames
    // afterwards has to fetch it again from Main(), because a new language rebuilds the screen.
    drop->SetValue(10);
    EXPECT_EQ(platform::Loc().CurrentLanguage(), "indonesian");
    EXPECT_EQ(Pref(keys::PlayerLang), 10);
    // Index 3 is Japanese, which this two-language table lacks. The stored index must therefore
    // stay at the 10 picked above, while the drop-down itself moves to 3.
    platform::Localization small;
    ASSERT_TRUE(small.LoadCsv("Key,English,German\nHello,Hello,Hallo\n"));
    platform::SetLoc(std::move(small));
    Main()->setLanguage(3);
    EXPECT_EQ(platform::Loc().CurrentLanguage(), "English");
    EXPECT_EQ(Pref(keys::PlayerLang), 10);
    EXPECT_EQ(drop->value(), 3) << "the drop-down still shows the choice";
}

TEST_F(MainScreenTest, PickingALanguageRedrawsTheScreenInItAndKeepsTheGame) {
    Tap("ChooseBoy");
    Tap("Wish1");
    // Both values are copied out before the switch. Pulls() goes through Main(), so the same call
    // after the rebuild asks the new controller's engine, and equal numbers show that the state
    // was carried over.
    const int fates = Pref(keys::PlayerFates);
    const int pity = Pulls().currentPity5;
    std::string shown;
    ASSERT_TRUE(engine::ScriptRunner::ShownText(*Find("OpenWishtory"), shown));
    ASSERT_EQ(shown, "History");

    // The way a finger does it: open the list, press the fourth option.
    auto* drop = Main()->langSelector.get();
    ASSERT_TRUE(host->events().Click(drop->gameObject()).ok);
    // ListItem counts from zero, so 3 is the fourth option. It is asked for after the click that
    // opens the list, and the null check guards the dereference in the next click.
    engine::GameObject* japanese = drop->ListItem(3);
    ASSERT_NE(japanese, nullptr);
    ASSERT_TRUE(host->events().Click(*japanese).ok);
    host->Frames(2);

    // From here on drop and japanese belong to the old screen and must not be used; the later
    // checks go through Main() again.
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(platform::Loc().CurrentLanguage(), "Japanese");
    EXPECT_EQ(Pref(keys::PlayerLang), 3);
    // The string is reused from the check before the switch. Asserting the return value keeps a
    // failed read from being compared with the old text.
    ASSERT_TRUE(engine::ScriptRunner::ShownText(*Find("OpenWishtory"), shown));
    EXPECT_EQ(shown, platform::Loc().Get("History", "History"));
    // Get was given "History" as its fallback, so a missing translation would satisfy the
    // comparison above. This check proves that a different text was really found.
    EXPECT_NE(shown, "History");
    ASSERT_TRUE(engine::ScriptRunner::ShownText(*Find("Wish10/WishTxt"), shown));
    EXPECT_EQ(shown, platform::Loc().Format("WishTimes", {"10"}));
    EXPECT_EQ(Main()->langSelector->value(), 3);
    // Nothing of the game itself went with the old screen.
    EXPECT_FALSE(Visible("McChooserObj"));
    EXPECT_EQ(Pref(keys::PlayerFates), fates);
    EXPECT_EQ(Pulls().currentPity5, pity);

    // Picking the language already shown rebuilds nothing: no second start.
    const auto starts = [this] { return std::count(lines.begin(), lines.end(), "resetcharcopies!"); };
    // Each start logs that line, and earlier starts in this test have logged it already. Hence the
    // count is compared before and after rather than with a fixed number.
    const auto startsBefore = starts();
    ASSERT_TRUE(host->events().Click(Main()->langSelector->gameObject()).ok);
    ASSERT_TRUE(host->events().Click(*Main()->langSelector->ListItem(3)).ok);
    host->Frames(2);
    EXPECT_EQ(starts(), startsBefore);

    // The next launch builds the screen in it from the first text on.
    platform::Loc().SetLanguage("English");
    // Restart keeps the loaded text table, which was just turned back to English. Japanese
    // afterwards can therefore come only from the stored index 3.
    Restart();
    ASSERT_TRUE(engine::ScriptRunner::ShownText(*Find("OpenWishtory"), shown));
    EXPECT_EQ(shown, platform::Loc().Get("History", "History"));
    EXPECT_EQ(platform::Loc().CurrentLanguage(), "Japanese");
}

TEST_F(MainScreenTest, ChoosingAStarterOwnsBothMainCharactersAcrossRestarts) {
    ASSERT_TRUE(Visible("McChooserObj"));
    Tap("ChooseGirl");
    EXPECT_FALSE(Visible("McChooserObj"));
    EXPECT_EQ(Pref(keys::ChoseStarter), 2);
    auto& mc = Main()->MCData.data;
    ASSERT_EQ(mc.size(), 2u);
    // The clock stands still unless the test moves it, so the time computed after the tap equals
    // the one stored during it and no tolerance is needed.
    const auto joined = game::DBLocal::ConvertDateTimeToTimestamp(clock->NowUtc());
    for (const auto& ch : mc) {
        EXPECT_EQ(ch->CopiesOwned, 1);
        EXPECT_EQ(ch->JoinTimestamp, joined);
    }
    // This key holds the time as decimal text, not as a number, hence the conversion.
    EXPECT_EQ(keys::StarterJoined(0).Get(), std::to_string(joined));

    // Without this jump the restart would happen at the stored time, and a start that wrongly
    // stamped the characters again would go unnoticed.
    clock->Advance(std::chrono::hours(30));
    Restart();
    EXPECT_FALSE(Visible("McChooserObj"));
    for (const auto& ch : Main()->MCData.data) {
        EXPECT_EQ(ch->CopiesOwned, 1);
        EXPECT_EQ(ch->JoinTimestamp, joined) << "the join time is the stored one, not the restart's";
    }
}

TEST_F(MainScreenTest, AGameResetKeepsThePersistentFileAndStartsOver) {
    Tap("ChooseBoy");
    Tap("Wish10");
    ASSERT_EQ(Pref(keys::PlayerTotalPull), 10);
    // This reference is used across the reset, which rebuilds the scene. Restart closes and
    // reopens the save files, so the last check calls Instance() again.
    auto& db = game::DBLocal::Instance();
    db.SaveAddUnlockedBanner(7021.0f);
    auto bred = std::make_shared<game::CharacterDataTree>();
    bred->CharID = 2003;
    bred->BodyType = game::eBodyType::TeenF;
    bred->MemeName = "Mossbell";
    db.SaveCursedCharInfo(*bred);
    // Writes are committed by the end-of-frame hook, so one frame puts the unlocked banner and the
    // bred character on disk before the reset.
    host->Frames(1);

    Tap("StartPopReset");
    EXPECT_TRUE(Visible("PopConvert/reset"));
    // The panel promises the same three amounts that are checked in the preference store after the
    // reset.
    EXPECT_EQ(TextOf("PopConvert/reset/reset_primoCount"), "x 28800");
    EXPECT_EQ(TextOf("PopConvert/reset/reset_pinkCount"), "x 180");
    EXPECT_EQ(TextOf("PopConvert/reset/reset_blueCount"), "x 180");
    Tap("DoWatchAdToReset");
    host->Frames(2);

    // The scene was rebuilt: a new controller, the picker again.
    auto* main = Main();
    ASSERT_TRUE(main->started());
    EXPECT_TRUE(Visible("McChooserObj"));
    EXPECT_FALSE(Visible("UIBlocker"));
    EXPECT_TRUE(Logged("begin DeleteAllPlayerData"));
    // The preference store holds the four starting balances and nothing else
    // the reset left behind (the restored start adds only what it always writes).
    auto& prefs = platform::storage::Prefs();
    EXPECT_EQ(Pref(keys::PlayerPrimos), 28800);
    EXPECT_EQ(Pref(keys::PlayerFates), 180);
    EXPECT_EQ(Pref(keys::PlayerFatesBlue), 180);
    EXPECT_EQ(Pref(keys::PlayerStarglitter), 0);
    // HasKey is asked instead of Pref because a read of a missing key gives a number too; it tells
    // a removed entry from one stored as zero.
    EXPECT_FALSE(prefs.HasKey("PlayerTotalPull"));
    EXPECT_FALSE(prefs.HasKey("limitedPity5"));
    EXPECT_FALSE(prefs.HasKey("choseStarter"));
    for (const auto& [id, ch] : main->CharRef) EXPECT_EQ(ch->CopiesOwned, 0) << id;
    EXPECT_FALSE(db.ReadPullHistory("limited").has_value());
    // What lives in "123" survived.
    EXPECT_TRUE(db.CheckIfBannerUnlocked(7021.0f));
    // The new controller must have loaded the record again from the surviving file. The ASSERT
    // comes first because at() throws when the id is missing.
    ASSERT_TRUE(main->CursedCharRef.contains(2003));
    EXPECT_EQ(main->CursedCharRef.at(2003)->MemeName, "Mossbell");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "123"));

    // And it all holds after quitting.
    Restart();
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 0);
    EXPECT_TRUE(game::DBLocal::Instance().CheckIfBannerUnlocked(7021.0f));
}

TEST_F(MainScreenTest, TheMailButtonFollowsThePartyAndTheTwelveHourWindow) {
    EXPECT_FALSE(Visible("CheckMailButt")) << "hidden until the first party member joined";
    Tap("ChooseBoy");
    // The flag is written straight to the store instead of being earned by playing; the restart
    // lets the start code read it and decide about the button.
    keys::AmberDidJoin.Set(1);
    Restart();
    ASSERT_TRUE(Visible("CheckMailButt")) << "the first reward is open";

    Tap("CheckMailButt");
    EXPECT_TRUE(Visible("PopConvert/unlockSpamMail"));
    EXPECT_EQ(TextOf("PopConvert/unlockSpamMail/AloyRemainTimer"), "Remaining today: <color=#C66959>1/1</color>");
    // Availability is set before the tap because the tap makes the request. With a video available
    // the request stays open, and the input blocker stays up, until the test raises the events
    // itself.
    ads->available = true;
    Tap("PopConvert/unlockSpamMail/GetSpamButt");
    EXPECT_TRUE(Visible("UIBlocker")) << "waiting for the video";
    ads->RaiseRewarded();
    ads->RaiseClosed();
    host->Frames(2);
    EXPECT_FALSE(Visible("UIBlocker"));
    EXPECT_FALSE(Visible("CheckMailButt"));
    EXPECT_FALSE(Visible("PopConvert"));
    EXPECT_TRUE(Visible("AloyJoin"));
    auto aloy = Main()->CharAloy;
    EXPECT_EQ(aloy->CopiesOwned, 1);
    EXPECT_EQ(aloy->JoinTimestamp, game::DBLocal::ConvertDateTimeToTimestamp(clock->NowUtc()));
    EXPECT_NE(std::find(Main()->NewPulledChars.begin(), Main()->NewPulledChars.end(), 3000), Main()->NewPulledChars.end());
    // Logged compares whole lines, so the wording must match exactly. When the button comes back
    // is checked separately by the cases below.
    EXPECT_TRUE(Logged("finished setting 18hr later for NextSpamReset, didcheat?False"));

    struct Case {
        std::chrono::minutes after;  // since the reward
        bool shown;
    };
    // The moment is taken once and each case sets the clock from it, so the offsets do not add up.
    // The button is hidden at 0 and 719 minutes and shown at 721; exactly 720 is not covered.
    const auto rewardedAt = clock->NowUtc();
    for (const Case c : {Case{std::chrono::minutes(0), false}, Case{std::chrono::minutes(11 * 60 + 59), false},
                         Case{std::chrono::minutes(12 * 60 + 1), true}}) {
        clock->Set(rewardedAt + c.after);
        Restart();
        EXPECT_EQ(Visible("CheckMailButt"), c.shown) << c.after.count() << " minutes after the reward";
    }
    // The stored copy counts: the mail character is owned after the restarts.
    EXPECT_EQ(Main()->CharAloy->CopiesOwned, 1);
}

TEST_F(MainScreenTest, AMailRewardWithoutTheVideoChangesNothing) {
    Tap("ChooseBoy");
    keys::AmberDidJoin.Set(1);
    Restart();
    Tap("CheckMailButt");
    ads->available = false;  // no inventory: the request answers at once
    Tap("PopConvert/unlockSpamMail/GetSpamButt");
    EXPECT_FALSE(Visible("UIBlocker"));
    EXPECT_TRUE(Visible("PopConvert/unlockSpamMail")) << "the panel stays open";
    EXPECT_TRUE(Visible("CheckMailButt"));
    EXPECT_EQ(Main()->CharAloy->CopiesOwned, 0);
    // The day's remaining count is still 1, so a failed request does not use up the reward and the
    // player can try again.
    EXPECT_EQ(Pref(keys::TodaySpamRemain), 1);
}

TEST_F(MainScreenTest, AnUnreadableSaveFileIsSetAsideAndThePlayerIsTold) {
    EXPECT_FALSE(Visible("StorageNotice"));
    // The files are closed before one is overwritten. The inner block then ends the stream's life,
    // which flushes and closes it before Start opens the same file.
    Stop();
    {
        std::ofstream junk(dir.path() / "314", std::ios::binary | std::ios::trunc);
        junk << "not a save file at all, just words";
    }
    Start();
    ASSERT_TRUE(Visible("StorageNotice"));
    const auto expected = platform::Loc().Find("StorageRecovered");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(TextOf("StorageNotice/StorageNoticeTxt"), *expected);
    Tap("CloseStorageNotice");
    EXPECT_FALSE(Visible("StorageNotice"));
    int setAside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        // rfind with position 0 tests for a prefix. A companion whose name ends in "-journal"
        // belongs to the same set-aside file and is left out, so one damaged save counts as 1.
        setAside += name.rfind("314.unreadable-", 0) == 0 && !name.ends_with("-journal");
    }
    EXPECT_EQ(setAside, 1) << "the damaged file is kept beside the fresh one";
    // The fresh game works.
    Tap("ChooseBoy");
    Tap("Wish1");
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 1);
}

// A start with a wrong password (a mistyped setting) sets the save aside;
// the next start with the right one brings it back and says so.
TEST_F(MainScreenTest, ASaveSetAsideByAWrongPasswordComesBackWithTheRightOne) {
    Tap("ChooseBoy");
    Tap("Wish1");
    // This frame commits the starter and the wish, giving the save something to lose and bring
    // back.
    host->Frames(1);
    Stop();
    {
        // The settings match the fixture's own except for the password, so this opens the very
        // same files. The block closes them again before Start.
        auto wrong = FixtureStorageSettings(dir.str());
        wrong.password = "Wrong1Password2For3Tests45";
        auto opened = platform::storage::Storage::Open(wrong);
        ASSERT_TRUE(opened.storage) << opened.error;
        // Opening succeeds even with the wrong password, but reports what it set aside. Without
        // this check the test could pass with the save never having been moved.
        ASSERT_FALSE(opened.storage->Recovered().empty());
    }
    Start();
    ASSERT_TRUE(Visible("StorageNotice"));
    const auto expected = platform::Loc().Find("StorageBroughtBack");
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(TextOf("StorageNotice/StorageNoticeTxt"), *expected);
    // No wish was made since the restart, so the 1 can come only from the save that was brought
    // back.
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 1);
    EXPECT_FALSE(Visible("McChooserObj")) << "the starter chosen before is kept";
}

// A placeholder too long for any number in the texts (a typo in the table)
// shows as written; the start still wires every control, so a wish after it
// really happens.
TEST_F(MainScreenTest, ATwentyDigitPlaceholderInTheTextsDoesNotStopTheStart) {
    Stop();
    platform::Localization table;
    // 12345678901234567890 fits an unsigned 64-bit number but not a signed one, whose maximum is
    // 9223372036854775807. 18446744073709551616 is 2 to the power of 64, one more than the
    // unsigned maximum, so the two texts cover both limits.
    ASSERT_TRUE(table.LoadCsv("Key,English\nWishTimes,Wish x{12345678901234567890}\n"
                              "PityCount,\"{18446744073709551616}-star count {1}\"\n"));
    platform::SetLoc(std::move(table));
    Start();
    EXPECT_EQ(TextOf("Wish1/WishTxt"), "Wish x{12345678901234567890}");
    Tap("ChooseBoy");
    Tap("Wish1");
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 1);
    // Start hooks the recorder into each new controller, so this one entry shows that the wish
    // passed through the controls of the screen built with the odd texts.
    EXPECT_EQ(handed.size(), 1u);
}

// The sister game's countdown counts the whole days to its release and
// goes once the release has come, rather than promising it in 0 days for ever.
TEST_F(MainScreenTest, TheSisterGameCountdownEndsAtItsRelease) {
    using namespace std::chrono;
    struct Case {
        const char* when;
        sys_seconds now;
        const char* shown;  // nullptr: hidden
    };
    // The time left is cut down to whole days: 5 days 15 hours gives 5, 25 hours gives 1 with the
    // singular "day", and 12 hours gives 0. With nothing left the label is hidden.
    const Case cases[] = {
        {"5 days 15 hours before", sys_days{year{2023} / 3 / 1} + hours{9}, "Our sister game arrives in 5 days!"},
        {"25 hours before", sys_days{year{2023} / 3 / 5} + hours{23}, "Our sister game arrives in 1 day!"},
        {"12 hours before", sys_days{year{2023} / 3 / 6} + hours{12}, "Our sister game arrives in 0 days!"},
        {"at the release", sys_days{year{2023} / 3 / 7}, nullptr},
        {"years after", sys_days{year{2026} / 10 / 1} + hours{9}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        // The clock is set before the restart so that the screen is built at that time. It also
        // moves backwards here, from the fixture's starting time.
        clock->Set(c.now);
        Restart();
        if (c.shown) {
            EXPECT_TRUE(Visible("BC_ReleaseDesc"));
            EXPECT_EQ(TextOf("BC_ReleaseDesc"), c.shown);
        } else {
            EXPECT_FALSE(Visible("BC_ReleaseDesc"));
        }
        EXPECT_TRUE(Visible("BC_GetPrimo")) << "the link itself stays";
    }
}

// A link that cannot be opened, refused at once or failing once the system's
// opener has answered, is told to the player with its address.
TEST_F(MainScreenTest, ALinkThatCannotBeOpenedIsToldToThePlayer) {
    using Outcome = platform::url::RecordingUrlOpener::Outcome;
    Tap("ChooseBoy");
    struct Case {
        Outcome outcome;
        const char* control;
        const char* address;
    };
    // The successful case comes first, while no notice has been shown yet. Each failing case
    // closes its notice at the end, so the next one starts without it.
    const Case cases[] = {
        {Outcome::Opens, "BC_GetPrimo", nullptr},
        {Outcome::FailsLater, "BC_GetPrimo", "https://store.test/sibling"},
        {Outcome::Refused, "ButtJoinDiscord", "https://chat.test/invite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        urls->outcome = c.outcome;
        Tap(c.control);
        // A late failure arrives after the tap has returned, so a frame is run before looking for
        // the notice.
        host->Frames(1);
        if (!c.address) {
            EXPECT_FALSE(Visible("StorageNotice"));
            continue;
        }
        ASSERT_TRUE(Visible("StorageNotice"));
        EXPECT_EQ(TextOf("StorageNotice/StorageNoticeTxt"),
                  std::string("This link could not be opened: no web browser took it. The address is ") + c.address);
        Tap("CloseStorageNotice");
        // The extra frame would bring the notice back if the failure were still waiting to be
        // reported.
        host->Frames(1);
        EXPECT_FALSE(Visible("StorageNotice")) << "told once";
    }
}

TEST_F(MainScreenTest, SmallControlsOpenTheirLinksAndGrantTheirBonusOnce) {
    Tap("ChooseBoy");
    Tap("BC_GetPrimo");
    Tap("BC_GetPrimo");
    // 180 plus 10, although the link was tapped twice. The list of opened addresses further down
    // still holds it twice: the bonus is given once, the link opens each time.
    EXPECT_EQ(Pref(keys::PlayerFates), 190);
    EXPECT_FALSE(Visible("BC_Incentive"));
    Tap("ButtJoinDiscord");
    Tap("StartReviewApp");
    EXPECT_TRUE(Visible("PopConvert/comingSoon/ReviewIncentive"));
    Tap("PopConvert/comingSoon/DoReviewApp");
    EXPECT_EQ(Pref(keys::PlayerFates), 200);
    // Tap needs its target to be on top, so the pop-up is closed before the button behind it is
    // pressed again.
    Tap("ClosePop");
    Tap("StartReviewApp");
    EXPECT_FALSE(Visible("PopConvert/comingSoon/ReviewIncentive"));
    EXPECT_EQ(urls->opened, (std::vector<std::string>{"https://store.test/sibling", "https://store.test/sibling",
                                                      "https://chat.test/invite", "market://details?id=com.test.wish"}));
    EXPECT_EQ(TextOf("FateCounter"), "200");

    // The battle button opens the party hub.
    Tap("ClosePop");
    EXPECT_FALSE(Visible("BattleChooserView"));
    // The view was checked as hidden just before, so its appearance afterwards is the work of this
    // tap.
    Tap("DoOpenBattle");
    EXPECT_TRUE(Visible("BattleChooserView"));
}

}  // namespace
}  // namespace glimmer_test
