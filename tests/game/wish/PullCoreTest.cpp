// The draw rules, driven by scripted draws: every value a rule sees is listed
// by the test, and a rule that draws more or fewer values than the script
// holds fails (the script throws when it runs dry; leftovers are checked).

#include <gtest/gtest.h>

#include <array>

#include "engine/core/Random.h"
#include "game/wish/PullCore.h"

namespace game::pulls {
namespace {

// Runs single pulls against hand-written random values and checks the returned item and the
// changed PullState. A test fills in a Fixture, queues unit draws and pool indices, then calls
// Pull, which reads one unit for the rarity, further units for the coins and droughts, and an
// index where the item is picked at random from its pool. State and the per-wish chances stay in
// the Fixture between calls, so consecutive pulls act as one wish until the chances are replaced.
// The last two tests check the pool rules: which sizes a banner kind accepts and which pools it
// can reach.
struct ScriptRng {
    engine::ScriptedSource src;
    float Unit() { return src.Unit(); }
    int Below(int n) { return src.Below(n); }
};

// Two sizes differ from the general 5: one featured 5-star character, and exactly two featured
// 5-star weapons, because PoolsReady refuses the weapon banner with any other count, such as the 3
// tried in the readiness test.
PoolSizes FullPools() {
    PoolSizes p;
    for (auto& n : p.count) n = 5;
    p[Pool::RateupChars5] = 1;
    p[Pool::RateupWep5] = 2;
    return p;
}

// Holds everything one pull needs. Copying a Fixture copies the state, the wish's chances and the
// script together, which lets a test branch from one point into two different continuations.
struct Fixture {
    PullState s;
    WishChances w;
    BannerRules b;
    PoolSizes pools = FullPools();
    ScriptRng rng;

