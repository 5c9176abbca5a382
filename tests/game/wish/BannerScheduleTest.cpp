// The authored banner schedule: its rows, the back-to-back dating of the
// phases, the version grouping the selector shows, and the loader's checks.

#include "game/wish/BannerSchedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "game/wish/BannerIds.h"
#include "game/wish/BannerScheduleLoader.h"
#include "tests/support/AuthoredSchedule.h"

namespace {

using glimmer_test::AuthoredSchedule;

using namespace std::chrono;

// Turns MM/DD/YYYY into a day count that can be subtracted. The scan would accept single digits
// such as 9/2/2026 and ignore trailing text, so the length check is what holds the text to ten
// characters.
sys_days ParseDay(const std::string& text) {
    unsigned m = 0, d = 0;
    int y = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%2u/%2u/%4d", &m, &d, &y), 3) << text;
    EXPECT_EQ(text.size(), 10u) << text;
    return sys_days(year{y} / month{m} / day{d});
}

TEST(BannerScheduleTest, RowsAreTheNewestFirstListWithTheirTellingPeriods) {
    const auto& rows = *AuthoredSchedule();
    // There are 106 dated rows at indices 0 to 105, followed by the standard banner, which has no
    // dates. The size is asserted first because the lines below index into the list.
    ASSERT_EQ(rows.size(), 107u);
    EXPECT_EQ(rows.front().key, "711");
    EXPECT_EQ(rows[105].key, "101");
    EXPECT_EQ(rows.back().key, "1");

    game::BannerSchedule s;
    // Rows must be set before setupBanners runs, since that call derives LatestBanner, the dates
    // and the version groups from them.
    s.Rows = AuthoredSchedule();
    s.setupBanners();
    EXPECT_EQ(s.LatestBanner, 711.0f);
    EXPECT_EQ(s.bannerDates.size(), 107u);
    const std::pair<const char*, const char*> telling[] = {
        {"711", "09/23/2026 - 10/14/2026"}, {"702", "09/02/2026 - 09/23/2026"}, {"531", "01/01/2025 - 01/22/2025"},
        {"262", "04/19/2022 - 05/30/2022"}, {"133", "03/02/2021 - 03/16/2021"}, {"101", "09/28/2020 - 10/18/2020"},
        {"1", "Always"},
    };
    for (const auto& [key, period] : telling) EXPECT_EQ(s.bannerDates[key], period) << key;
    EXPECT_EQ(s.PeriodText(711), "09/23/2026 - 10/14/2026");
    // An id without a row gets a placeholder text instead of an error.
    EXPECT_EQ(s.PeriodText(999), "???");
}

TEST(BannerScheduleTest, PhasesRunBackToBackFromTheOldest) {
    const auto& rows = *AuthoredSchedule();
    ASSERT_EQ(rows.size(), 107u);
    // The end and key of the phase handled in the previous pass, which is the next older one. An
    // empty key marks the first pass, where there is nothing to measure a gap from.
    sys_days previousEnd{};
    std::string previousKey;
    // Oldest first: walk the dated rows backwards.
    for (int i = 105; i >= 0; --i) {
        const std::string key = rows[static_cast<std::size_t>(i)].key;
        const std::string period = rows[static_cast<std::size_t>(i)].period;
        // Two ten-character dates and a three-character separator make 23, so the second date
        // starts at index 13. These assertions keep the substr calls below in range.
        ASSERT_EQ(period.size(), 23u) << key;
        ASSERT_EQ(period.substr(10, 3), " - ") << key;
        const sys_days start = ParseDay(period.substr(0, 10));
        const sys_days end = ParseDay(period.substr(13));
        // The end day itself is not counted: 09/23/2026 to 10/14/2026 gives 21.
        const auto length = (end - start).count();
        // Four phases fall outside the usual 20 to 22 days. Banner 262, for example, runs from
        // 04/19/2022 to 05/30/2022, which is 41 days. A new phase of unusual length needs its own
        // branch here.
        if (key == "131" || key == "132" || key == "133")
            EXPECT_EQ(length, 14) << key;
        else if (key == "262")
            EXPECT_EQ(length, 41) << key;
        else
            EXPECT_TRUE(length >= 20 && length <= 22) << key << " lasts " << length;
        // A phase starts on the day the older one ends or the day after: 702 ends on 09/23/2026
        // and 711 starts that same day, a gap of 0. The one exception is the phase after 101,
        // which starts two days later.
        if (!previousKey.empty()) {
            const auto gap = (start - previousEnd).count();
            if (previousKey == "101")
                EXPECT_EQ(gap, 2) << key;
            else
                EXPECT_TRUE(gap == 0 || gap == 1) << key << " starts " << gap << " days after " << previousKey;
        }
        previousEnd = end;
        previousKey = key;
    }
}

TEST(BannerScheduleTest, VersionsGroupTheirBannersNewestFirst) {
    game::BannerSchedule s;
    s.Rows = AuthoredSchedule();
    s.setupBanners();
    // Versions 0 to 7. The size is checked before the lookups below, because operator[] on the map
    // would add a missing version and hide its absence.
    ASSERT_EQ(s.bannerDict.size(), 8u);
    EXPECT_EQ(s.bannerDict.rbegin()->first, 7);
    // The version is the id divided by 100 with the remainder dropped, so 711 goes to 7 and the
    // standard banner 1 goes to 0.
    EXPECT_EQ(s.bannerDict[0], std::vector<float>{1});
    EXPECT_EQ(s.bannerDict[7], (std::vector<float>{711, 702, 701}));
    EXPECT_EQ(s.bannerDict[1],
              (std::vector<float>{162, 161, 152, 151, 142, 141, 133, 132, 131, 122, 121, 112, 111, 102, 101}));
    EXPECT_EQ(s.bannerDict[6].front(), 672.0f);
    EXPECT_EQ(s.bannerDict[6].back(), 601.0f);
    // Counts the banners of versions 1 to 7. The expected 106 is the 107 rows less the standard
    // banner, so a row lost in grouping would show.
    std::size_t total = 0;
    for (std::int32_t v = 1; v <= 7; ++v) {
        const auto& list = s.bannerDict[v];
        total += list.size();
        // Strictly falling ids prove the newest-first order and rule out duplicates within a
        // version.
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i - 1], list[i]);
        for (float b : list) EXPECT_EQ(static_cast<int>(b) / 100, v);
    }
    EXPECT_EQ(total, 106u);
}

