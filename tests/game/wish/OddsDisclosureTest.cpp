// The chances a banner's details disclose: the exact chain's figures against
// an independent sum over the 5-star pity and against seeded simulator runs,
// and the text the player reads, in the shipped table.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/wish/ExactRates.h"
#include "game/wish/OddsSim.h"
#include "game/wish/OddsText.h"
#include "platform/localization/Localization.h"
#include "platform/localization/NumberText.h"

namespace game {
namespace {

using pulls::BannerKind;
// Checks the disclosed chances in three steps: the chain's 5-star rate against a separate sum over
// pity, its 4-star and 5-star rates against simulated pulls, and then the sentences built from
// such figures. The rate tests run over these three kinds and need no localization. The text tests
// install the shipped table globally, build an OddsFacts by hand and search the text that
// OddsDisclosure returns. A change to a rate constant therefore shows up both in the numeric tests
// and in the quoted percentages.
constexpr BannerKind kKinds[] = {BannerKind::Limited, BannerKind::Weapon, BannerKind::Standard};

// 5-stars per pull = 1 / mean pity at a 5-star, from the hazard at each
// pity alone (a renewal sum, no chain over the 4-star state).
double RenewalFiveRate(BannerKind kind) {
    // survive is the chance of reaching pull k without a 5-star, so survive * h is the chance that
    // it comes exactly there and mean is the average wait. At hard pity h is 1, which brings
    // survive to 0 and completes the sum.
    double survive = 1.0, mean = 0.0;
    for (int k = 1; k <= pulls::HardPity(kind); ++k) {
        const float t = k < pulls::SoftPity(kind) ? pulls::kBase5 : (k == pulls::HardPity(kind) ? 1.0f : pulls::kSoft5);
        const double h = pulls::exact::P(t);
        mean += k * survive * h;
        survive *= 1.0 - h;
    }
    // The rate is the inverse of the average wait: about 61.87 pulls on the character banner gives
    // 0.01616 per pull.
    return 1.0 / mean;
}

TEST(ConsolidatedRates, FiveStarRateEqualsTheRenewalSum) {
    for (const BannerKind kind : kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        EXPECT_NEAR(pulls::exact::ConsolidatedRates(kind).five, RenewalFiveRate(kind), 1e-9);
    }
    // The figures the odds tool's README quotes, to their seven decimals.
    EXPECT_NEAR(pulls::exact::ConsolidatedRates(BannerKind::Limited).five, 0.0161624, 1e-7);
    // The quoted figures are rounded to seven decimals, so they can be off by up to 5e-8, which
    // the 1e-7 tolerance covers.
    EXPECT_NEAR(pulls::exact::ConsolidatedRates(BannerKind::Weapon).five, 0.0180597, 1e-7);
    // The two 4-star rates differ because a 4-star chance raised to 1.0 by hard pity lasts for the
    // rest of the same wish. In a ten-pull later pulls profit from it, while a single pull ends
    // the wish at once.
    EXPECT_NEAR(pulls::exact::ConsolidatedRates(BannerKind::Limited).fourTen, 0.1346897, 1e-7);
    EXPECT_NEAR(pulls::exact::ConsolidatedRates(BannerKind::Limited).fourSingle, 0.1343221, 1e-7);
}

// |observed - n p| within 4.5 binomial standard errors.
void ExpectRate(const char* what, std::int64_t observed, std::int64_t n, double p) {
    const double mean = static_cast<double>(n) * p;
    const double se = std::sqrt(static_cast<double>(n) * p * (1.0 - p));
    // The extra 1.0 keeps the band from closing when the expected count is tiny. For 1,500,000
    // pulls at 0.0161624 the mean is about 24,244 and the standard error about 154, so some 696
    // either way is accepted.
    EXPECT_NEAR(static_cast<double>(observed), mean, 4.5 * se + 1.0)
        << what << ": observed " << static_cast<double>(observed) / static_cast<double>(n) << ", disclosed " << p;
}

TEST(ConsolidatedRates, TheSimulatorAgreesWithinItsError) {
    for (const BannerKind kind : kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        odds::SimBanner banner;
        banner.rules = {kind, kLatestBanner};
        // Every pool gets a size first and the two featured 5-star pools are then overridden, so
        // the order matters. The sizes decide which item is drawn, while the rates compared here
        // depend only on rarity.
        for (auto& n : banner.pools.count) n = 7;
        banner.pools[pulls::Pool::RateupChars5] = 1;
        banner.pools[pulls::Pool::RateupWep5] = 2;
        const auto& disclosed = pulls::exact::ConsolidatedRates(kind);
        const auto ten = odds::Simulate(banner, pulls::PullState{}, 150'000, 10, 41, 2);
        ExpectRate("5-star, ten-pulls", ten.five_star, ten.pulls, disclosed.five);
        ExpectRate("4-star, ten-pulls", ten.four_star, ten.pulls, disclosed.fourTen);
        const auto one = odds::Simulate(banner, pulls::PullState{}, 1'500'000, 1, 42, 2);
        ExpectRate("5-star, single pulls", one.five_star, one.pulls, disclosed.five);
        ExpectRate("4-star, single pulls", one.four_star, one.pulls, disclosed.fourSingle);
    }
}

class OddsTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Localization table;
        // The shipped file is loaded instead of a small made-up table, so a changed or missing
        // sentence there fails these tests. The loader's own error is printed if it cannot be
        // read.
        ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
        platform::SetLoc(std::move(table));
    }
    void TearDown() override { platform::SetLoc(platform::Localization{}); }
};

TEST_F(OddsTextTest, TheRulesTheFiguresAndThePlayersStateInEnglish) {
    struct Case {
        const char* what;
        OddsFacts facts;
        std::vector<std::string> shows;
        std::vector<std::string> hides;
    };
    // kind is left at its default, which is the character banner. Only the last 5-star result
    // varies, as that decides between the 50/50 and the guarantee.
    auto limited = [](pulls::Last5 last) {
        OddsFacts f;
        f.state.pity5 = 43;
        f.state.pity4 = 8;
        f.state.last5star = last;
        return f;
    };
    // A course of 0 means none is set, and the weapon's name is then left blank to match. Points
    // and the last result are separate inputs because either can make the next 5-star certain.
    auto weapon = [](std::int32_t course, std::int32_t points, pulls::Last5 last) {
        OddsFacts f;
        f.kind = BannerKind::Weapon;
        f.state.selectedWep = course;
        f.state.fatePoints = points;
        f.state.last5starWep = last;
        f.courseWeapon = course ? "Tidecaller Bow" : "";
        return f;
    };
    OddsFacts standard;
    standard.kind = BannerKind::Standard;
    standard.state.pity5 = 7;

    // Each case also lists phrases that must not appear, mostly the sentence for the opposite
    // state. With a course point earned the last 5-star was lost as well, yet only the course
    // weapon may be promised and not just any featured weapon.
    const Case cases[] = {
        {"character banner, 50/50 open",
         limited(pulls::Last5::Win),
         {"Base chance per pull: 5★ 0.6% · 4★ 5.1%", "from pull 75 since the last 5★ the chance is 32.4%; pull 90",
          "from pull 8 since the last 4★ the chance is 51.1%; pull 10", "Overall 5★ chance, pity included: 1.616% (1 in 61.87)",
          "13.43% (in ten-pulls 13.47%)", "Capturing Radiance 10% of the time", "68.97% of 5★",
          "66.67% of 4★", "Your pity now: 5★ 43 · 4★ 8", "Your next 5★ is a 50/50."},
         {"guaranteed", "Weapon Course"}},
        {"character banner after a loss",
         limited(pulls::Last5::Lost),
         {"Your next 5★ is guaranteed to be the featured character."},
         {"is a 50/50."}},
        {"weapon banner without a course",
         weapon(0, 0, pulls::Last5::Unset),
         {"from pull 65", "pull 80 is always a 5★", "1.806% (1 in 55.37)", "13.41% (in ten-pulls 13.45%)",
          "featured weapons 66.67% of the time", "75% of 5★", "once the fate points reach 1", "60% of 5★",
          "No Weapon Course is set.", "Your next 5★ is a featured weapon 66.67% of the time."},
         {"Capturing Radiance", "guaranteed"}},
        {"weapon banner, course on its way",
         weapon(2, 0, pulls::Last5::Unset),
         {"Course: Tidecaller Bow · fate points 0/1", "a featured weapon 66.67% of the time"},
         {"guaranteed"}},
        {"weapon banner, course point earned",
         weapon(2, 1, pulls::Last5::Lost),
         {"Course: Tidecaller Bow · fate points 1/1", "Your next 5★ is guaranteed to be Tidecaller Bow."},
         {"a featured weapon."}},
        {"weapon banner after a standard weapon",
         weapon(0, 0, pulls::Last5::Lost),
         {"Your next 5★ is guaranteed to be a featured weapon."},
         {"of the time."}},
        {"standard banner",
         standard,
         {"1.616%", "half and half", "Your pity now: 5★ 7 · 4★ 0"},
         {"Your next", "Capturing Radiance", "Half of all 4★"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = OddsDisclosure(c.facts);
        // Fragments are searched for instead of comparing the whole text, so other wording can
        // change freely. The full text is printed on failure.
        for (const auto& s : c.shows) EXPECT_NE(text.find(s), std::string::npos) << "missing: " << s << "\n" << text;
        for (const auto& s : c.hides) EXPECT_EQ(text.find(s), std::string::npos) << "unexpected: " << s << "\n" << text;
    }
}

TEST_F(OddsTextTest, NumbersFollowTheLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> shows;
    };
    // German needs a decimal comma and a no-break space before the percent sign, Turkish puts the
    // sign in front, and Japanese formats these numbers like English.
    const Case cases[] = {
        {"German", {"1,616\u00a0%", "61,87", "32,4\u00a0%"}},
        {"Turkish", {"%1,616", "61,87"}},
        {"Japanese", {"1.616%", "61.87"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(platform::Loc().SetLanguage(c.language));
        // Default facts describe the character banner, so each language must show the same 1.616
        // and 61.87 and only the number format differs.
        const std::string text = OddsDisclosure(OddsFacts{});
        for (const auto& s : c.shows) EXPECT_NE(text.find(s), std::string::npos) << "missing: " << s << "\n" << text;
    }
    // Trailing zeros go, and a whole number keeps no mark.
    EXPECT_EQ(platform::DecimalText(2.0, 2), "2");
    EXPECT_EQ(platform::DecimalText(61.8700, 4), "61.87");
    // Zeros may be dropped only after a decimal mark. Trimming them from plain "10" would leave
    // "1".
    EXPECT_EQ(platform::DecimalText(10.0, 0), "10");
}

}  // namespace
}  // namespace game
