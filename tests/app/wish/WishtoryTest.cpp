// The wish history panel: pages of five, newest first, over the stored
// history; the drop-down and page buttons.

#include "tests/app/wish/WishScreensFixture.h"

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "game/wish/MainWishViewController.h"
#include "platform/localization/Localization.h"
#include "platform/localization/ShortDate.h"

namespace glimmer_test {
namespace {

// Stores pull histories in the save database, opens the history panel through the main controller
// and compares what the panel shows with what was stored. Histories are kept oldest first while
// the panel lists newest first, so the tests walk the stored records backwards. A save needs a
// frame to be committed before the panel opens, and the tests give the opened panel another frame
// before they inspect it. The last suite repeats a layout check on the drop-down once per
// language.
class WishtoryTest : public WishScreensTest {
protected:
    // Stores `count` pulls on `type`, oldest first, from a fixed cycle of
    // catalogue ids (3-, 4- and 5-star), and returns them oldest first.
    std::vector<game::CharacterPtr> Store(const std::string& type, int count) {
        // Counts above six wrap round and repeat ids: with 10 pulls, entries 6 to 9 are the same
        // records as 0 to 3. Neighbouring entries always differ, so a row shifted by one place
        // fails the comparison.
        const std::vector<game::CharacterPtr> cycle{Pick(3, true, 0), Pick(4, false, 0), Pick(3, true, 1), Pick(5, false, 0),
                                                    Pick(4, true, 0), Pick(3, true, 2)};
        std::vector<game::CharacterPtr> out;
        game::BannerHistory h;
        h.BannerType = type;
        // The list is optional in the record, so it has to be created before the loop can push
        // into it.
        h.PulledItems.emplace();
        for (int i = 0; i < count; ++i) {
            out.push_back(cycle[static_cast<std::size_t>(i) % cycle.size()]);
            h.PulledItems->push_back(out.back()->CharID);
        }
        // Saving replaces the banner type's earlier list rather than adding to it. The paging test
        // relies on this: its second case stores 6 pulls after 5 and still expects two pages,
        // where 11 would need three.
        game::DBLocal::Instance().SavePullHistory(h);
        host->Frames(1);  // committed like any frame's writes
        return out;
    }
    // Gives the texts in the order the panel spawned its rows, leaving out rows that are gone or
    // hidden. A row also holds Info and When texts; the first text found in it is the name line,
    // which is what Expected produces.
    std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (const auto& row : History().spawnedItems)
            if (row && row->activeInHierarchy()) out.push_back(row->GetComponentInChildren<engine::Text>(true)->text);
        return out;
    }
    // Reads the button's own flag without pressing it. The path must lead to an object that has a
    // Button.
    bool Pressable(const char* path) { return Find(path)->GetComponent<engine::Button>()->interactable; }
    // Takes the text from the panel's own formatter, so row comparisons check which record is
    // shown and in what order. The format itself is held to literal strings in
    // RowTextsCarryRarityColours.
    std::string Expected(const game::CharacterPtr& ch) { return History().RowText(*ch); }
};

TEST_F(WishtoryTest, PagesOfFiveNewestFirst) {
    struct Case {
        int pulls;
        int pages;
    };
    // The counts sit around the page limit: exactly one full page, one pull over it, and two full
    // pages, where an empty third page must not be offered.
    for (const Case c : {Case{5, 1}, Case{6, 2}, Case{10, 2}}) {
        SCOPED_TRACE(std::to_string(c.pulls) + " pulls");
        const auto stored = Store("limited", c.pulls);
        main->ShowWishtory("limited", 0);
        host->Frames(1);
        EXPECT_TRUE(Visible("WishtoryView"));
        EXPECT_FALSE(Visible("PulledItemTemplate"));
        for (int page = 0; page < c.pages; ++page) {
            EXPECT_EQ(TextOf("CurrPageTxt"), std::to_string(page + 1));
            std::vector<std::string> want;
            // With 6 pulls, page 0 takes indices 5 down to 1 and page 1 takes index 0 alone; the i
            // >= 0 test cuts the short last page.
            for (int i = c.pulls - 1 - page * 5; i >= 0 && i >= c.pulls - 5 - page * 5; --i)
                want.push_back(Expected(stored[static_cast<std::size_t>(i)]));
            EXPECT_EQ(Rows(), want) << "page " << page + 1;
            EXPECT_EQ(Pressable("PrevPage"), page > 0);
            EXPECT_EQ(Pressable("NextPage"), page + 1 < c.pages);
            // On the last page the button is not pressable, and the tap helper needs one that is,
            // so the loop stops tapping there.
            if (page + 1 < c.pages) Tap("NextPage");
        }
        // Back to the first page; the oldest pull is last on the last page.
        for (int page = c.pages - 1; page > 0; --page) Tap("PrevPage");
        EXPECT_EQ(TextOf("CurrPageTxt"), "1");
        EXPECT_EQ(Rows().front(), Expected(stored.back()));
    }
}

TEST_F(WishtoryTest, EmptyHistoryShowsTheTemplateRowAlone) {
    main->ShowWishtory("weapon", 0);
    host->Frames(1);
    EXPECT_TRUE(Visible("PulledItemTemplate"));
    EXPECT_EQ(TextOf("PulledItemTemplate/Text"), platform::Loc().Get("NothingYet", "?"));
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Pressable("PrevPage"));
    EXPECT_FALSE(Pressable("NextPage"));
    EXPECT_EQ(TextOf("CurrPageTxt"), "1");
    // Choices follow the order standard 0, limited 1, weapon 2, and opening the panel for a type
    // also selects it in the drop-down.
    EXPECT_EQ(Find("WishDrop")->GetComponent<engine::Dropdown>()->value(), 2);
}