const std::string kFixtures = std::string(GLIMMER_FIXTURES_DIR) + "/banners";

TEST(BannerScheduleLoader, ReadsAGoodFileAndNamesTheFileOfABadOne) {
    std::string error;
    const auto rows = game::LoadBannerSchedule(kFixtures + "/small/BannerSchedule.json", error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0].key, "711");
    EXPECT_EQ((*rows)[1].period, "09/02/2026 - 09/23/2026");
    EXPECT_EQ((*rows)[2].period, "Always");

    // September has 30 days, so 09/31 has the right pattern but is no real date; the loader has to
    // check the calendar too. Rows are counted from zero, which makes row 1 the second one, and
    // the message gives the file name without its folder.
    EXPECT_FALSE(game::LoadBannerSchedule(kFixtures + "/bad_date/BannerSchedule.json", error));
    EXPECT_EQ(error,
              "BannerSchedule.json: row 1 (Banner 702): field \"Period\" must be two dates "
              "\"MM/DD/YYYY - MM/DD/YYYY\", got \"09/31/2026 - 10/21/2026\"");

    EXPECT_FALSE(game::LoadBannerSchedule(kFixtures + "/no_such_folder/BannerSchedule.json", error));
    EXPECT_NE(error.find("BannerSchedule.json: cannot read"), std::string::npos) << error;
}

