// The simulator's loop is specialised per banner kind for speed; these
// counts were taken from the plain one-pull-at-a-time loop before that, so a
// change to the order of draws or to a rule in either path shows up here.

#include <gtest/gtest.h>

#include "game/wish/OddsSim.h"

namespace {

using namespace game;

struct Case {
    const char* name;
    pulls::BannerKind kind;
    std::int64_t five, featured5, won, lost, radiance, four, featured4;
};

TEST(OddsSimulate, ASeedGivesTheCountsOfTheUnspecialisedLoop) {
    const Case cases[] = {
        {"limited", pulls::BannerKind::Limited, 16159, 11159, 6159, 5000, 539, 134612, 89978},
        {"weapon, course set", pulls::BannerKind::Weapon, 18074, 14442, 0, 0, 0, 134498, 89940},
        {"standard", pulls::BannerKind::Standard, 16152, 0, 0, 0, 0, 134574, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        odds::SimBanner b;
        b.rules = {c.kind, 711.0f};
        for (int i = 0; i < pulls::kPoolCount; ++i) b.pools.count[static_cast<std::size_t>(i)] = 3 + i;
        b.pools[pulls::Pool::RateupWep5] = 2;
        pulls::PullState start;
        if (c.kind == pulls::BannerKind::Weapon) start.selectedWep = 1;
        const auto r = odds::Simulate(b, start, 100000, 10, 2026, 2);
        EXPECT_EQ(r.pulls, 1000000);
        EXPECT_EQ(r.five_star, c.five);
        EXPECT_EQ(r.featured_five_star, c.featured5);
        EXPECT_EQ(r.won_5050, c.won);
        EXPECT_EQ(r.lost_5050, c.lost);
        EXPECT_EQ(r.capturing_radiance, c.radiance);
        EXPECT_EQ(r.four_star, c.four);
        EXPECT_EQ(r.four_star_on_banner, c.featured4);
        EXPECT_EQ(r.three_star, r.pulls - r.five_star - r.four_star);
        std::int64_t histogram = 0;
        for (auto n : r.five_star_pity_histogram) histogram += n;
        EXPECT_EQ(histogram, r.five_star);
    }
}

}  // namespace