    // The second value selects the rule set. With 711 a lost coin can be rescued and one fate
    // point brings the course weapon; the rows that pass 500 get no rescue draw and need two
    // points.
    explicit Fixture(BannerKind kind, float latest = 711.0f) { b = {kind, latest}; }
    // Units and indices wait in separate queues, so a test may push them in either order relative
    // to each other. Within one queue the order of pushing is the order in which the rules read.
    Fixture& Units(std::initializer_list<float> us) {
        for (float u : us) rng.src.PushUnit(u);
        return *this;
    }
    Fixture& Indices(std::initializer_list<int> is) {
        for (int i : is) rng.src.PushIndex(i);
        return *this;
    }
    PullResult Pull() { return pulls::Pull(s, w, b, pools, rng); }
    // Catches a rule that draws too little. Without it an unread value would go unnoticed, since a
    // pull that stops early can still return the expected item.
    void ExpectScriptUsed() const {
        EXPECT_EQ(rng.src.UnitsLeft(), 0u);
        EXPECT_EQ(rng.src.IndicesLeft(), 0u);
    }
};

// The stored pity counts the pulls before this one, and the pull adds itself first: a stored 89 is
// judged as 90. A draw equal to the chance still succeeds, so at pity 75 a value of 0.324 gives a
// 5-star and 0.3241 does not.
TEST(PullRarity, SoftAndHardPityOnBothBannerKinds) {
    struct Case {
        BannerKind kind;
        int storedPity5;
        float u;
        int rarity;
    } cases[] = {
        {BannerKind::Limited, 89, 1.0f, 5},     // counted as 90: certain, even a draw of exactly 1.0
        {BannerKind::Limited, 74, 0.324f, 5},   // counted as 75: soft pity
        {BannerKind::Limited, 74, 0.3241f, 3},
        {BannerKind::Limited, 73, 0.006f, 5},   // counted as 74: still the base chance
        {BannerKind::Limited, 73, 0.06f, 3},
        {BannerKind::Standard, 89, 1.0f, 5},
        {BannerKind::Standard, 74, 0.3f, 5},
        {BannerKind::Weapon, 79, 1.0f, 5},      // 80 on the weapon banner
        {BannerKind::Weapon, 64, 0.3f, 5},      // 65
        {BannerKind::Weapon, 63, 0.3f, 3},      // 64: 0.006, and 4-star pity too low for a 4-star
        {BannerKind::Limited, 80, 0.3241f, 3},  // soft pity with 4-star pity below 8: no 4-star possible
    };
    for (const auto& c : cases) {
        Fixture f(c.kind);
        f.s.pity5 = c.storedPity5;
        // Counted as 3, which is below the 8 where the raised 4-star chance begins. A draw that
        // misses the 5-star here therefore ends as a 3-star.
        f.s.pity4 = 2;
        f.Units({c.u});
        // The kinds read different numbers of values after the rarity: a won limited coin needs
        // one, the standard and weapon banners need two. Three are queued to cover them, and this
        // test leaves the surplus unchecked.
        if (c.rarity == 5) f.Units({0.1f, 0.1f, 0.1f}).Indices({0});  // coin and any follow-up draws
        if (c.rarity == 3) f.Indices({0});
        const PullResult r = f.Pull();
        EXPECT_EQ(r.rarity, c.rarity) << static_cast<int>(c.kind) << " pity " << c.storedPity5 << " u " << c.u;
        EXPECT_EQ(f.s.pity5, c.rarity == 5 ? 0 : c.storedPity5 + 1);
        if (c.rarity == 5) {
            // The result has to carry the pity at which the 5-star came, because the counter in
            // the state is already back at 0 when the pull returns.
            EXPECT_EQ(r.pity5At, c.storedPity5 + 1);
        }
    }
}

TEST(PullRarity, FourStarPityCarriesPastTenWithinAWishButNotAcross) {
    Fixture f(BannerKind::Limited);
    f.s.pity5 = 89;
    f.s.pity4 = 9;
    f.s.last5star = Last5::Lost;  // guaranteed: the coin is drawn, no rescue draw
    f.Units({0.5f, 0.9f}).Indices({0});
    EXPECT_EQ(f.Pull().rarity, 5);  // pity 90 beats the 4-star at pity 10
    EXPECT_EQ(f.s.pity4, 10);       // a 5-star leaves the 4-star pity alone

    // Same wish: pity 11 keeps the certain 4-star chance set at 10.
    Fixture same = f;
    // The copy also takes the chances from the first pull, where pity 10 raised the 4-star chance
    // to 1.0. At pity 11 even 0.99 is then a 4-star, and 0.1 wins its on-banner coin.
    same.Units({0.99f, 0.1f}).Indices({0});
    EXPECT_EQ(same.Pull().rarity, 4);
    EXPECT_EQ(same.s.pity4, 0);
    same.ExpectScriptUsed();

    // Next wish: the chance is back to 0.511.
    Fixture next = f;
    // Fresh chances are what starts a new wish. The certain chance is set on reaching 10, not for
    // higher counts, so at pity 11 it is 0.511 and a draw of 0.6 misses.
    next.w = WishChances{};
    next.Units({0.6f}).Indices({0});
    EXPECT_EQ(next.Pull().rarity, 3);
    EXPECT_EQ(next.s.pity4, 11);
    next.w = WishChances{};
    // Pity is now 12 and the chance still 0.511. The draw equals it exactly, which counts as a
    // hit.
    next.Units({0.511f, 0.1f}).Indices({0});
    EXPECT_EQ(next.Pull().rarity, 4);
    next.ExpectScriptUsed();
}

// A 4-star resets the pity but not the chance held for the wish. That chance applies again once
// the pity is back at 8: pull 1 resets to 0, pulls 2 to 8 bring it to 7, and pull 9 reaches 8.
TEST(PullRarity, AfterAPityTenFourStarTheRestOfTheWishIsCertainFromEight) {
    Fixture f(BannerKind::Limited);
    f.s.pity4 = 9;
    f.Units({0.9f, 0.1f}).Indices({0});  // pull 1: pity4 10, certain 4-star
    EXPECT_EQ(f.Pull().rarity, 4);
    for (int i = 0; i < 7; ++i) {  // pulls 2..8: pity4 1..7, plain 3-stars
        f.Units({0.9f}).Indices({0});
        EXPECT_EQ(f.Pull().rarity, 3);
    }
    f.Units({0.999f, 0.1f}).Indices({0});  // pull 9: pity4 8 with the chance still 1.0
    EXPECT_EQ(f.Pull().rarity, 4);
    f.ExpectScriptUsed();

    Fixture fresh(BannerKind::Limited);  // without the earlier pity-10 pull, 8 is 0.511
    fresh.s.pity4 = 7;
    fresh.Units({0.999f}).Indices({0});
    EXPECT_EQ(fresh.Pull().rarity, 3);
}

// A coin below 0.5 wins: 0.49 does and 0.5 does not. After a lost 5-star the coin is still drawn
// but has no effect, and the result counts as neither won nor lost. A rescue happens at 0.1 and
// fails at 0.11.
TEST(PullFiveStar, FiftyFiftyGuaranteeAndCapturingRadiance) {
    struct Case {
        const char* what;
        Last5 last;
        float latest;
        std::vector<float> draws;  // after u = 0 (a 5-star)
        Pool pool;
        bool won5050, lost5050, rescue;
        Last5 after;
    } cases[] = {
        {"coin won", Last5::Unset, 711, {0.49f}, Pool::RateupChars5, true, false, false, Last5::Win},
        {"coin lost, rescue fails", Last5::Win, 711, {0.5f, 0.11f}, Pool::StandardChars5, false, true, false, Last5::Lost},
        {"coin lost, rescued", Last5::Unset, 711, {0.9f, 0.1f}, Pool::RateupChars5, true, false, true, Last5::Win},
        {"guaranteed: no rescue draw", Last5::Lost, 711, {0.9f}, Pool::RateupChars5, false, false, false, Last5::Win},
        {"old banner: no rescue", Last5::Unset, 500, {0.9f}, Pool::StandardChars5, false, true, false, Last5::Lost},
    };
    for (const auto& c : cases) {
        Fixture f(BannerKind::Limited, c.latest);
        f.s.last5star = c.last;
        f.Units({0.0f});
        for (float d : c.draws) f.Units({d});
        f.Indices({0});
        const PullResult r = f.Pull();
        EXPECT_EQ(r.pool, c.pool) << c.what;
        EXPECT_EQ(r.won5050, c.won5050) << c.what;
        // A rescued 5-star counts as a won 50/50 although its coin was lost, so the lost counter
        // stays at 0 and the next 5-star is not guaranteed.
        EXPECT_EQ(f.s.won5050s, c.won5050 ? 1 : 0) << c.what;
        EXPECT_EQ(f.s.lost5050s, c.lost5050 ? 1 : 0) << c.what;
        EXPECT_EQ(r.capturingRadiance, c.rescue) << c.what;
        EXPECT_EQ(f.s.last5star, c.after) << c.what;
        EXPECT_EQ(f.s.limitedTotal5stars, 1) << c.what;
        // This total grows by the pity at which the 5-star came, not by one per 5-star. It is 1
        // here because the stored pity starts at 0; a 5-star at pity 90 would add 90.
        EXPECT_EQ(f.s.limitedPlayerTotalPullWon, 1) << c.what;
        f.ExpectScriptUsed();
    }
    // The rescue never runs on the other banner kinds.
    Fixture std5(BannerKind::Standard);
    // The values are the rarity, the coin and the choice between character and weapon. A rescue
    // attempt would need a fourth value, and the script would run dry.
    std5.Units({0.0f, 0.9f, 0.9f}).Indices({0});
    EXPECT_FALSE(std5.Pull().capturingRadiance);
    std5.ExpectScriptUsed();
}

// Enough points or a low w bring the course weapon whatever the coin says. Otherwise a won coin,
// or an earlier loss, gives the other featured weapon, and a lost coin a standard one; both add a
// point. Without a course, a low w or a won coin gives a random featured weapon and no points
// change.
TEST(PullFiveStar, WeaponCourseAndFatePoints) {
    struct Case {
        const char* what;
        // The course is counted from 1 and pool indices from 0, so course 2 means index 1. The
        // weapon is then fixed by the course, which is why those rows queue no index.
        int course, points;
        Last5 last;
        float latest;
        std::vector<float> draws;  // c, w
        std::vector<int> indices;
        Pool pool;
        int index;
        int pointsAfter;
        Last5 after;
    } cases[] = {
        {"one point suffices", 2, 1, Last5::Unset, 711, {0.9f, 0.9f}, {}, Pool::RateupWep5, 1, 0, Last5::Win},
        {"w below a third", 2, 0, Last5::Unset, 711, {0.9f, 0.33f}, {}, Pool::RateupWep5, 1, 0, Last5::Win},
        {"coin gives the other", 2, 0, Last5::Unset, 711, {0.3f, 0.5f}, {}, Pool::RateupWep5, 0, 1, Last5::Win},
        {"course 1, other is 2", 1, 0, Last5::Unset, 711, {0.3f, 0.5f}, {}, Pool::RateupWep5, 1, 1, Last5::Win},
        {"lost coin: standard", 2, 0, Last5::Win, 711, {0.7f, 0.5f}, {3}, Pool::StandardWep5, 3, 1, Last5::Lost},
        {"after a loss: featured", 2, 0, Last5::Lost, 711, {0.7f, 0.5f}, {}, Pool::RateupWep5, 0, 1, Last5::Win},
        {"old banner needs two", 2, 1, Last5::Unset, 500, {0.7f, 0.5f}, {2}, Pool::StandardWep5, 2, 2, Last5::Lost},
        {"old banner, two points", 2, 2, Last5::Unset, 500, {0.7f, 0.5f}, {}, Pool::RateupWep5, 1, 0, Last5::Win},
        {"no course: random featured", 0, 0, Last5::Unset, 711, {0.9f, 0.1f}, {1}, Pool::RateupWep5, 1, 0, Last5::Win},
        {"no course, lost: no points", 0, 0, Last5::Unset, 711, {0.9f, 0.9f}, {4}, Pool::StandardWep5, 4, 0, Last5::Lost},
        {"no course, coin", 0, 0, Last5::Unset, 711, {0.1f, 0.9f}, {0}, Pool::RateupWep5, 0, 0, Last5::Win},
    };
    for (const auto& c : cases) {
        Fixture f(BannerKind::Weapon, c.latest);
        f.s.selectedWep = c.course;
        f.s.fatePoints = c.points;
        f.s.last5starWep = c.last;
        f.Units({0.0f});
        for (float d : c.draws) f.Units({d});
        for (int i : c.indices) f.Indices({i});
        const PullResult r = f.Pull();
        EXPECT_EQ(r.pool, c.pool) << c.what;
        EXPECT_EQ(r.index, c.index) << c.what;
        EXPECT_EQ(f.s.fatePoints, c.pointsAfter) << c.what;
        EXPECT_EQ(f.s.last5starWep, c.after) << c.what;
        // The flag is also set when the points were 0 before the pull, as in the row where w alone
        // brings the course weapon. Without a course it stays false.
        EXPECT_EQ(r.fatePointsReset, c.course > 0 && c.pointsAfter == 0) << c.what;
        EXPECT_EQ(f.s.limitedTotal5stars, 0) << c.what;  // counted on the character banner only
        f.ExpectScriptUsed();
    }
}

// A stored 269 counts as 270 and forces the type. The weapon side is tested before s is drawn, the
// character side after it: with 269 and 0 the value 0.9 is read and then overruled.
TEST(PullFiveStar, StandardBannerBalancesCharactersAndWeapons) {
    struct Case {
        int sinceChar, sinceWep;
        std::vector<float> draws;  // c, then s unless forced
        Pool pool;
    } cases[] = {
        {0, 0, {0.9f, 0.49f}, Pool::StandardChars5},
        {0, 0, {0.1f, 0.5f}, Pool::StandardWep5},   // the coin plays no part
        {269, 0, {0.1f, 0.9f}, Pool::StandardChars5},
        {268, 0, {0.1f, 0.9f}, Pool::StandardWep5},
        {269, 269, {0.1f}, Pool::StandardWep5},     // a weapon streak is broken first, without a draw
    };
    for (const auto& c : cases) {
        Fixture f(BannerKind::Standard);
        f.s.standardPullsSince5StarChar = c.sinceChar;
        f.s.standardPullsSince5StarWep = c.sinceWep;
        f.Units({0.0f});
        for (float d : c.draws) f.Units({d});
        f.Indices({0});
        EXPECT_EQ(f.Pull().pool, c.pool) << c.sinceChar << "/" << c.sinceWep;
        // The type that came resets its own counter and the other one grows by one, so a long run
        // of one type moves the other towards its forced turn.
        if (c.pool == Pool::StandardChars5) {
            EXPECT_EQ(f.s.standardPullsSince5StarChar, 0);
            EXPECT_EQ(f.s.standardPullsSince5StarWep, c.sinceWep + 1);
        } else {
            EXPECT_EQ(f.s.standardPullsSince5StarWep, 0);
            EXPECT_EQ(f.s.standardPullsSince5StarChar, c.sinceChar + 1);
        }
        f.ExpectScriptUsed();
    }
}

// An off-banner 4-star makes the next one on-banner, whatever d says; the standard banner ignores
// that guarantee. Off-banner, e below 0.5 gives a character. A stored drought of 29 counts as 30
// and overrules e, which is drawn all the same.
TEST(PullFourStar, OnAndOffBannerRules) {
    struct Case {
        const char* what;
        BannerKind kind;
        Last4 last;
        int sinceChar, sinceWep;
        std::vector<float> draws;  // d, then e when off-banner
        Pool pool;
    } cases[] = {
        {"coin on-banner", BannerKind::Limited, Last4::Unset, 0, 0, {0.49f}, Pool::RateupChars4},
        {"guaranteed on-banner", BannerKind::Limited, Last4::OffBanner, 0, 0, {0.9f}, Pool::RateupChars4},
        {"weapon banner on-banner", BannerKind::Weapon, Last4::Unset, 0, 0, {0.1f}, Pool::RateupWep4},
        {"off: character", BannerKind::Limited, Last4::OnBanner, 0, 0, {0.5f, 0.49f}, Pool::StandardChars4},
        {"off: weapon", BannerKind::Limited, Last4::OnBanner, 0, 0, {0.5f, 0.5f}, Pool::StandardWep4},
        {"char drought forces a character", BannerKind::Limited, Last4::Unset, 29, 28, {0.5f, 0.9f}, Pool::StandardChars4},
        {"weapon drought wins over it", BannerKind::Weapon, Last4::Unset, 29, 29, {0.9f, 0.1f}, Pool::StandardWep4},
        {"standard is always off-banner", BannerKind::Standard, Last4::OffBanner, 0, 0, {0.1f, 0.1f}, Pool::StandardChars4},
    };
    for (const auto& c : cases) {
        Fixture f(c.kind);
        f.s.last4star = c.last;
        f.s.pullsSince4StarChar = c.sinceChar;
        f.s.pullsSince4StarWep = c.sinceWep;
        f.s.pity4 = 9;  // the pull is a certain 4-star
        f.Units({0.5f});
        for (float d : c.draws) f.Units({d});
        // A nonzero index shows that the drawn value reaches the result. It fits, because the
        // 4-star pools hold five items.
        f.Indices({2});
        const PullResult r = f.Pull();
        EXPECT_EQ(r.rarity, 4) << c.what;
        EXPECT_EQ(r.pool, c.pool) << c.what;
        EXPECT_EQ(r.index, 2) << c.what;
        const bool on = c.pool == Pool::RateupChars4 || c.pool == Pool::RateupWep4;
        EXPECT_EQ(f.s.last4star, on ? Last4::OnBanner : Last4::OffBanner) << c.what;
        f.ExpectScriptUsed();
    }
}

// A 5-star resets its own pity and leaves the 4-star pity and both 4-star droughts growing. A
// 4-star resets its pity and the drought of its own type, with an on-banner item counting like an
// off-banner one.
TEST(PullCounters, BookkeepingByOutcome) {
    struct Case {
        const char* what;
        std::vector<float> draws;
        int pity5, pity4, sinceChar, sinceWep;
    } cases[] = {
        // start: pity5 10, pity4 9, since 5/6; the pull itself adds one to both pities
        {"5-star", {0.0f, 0.1f}, 0, 10, 6, 7},
        {"4-star character", {0.5f, 0.1f}, 11, 0, 0, 7},
        {"4-star weapon", {0.5f, 0.9f, 0.9f}, 11, 0, 6, 0},
    };
    for (const auto& c : cases) {
        Fixture f(BannerKind::Limited);
        f.s.pity5 = 10;
        f.s.pity4 = 9;
        f.s.pullsSince4StarChar = 5;
        f.s.pullsSince4StarWep = 6;
        for (float d : c.draws) f.Units({d});
        f.Indices({0});
        f.Pull();
        EXPECT_EQ(f.s.pity5, c.pity5) << c.what;
        EXPECT_EQ(f.s.pity4, c.pity4) << c.what;
        EXPECT_EQ(f.s.pullsSince4StarChar, c.sinceChar) << c.what;
        EXPECT_EQ(f.s.pullsSince4StarWep, c.sinceWep) << c.what;
        f.ExpectScriptUsed();
    }
    Fixture three(BannerKind::Limited);
    // A 3-star takes one unit and one index, and raises both pities and both droughts by one.
    three.Units({0.9f}).Indices({0});
    EXPECT_EQ(three.Pull().pool, Pool::StandardWep3);
    EXPECT_EQ(three.s.pity5, 1);
    EXPECT_EQ(three.s.pity4, 1);
    EXPECT_EQ(three.s.pullsSince4StarChar, 1);
    EXPECT_EQ(three.s.pullsSince4StarWep, 1);
}

// The sizes are changed step by step and not restored, so each check builds on the earlier ones. A
// limited banner accepts three featured weapons, and a standard banner accepts having no featured
// character, since neither draws from that pool.
TEST(PullPools, ReadinessPerBannerKind) {
    PoolSizes p = FullPools();
    EXPECT_TRUE(PoolsReady({BannerKind::Weapon, 711}, p));
    p[Pool::RateupWep5] = 3;
    EXPECT_FALSE(PoolsReady({BannerKind::Weapon, 711}, p));
    EXPECT_TRUE(PoolsReady({BannerKind::Limited, 711}, p));
    p[Pool::RateupChars5] = 0;
    EXPECT_FALSE(PoolsReady({BannerKind::Limited, 711}, p));
    EXPECT_TRUE(PoolsReady({BannerKind::Standard, 711}, p));
    p[Pool::StandardWep3] = 0;
    EXPECT_FALSE(PoolsReady({BannerKind::Standard, 711}, p));
}

// The rates list shows only what CanDraw allows, so it must match the rules
// both ways: a long seeded run per banner kind draws from exactly those pools
// (guarantees and the course included, so every branch is reached).
TEST(PullPools, CanDrawMatchesThePoolsTheRulesUse) {
    for (const BannerKind kind : {BannerKind::Limited, BannerKind::Weapon, BannerKind::Standard}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::array<bool, kPoolCount> seen{};
        engine::FastRng rng(7);
        const BannerRules b{kind, 711.0f};
        const PoolSizes pools = FullPools();
        for (int course = 0; course <= 1; ++course) {
            // The state lasts for the whole run of one course, so pity, guarantees and droughts
            // build up from wish to wish. Starting it afresh for each wish would leave the long
            // droughts and hard pity out of reach.
            PullState s;
            s.selectedWep = course;
            for (int wish = 0; wish < 20000; ++wish) {
                // Renewed for every ten pulls, as the chances belong to one wish. With two courses
                // this makes 400,000 pulls per banner kind.
                WishChances w;
                for (int i = 0; i < 10; ++i) seen[static_cast<std::size_t>(Pull(s, w, b, pools, rng).pool)] = true;
            }
        }
        for (int pool = 0; pool < kPoolCount; ++pool)
            EXPECT_EQ(seen[static_cast<std::size_t>(pool)], CanDraw(kind, static_cast<Pool>(pool))) << "pool " << pool;
    }
}

}  // namespace
}  // namespace game::pulls