// Each case breaks one row of an otherwise good schedule (711, 702, 1).
TEST(BannerScheduleLoader, RejectsBadRowsWithOneClearLine) {
    // The loader insists on a row for 711 and one for 1. With both supplied and valid, the row
    // placed between them is the sole cause of an error.
    const std::string latest = R"({"Banner": "711", "Period": "09/23/2026 - 10/14/2026"})";
    const std::string standard = R"({"Banner": "1", "Period": "Always"})";
    // Puts the row under test between the two good ones, at index 1, which is why the expected
    // messages begin with row 1.
    auto file = [&](const std::string& middle) { return R"({"data": [)" + latest + ", " + middle + ", " + standard + "]}"; };
    const std::string row = "BannerSchedule.json: row 1";
    // The message adds the banner id once that field has been read as text, so the numeric 702 is
    // reported by row alone. Ids fail for different reasons: 811 belongs to no version from 1 to
    // 7, 700 is refused despite its leading 7, and 712 is well formed but newer than 711.
    struct Case {
        std::string json;
        std::string expected;
    } cases[] = {
        {file(R"({"Banner": "702"})"), row + " (Banner 702): field \"Period\" is missing"},
        {file(R"({"Banner": 702, "Period": "09/02/2026 - 09/23/2026"})"), row + ": field \"Banner\" must be a text, got 702"},
        {file(R"({"Banner": "702", "Period": "09/02/2026 - 09/23/2026", "Peroid": "x"})"),
         row + " (Banner 702): field \"Peroid\" is not a schedule field (Banner, Period)"},
        {file(R"({"Banner": "7.0.2", "Period": "09/02/2026 - 09/23/2026"})"),
         row + " (Banner 7.0.2): field \"Banner\" must be a banner id of versions 1 to 7 (\"101\" to \"799\") or \"1\", got \"7.0.2\""},
        {file(R"({"Banner": "811", "Period": "09/02/2026 - 09/23/2026"})"),
         row + " (Banner 811): field \"Banner\" must be a banner id of versions 1 to 7 (\"101\" to \"799\") or \"1\", got \"811\""},
        {file(R"({"Banner": "700", "Period": "09/02/2026 - 09/23/2026"})"),
         row + " (Banner 700): field \"Banner\" must be a banner id of versions 1 to 7 (\"101\" to \"799\") or \"1\", got \"700\""},
        {file(R"({"Banner": "712", "Period": "10/14/2026 - 11/04/2026"})"),
         row + " (Banner 712): field \"Banner\" is newer than the game's newest banner 711"},
        {file(R"({"Banner": "702", "Period": "09/02/2026-09/23/2026"})"),
         row + " (Banner 702): field \"Period\" must be two dates \"MM/DD/YYYY - MM/DD/YYYY\", got \"09/02/2026-09/23/2026\""},
        {file(R"({"Banner": "702", "Period": "Always"})"),
         row + " (Banner 702): field \"Period\" must be two dates \"MM/DD/YYYY - MM/DD/YYYY\", got \"Always\""},
        {file(R"({"Banner": "702", "Period": "09/23/2026 - 09/02/2026"})"),
         row + " (Banner 702): field \"Period\" ends before it starts: \"09/23/2026 - 09/02/2026\""},
        {file(R"({"Banner": "711", "Period": "09/23/2026 - 10/14/2026"})"), row + " (Banner 711): field \"Banner\" repeats banner 711"},
        {file(R"({"Banner": "1", "Period": "09/02/2026 - 09/23/2026"})"),
         row + " (Banner 1): field \"Period\" of the standard banner must be \"Always\", got \"09/02/2026 - 09/23/2026\""},
        {file("[]"), row + ": is not an object"},
        {R"({"data": [)" + standard + "]}", "BannerSchedule.json: field \"data\" has no row for banner 711"},
        {R"({"data": [)" + latest + "]}", "BannerSchedule.json: field \"data\" has no row for banner 1"},
        {R"({"rows": []})", "BannerSchedule.json: field \"data\" must be the list of rows"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case, so a message left by an earlier one cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(game::ParseBannerSchedule(c.json, error)) << c.json;
        EXPECT_EQ(error, c.expected) << c.json;
    }
    std::string error;
    EXPECT_FALSE(game::ParseBannerSchedule("{\"data\": [", error));
    // Searching backwards from position 0 can match at the start alone, so this is a prefix test.
    // The text after the prefix is left open.
    EXPECT_EQ(error.rfind("BannerSchedule.json: not valid JSON", 0), 0u) << error;
}

// A schedule the game cannot read lists no banner at all rather than a
// half-built selector.
TEST(BannerScheduleTest, WithoutASchedulePeriodsAreUnknownAndVersionsEmpty) {
    // Rows stays unset, and setupBanners must cope with that.
    game::BannerSchedule s;
    s.setupBanners();
    // With no rows to take it from, the newest banner falls back to the built-in constant.
    EXPECT_EQ(s.LatestBanner, game::kLatestBanner);
    EXPECT_TRUE(s.bannerDates.empty());
    // The lookup itself adds an empty list when version 7 is missing, so this holds whether the
    // version is absent or present without banners.
    EXPECT_TRUE(s.bannerDict[7].empty());
    EXPECT_EQ(s.PeriodText(711), "???");
}

}  // namespace