TEST_F(WishtoryTest, RowTextsCarryRarityColours) {
    auto three = Pick(3, true, 0);
    auto four = Pick(4, false, 0);
    auto five = Pick(5, false, 0);
    // Three-star names are shown bare, with neither a colour tag nor a star count.
    EXPECT_EQ(History().RowText(*three), three->Nickname());
    EXPECT_EQ(History().RowText(*four), "<color=#BF85FF>" + four->Nickname() + " (" +
                                            platform::Loc().Format("xStar", {"4"}) + ")</color>");
    EXPECT_EQ(History().RowText(*five), "<color=#FFB847>" + five->Nickname() + " (" +
                                            platform::Loc().Format("xStar", {"5"}) + ")</color>");
}

TEST_F(WishtoryTest, UnknownIdsTakeAPlaceWithoutARow) {
    const auto stored = Store("standard", 4);
    auto h = *game::DBLocal::Instance().ReadPullHistory("standard");
    // The list becomes s0, s1, 777777, s2, s3 and, after the next line, 888888. Read newest first,
    // page one covers 888888, s3, s2, 777777, s1 and leaves s0 for page two.
    h.PulledItems->insert(h.PulledItems->begin() + 2, 777777);  // gone from the catalogue
    h.PulledItems->push_back(888888);                            // and the newest
    game::DBLocal::Instance().SavePullHistory(h);
    host->Frames(1);
    main->ShowWishtory("standard", 0);
    host->Frames(1);
    EXPECT_TRUE(Logged("missing 888888 from ref???"));
    EXPECT_TRUE(Logged("missing 777777 from ref???"));
    // Six entries: page one lists five places, two of them unknown.
    EXPECT_EQ(Rows(), (std::vector<std::string>{Expected(stored[3]), Expected(stored[2]), Expected(stored[1])}));
    EXPECT_TRUE(Pressable("NextPage"));
    Tap("NextPage");
    EXPECT_EQ(Rows(), std::vector<std::string>{Expected(stored[0])});
    // The log counts pages from 0, so the second page is #1 and starts at entry 1 * 5 = 5. The
    // total of 6 includes the unknown ids.
    EXPECT_TRUE(Logged("standard has 6 history, on page #1, startnum5"));
}

