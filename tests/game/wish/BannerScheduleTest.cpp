// The built-in banner schedule: its rows, the back-to-back dating of the
// phases, and the version grouping the selector shows.

#include "game/wish/BannerSchedule.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace std::chrono;

sys_days ParseDay(const std::string& text) {
    unsigned m = 0, d = 0;
    int y = 0;
    EXPECT_EQ(std::sscanf(text.c_str(), "%2u/%2u/%4d", &m, &d, &y), 3) << text;
    EXPECT_EQ(text.size(), 10u) << text;
    return sys_days(year{y} / month{m} / day{d});
}

TEST(BannerScheduleTest, RowsAreTheNewestFirstListWithTheirTellingPeriods) {
    const auto& rows = game::BuiltInSchedule();
    ASSERT_EQ(rows.size(), 107u);
    EXPECT_STREQ(rows.front().key, "711");
    EXPECT_STREQ(rows[105].key, "101");
    EXPECT_STREQ(rows.back().key, "1");

    game::BannerSchedule s;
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
    EXPECT_EQ(s.PeriodText(999), "???");
}

TEST(BannerScheduleTest, PhasesRunBackToBackFromTheOldest) {
    const auto& rows = game::BuiltInSchedule();
    sys_days previousEnd{};
    std::string previousKey;
    // Oldest first: walk the dated rows backwards.
    for (int i = 105; i >= 0; --i) {
        const std::string key = rows[static_cast<std::size_t>(i)].key;
        const std::string period = rows[static_cast<std::size_t>(i)].period;
        ASSERT_EQ(period.size(), 23u) << key;
        ASSERT_EQ(period.substr(10, 3), " - ") << key;
        const sys_days start = ParseDay(period.substr(0, 10));
        const sys_days end = ParseDay(period.substr(13));
        const auto length = (end - start).count();
        if (key == "131" || key == "132" || key == "133")
            EXPECT_EQ(length, 14) << key;
        else if (key == "262")
            EXPECT_EQ(length, 41) << key;
        else
            EXPECT_TRUE(length >= 20 && length <= 22) << key << " lasts " << length;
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
    s.setupBanners();
    ASSERT_EQ(s.bannerDict.size(), 8u);
    EXPECT_EQ(s.bannerDict.rbegin()->first, 7);
    EXPECT_EQ(s.bannerDict[0], std::vector<float>{1});
    EXPECT_EQ(s.bannerDict[7], (std::vector<float>{711, 702, 701}));
    EXPECT_EQ(s.bannerDict[1],
              (std::vector<float>{162, 161, 152, 151, 142, 141, 133, 132, 131, 122, 121, 112, 111, 102, 101}));
    EXPECT_EQ(s.bannerDict[6].front(), 672.0f);
    EXPECT_EQ(s.bannerDict[6].back(), 601.0f);
    std::size_t total = 0;
    for (std::int32_t v = 1; v <= 7; ++v) {
        const auto& list = s.bannerDict[v];
        total += list.size();
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i - 1], list[i]);
        for (float b : list) EXPECT_EQ(static_cast<int>(b) / 100, v);
    }
    EXPECT_EQ(total, 106u);
}

}  // namespace