TEST_F(WishtoryTest, DropDownSwitchesBannerTypeAndIsFilledOnce) {
    Store("limited", 3);
    main->ShowWishtory("standard", 0);
    // Opened twice on purpose: if each opening added the options again, the list would hold 6
    // instead of 3.
    main->ShowWishtory("standard", 0);
    auto* drop = Find("WishDrop")->GetComponent<engine::Dropdown>();
    ASSERT_EQ(drop->options.size(), 3u);
    EXPECT_EQ(drop->options[1].text, platform::Loc().Get("BannerType_Character", "?"));
    EXPECT_EQ(drop->value(), 0);
    // Only the limited banner has pulls here, so the panel starts on the template row and the
    // switch below has something visible to change.
    EXPECT_TRUE(Visible("PulledItemTemplate"));
    Tap("WishDrop");
    ASSERT_NE(drop->ListItem(1), nullptr);
    ASSERT_TRUE(host->events().Click(*drop->ListItem(1)).ok);
    host->Frames(1);
    EXPECT_EQ(drop->value(), 1);
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_FALSE(Visible("PulledItemTemplate"));
    EXPECT_EQ(History().bannerHist->BannerType, "limited");
    // The stored list keeps its order: the page reversed a copy.
    EXPECT_EQ(game::DBLocal::Instance().ReadPullHistory("limited")->PulledItems->front(), Pick(3, true, 0)->CharID);
}

// Rows of pulls stored with their details show the time, the pity and the
// 50/50; rows an earlier build stored show what they have, the name. The
// line above sums up the banner type, averaging the pities it knows.
TEST_F(WishtoryTest, RowsShowTimePityAndFiftyFiftyWhereKnownAndASummary) {
    // Times show in local time; the test's is UTC.
    struct UtcZone {
        // Holds the previous zone so the destructor can put it back, also when an ASSERT leaves
        // the test early. The separate flag tells an unset variable from one set to an empty
        // string.
        std::string saved;
        bool had;
        UtcZone() : had(std::getenv("TZ") != nullptr) {
            if (had) saved = std::getenv("TZ");
            setenv("TZ", "UTC", 1);
            // The C library keeps the zone it last read, so it must be told to read the changed
            // variable again, here and after restoring.
            tzset();
        }
        ~UtcZone() {
            if (had) setenv("TZ", saved.c_str(), 1);
            else unsetenv("TZ");
            tzset();
        }
    } utc;

    const auto three = Pick(3, true, 0);
    const auto four = Pick(4, false, 0);
    const auto five = Pick(5, false, 0);
    // Milliseconds since the epoch. The seconds part lies 38,400 s after midnight, which is 10:40;
    // the trailing 123 ms never show.
    const std::int64_t at = 1'766'400'000'123;  // 2025-12-22 10:40 UTC
    game::BannerHistory h;
    h.BannerType = "limited";
    h.PulledItems = std::vector<std::int32_t>{three->CharID, five->CharID};  // as an earlier build wrote them
    // From here each id comes with its details, while the two ids above have none. The details
    // must stay with their own pulls: a shift by two would give the oldest rows a time and a pity.
    h.AppendPull(four->CharID, {at, 7, ""});
    h.AppendPull(five->CharID, {at, 76, "radiance"});
    h.AppendPull(three->CharID, {at, 3, ""});
    game::DBLocal::Instance().SavePullHistory(h);
    game::BannerHistory w;
    w.BannerType = "weapon";
    // Unlike in Store, no list is created first; AppendPull starts one itself, as the summary's
    // count of 2 shows.
    w.AppendPull(five->CharID, {at, 70, "lost"});
    w.AppendPull(five->CharID, {at, 75, "won"});
    game::DBLocal::Instance().SavePullHistory(w);
    host->Frames(1);

    main->ShowWishtory("limited", 0);
    host->Frames(1);
    // Only the clock part is spelled out; the date goes through ShortDate, so its format is not
    // fixed here.
    const std::string when =
        platform::ShortDate(std::chrono::sys_days{std::chrono::year{2025} / 12 / 22}) + " 10:40";
    struct Row {
        std::string info;  // a part of it; empty: no second line
        std::string extra;
        std::string when;
    };
    const std::vector<Row> want{
        {"", "", when},                                        // newest: a 3-star, no pity shown
        {"pity 76", "won by Capturing Radiance", when},
        {"pity 7", "", when},
        {"", "", ""},                                          // the earlier build's 5-star
        {"", "", ""},
    };
    // Must stop the test on a mismatch, because the loop indexes the spawned rows by the expected
    // count.
    ASSERT_EQ(History().spawnedItems.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        engine::GameObject& row = *History().spawnedItems[i];
        const auto* info = row.Find("Info")->GetComponent<engine::Text>();
        EXPECT_EQ(row.Find("Info")->activeSelf(), !want[i].info.empty());
        // Searching for an empty string succeeds in any text, so a row without a second line needs
        // this equality check; the two searches below would accept anything.
        if (want[i].info.empty()) {
            EXPECT_EQ(info->text, "");
        }
        EXPECT_NE(info->text.find(want[i].info), std::string::npos) << info->text;
        EXPECT_NE(info->text.find(want[i].extra), std::string::npos) << info->text;
        EXPECT_EQ(row.Find("When")->GetComponent<engine::Text>()->text, want[i].when);
    }
    EXPECT_TRUE(Visible("WishtoryView/Panel/Summary"));
    // Two 5-stars are counted but only one has a known pity, so the average is 76 / 1. Taking the
    // unknown one as 0 would give 38.
    EXPECT_EQ(TextOf("Summary"), "5 wishes · 5★: 2 · 4★: 1 · average pity per 5★: 76");

    Tap("WishDrop");
    ASSERT_TRUE(host->events().Click(*Find("WishDrop")->GetComponent<engine::Dropdown>()->ListItem(2)).ok);
    host->Frames(1);
    // (70 + 75) / 2 = 72.5. A fraction is shown when there is one, while the whole average above
    // prints without decimals.
    EXPECT_EQ(TextOf("Summary"), "2 wishes · 5★: 2 · 4★: 0 · average pity per 5★: 72.5");
    EXPECT_NE(History().spawnedItems[0]->Find("Info")->GetComponent<engine::Text>()->text.find("50/50 won"),
              std::string::npos);

    // Nothing to sum up on an empty history.
    main->ShowWishtory("standard", 0);
    host->Frames(1);
    EXPECT_FALSE(Visible("WishtoryView/Panel/Summary"));
}

TEST_F(WishtoryTest, CloseHidesThePanel) {
    main->ShowWishtory("limited", 0);
    host->Frames(1);
    Tap("CloseWishtory");
    EXPECT_FALSE(Visible("WishtoryView"));
    // The fixture clears the audio log before the test starts, so this exact match also shows that
    // opening the panel put nothing on the effects channel.
    EXPECT_EQ(audio->LogOf("effects"), std::vector<std::string>{"once popOut 1"});
}

// The banner-type choice reads whole in every language: the caption and each
// option of the open list on one line inside its box.
class WishtoryLanguageTest : public WishScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(WishtoryLanguageTest, TheBannerTypeChoiceFitsItsBox) {
    // Set before the panel opens, so that the option texts are looked up in this language.
    ASSERT_TRUE(platform::Loc().SetLanguage(game::MainWishViewController::LanguageName(GetParam())));
    main->ShowWishtory("standard", 0);
    host->Frames(1);
    auto* drop = Find("WishDrop")->GetComponent<engine::Dropdown>();
    // Both checks are needed: a text that wraps can stay within the width and still take two
    // lines. The extra unit of width allows for rounding.
    auto fits = [](engine::Text& t) {
        const engine::Rect box = t.gameObject().WorldRect();
        const engine::TextLayoutResult& r = t.Layout({box.w, box.h});
        EXPECT_LE(r.width, box.w + 1.0f) << "\"" << t.text << "\" in " << box.w;
        EXPECT_EQ(r.lines.size(), 1u) << "\"" << t.text << "\"";
    };
    for (int v = 0; v < static_cast<int>(drop->options.size()); ++v) {
        // The caption shows only the selected option, so each one is selected in turn and given a
        // frame before it is measured.
        drop->SetValue(v);
        host->Frames(1);
        fits(*drop->captionText.get());
    }
    Tap("WishDrop");
    for (int i = 0; i < static_cast<int>(drop->options.size()); ++i) {
        ASSERT_NE(drop->ListItem(i), nullptr);
        fits(*drop->ListItem(i)->GetComponentInChildren<engine::Text>());
    }
}

// The upper end is exclusive, so this runs language indices 0 to 15.
INSTANTIATE_TEST_SUITE_P(EveryLanguage, WishtoryLanguageTest, ::testing::Range(0, 16));

}  // namespace
}  // namespace glimmer_test
