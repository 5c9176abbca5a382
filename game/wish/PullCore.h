#pragma once
// The draw rules of a wish, free of UI and storage: one pull at a time over a
// plain state struct and the sizes of the nine pools. OnWish and the odds
// simulator both run exactly this code, so what the simulator reports is what
// the game does.
//
// The random source is a template parameter so the simulator's hot loop
// inlines engine::FastRng; the game passes its Random facade and tests pass a
// scripted source. A source needs `float Unit()` ([0, 1], both ends) and
// `Below(n)` (integer in [0, n)).
//
// The order of draws inside a pull is part of the rules (scripted tests and
// seeded replays depend on it): rarity u; for a 5-star the coin c, then the
// rescue draw r (character banner, lost coin) or the weapon draw w (weapon
// banner), then s (standard banner, unless forced), then the item index; for
// a 4-star d, then e when it is off-banner, then the item index; for a 3-star
// the item index.

#include <array>
#include <cstdint>

#include "game/wish/BannerIds.h"

#define GLIMMER_PULL_INLINE [[gnu::always_inline]] inline

namespace game::pulls {

enum class BannerKind : std::uint8_t { Limited, Weapon, Standard };

// The nine pools a pull can draw from.
enum class Pool : std::uint8_t {
    StandardWep3,
    StandardChars4,
    StandardWep4,
    RateupChars4,
    RateupWep4,
    StandardChars5,
    StandardWep5,
    RateupChars5,
    RateupWep5,
};
inline constexpr int kPoolCount = 9;

// Stored as "win"/"lost" ("last5star", "last5starWep") and "onbanner"/"offbanner"
// ("last4star"); Unset is the absent key.
enum class Last5 : std::uint8_t { Unset, Win, Lost };
enum class Last4 : std::uint8_t { Unset, OnBanner, OffBanner };

// Thresholds and running chances. Kept as single-precision values: the
// comparisons below are made in float, and the edges (a draw of exactly 1.0
// at hard pity) depend on it.
inline constexpr float kBase5 = 0.006f;
inline constexpr float kSoft5 = 0.324f;
inline constexpr float kBase4 = 0.051f;
inline constexpr float kSoft4 = 0.511f;
inline constexpr int kSoftPity4 = 8;
inline constexpr int kHardPity4 = 10;
inline constexpr int kForcedStandardSwitch = 268;  // standard 5-stars in a row of one kind before the other is forced
inline constexpr int kForced4StarSwitch = 28;      // pulls without a 4-star weapon/character before the rule steps in
inline constexpr float kRescueBanner = 501.0f;     // first banner with capturing radiance and one-point courses
inline constexpr float kRescueChance = 0.1f;       // capturing radiance: a lost coin turned into a win
inline constexpr float kWeaponDirect = 0.3333333f; // weapon banner: a featured weapon before the coin

inline constexpr int SoftPity(BannerKind k) { return k == BannerKind::Weapon ? 65 : 75; }
inline constexpr int HardPity(BannerKind k) { return k == BannerKind::Weapon ? 80 : 90; }
// Fate points that lead the next 5-star to the course weapon.
inline constexpr int CoursePointsNeeded(float latestBanner) { return latestBanner >= kRescueBanner ? 1 : 2; }

// Every counter the rules read or write, for the banner type being pulled.
struct PullState {
    std::int32_t pity5 = 0;                 // B + "Pity5"
    std::int32_t pity4 = 0;                 // B + "Pity4"
    std::int32_t pullsSince4StarChar = 0;   // B + "pullsSince4StarChar"
    std::int32_t pullsSince4StarWep = 0;    // B + "pullsSince4StarWep"
    Last5 last5star = Last5::Unset;         // character banners
    Last5 last5starWep = Last5::Unset;      // weapon banner
    Last4 last4star = Last4::Unset;         // shared by all three types
    std::int32_t standardPullsSince5StarChar = 0;
    std::int32_t standardPullsSince5StarWep = 0;
    std::int32_t selectedWep = 0;           // course: 0 none, 1 or 2
    std::int32_t fatePoints = 0;            // "selectedWepEpitomy"
    // Character-banner statistics.
    std::int32_t limitedTotal5stars = 0;
    std::int32_t limitedPlayerTotalPullWon = 0;
    std::int32_t won5050s = 0;
    std::int32_t lost5050s = 0;

    bool operator==(const PullState&) const = default;
};

struct PoolSizes {
    std::array<std::int32_t, kPoolCount> count{};
    std::int32_t& operator[](Pool p) { return count[static_cast<std::size_t>(p)]; }
    std::int32_t operator[](Pool p) const { return count[static_cast<std::size_t>(p)]; }
};

struct BannerRules {
    BannerKind kind = BannerKind::Limited;
    float latestBanner = kLatestBanner;
};

// Lives for one wish: once a hard-pity pull has happened, the chance stays at
// 1.0 for the rest of the wish (and likewise for the 4-star chance).
struct WishChances {
    float f = kSoft5;
    float g = kSoft4;
};

struct PullResult {
    Pool pool = Pool::StandardWep3;
    std::int32_t index = 0;
    std::uint8_t rarity = 3;
    std::int32_t pity5At = 0;          // the 5-star pity count of this pull (before a reset)
    std::int32_t pity4At = 0;          // a 4-star: the 4-star pity count of this pull (before a reset)
    bool featured = false;             // a rate-up item (5-star or 4-star)
    bool won5050 = false;              // character banner: a true 50/50 win (coin or rescue)
    bool lost5050 = false;             // character banner: a lost 50/50
    bool capturingRadiance = false;    // character banner: the rescue turned the loss into a win
    bool fatePointsReset = false;      // weapon banner: the course weapon came, points back to 0
    bool fatePointAdded = false;       // weapon banner: points raised (oldFatePoints -> +1)
    std::int32_t oldFatePoints = 0;
};

// The rarity thresholds of one pull; advances the counters by one pull first.
struct Thresholds {
    float t5;
    float t4;
};

GLIMMER_PULL_INLINE Thresholds Advance(PullState& s, WishChances& w, BannerKind kind) {
    ++s.pity5;
    ++s.pity4;
    float t5 = kBase5;
    if (s.pity5 >= SoftPity(kind)) {
        t5 = s.pity5 == HardPity(kind) ? 1.0f : w.f;
        w.f = t5;
    }
    float t4 = kBase4;
    if (s.pity4 >= kSoftPity4) {
        t4 = s.pity4 == kHardPity4 ? 1.0f : w.g;
        w.g = t4;
    }
    return {t5, t4};
}

template <class Rng>
GLIMMER_PULL_INLINE std::int32_t PickIndex(Rng& rng, std::int32_t count) {
    return static_cast<std::int32_t>(rng.Below(count));
}

template <class Rng>
GLIMMER_PULL_INLINE void FiveStar(PullState& s, const BannerRules& b, const PoolSizes& pools, Rng& rng, PullResult& r) {
    r.rarity = 5;
    r.pity5At = s.pity5;
    if (b.kind == BannerKind::Limited) {
        ++s.limitedTotal5stars;
        s.limitedPlayerTotalPullWon += s.pity5;
    }
    const float c = rng.Unit();
    bool won = c < 0.5f || s.last5star == Last5::Lost;

    switch (b.kind) {
        case BannerKind::Limited: {
            if (b.latestBanner >= kRescueBanner && !won) {
                const float rescue = rng.Unit();
                if (rescue <= kRescueChance) {
                    won = true;
                    r.capturingRadiance = true;
                }
            }
            if (won) {
                const bool true5050 = s.last5star != Last5::Lost;
                s.last5star = Last5::Win;
                r.pool = Pool::RateupChars5;
                r.index = PickIndex(rng, pools[Pool::RateupChars5]);
                r.featured = true;
                if (true5050) {
                    ++s.won5050s;
                    r.won5050 = true;
                }
            } else {
                ++s.lost5050s;
                r.lost5050 = true;
                s.last5star = Last5::Lost;
                r.pool = Pool::StandardChars5;
                r.index = PickIndex(rng, pools[Pool::StandardChars5]);
            }
            break;
        }
        case BannerKind::Weapon: {
            const float w = rng.Unit();
            won = w < kWeaponDirect || s.fatePoints == 2 || (b.latestBanner >= kRescueBanner && s.fatePoints >= 1);
            const std::int32_t k = s.selectedWep;
            if (won) {
                r.pool = Pool::RateupWep5;
                r.featured = true;
                if (k < 1) {
                    r.index = PickIndex(rng, 2);
                } else {
                    r.index = k - 1;
                    s.fatePoints = 0;
                    r.fatePointsReset = true;
                }
                s.last5starWep = Last5::Win;
            } else {
                if (c < 0.5f || s.last5starWep == Last5::Lost) {
                    r.pool = Pool::RateupWep5;
                    r.featured = true;
                    r.index = k < 1 ? PickIndex(rng, 2) : (k == 1 ? 1 : 0);
                    s.last5starWep = Last5::Win;
                } else {
                    r.pool = Pool::StandardWep5;
                    r.index = PickIndex(rng, pools[Pool::StandardWep5]);
                    s.last5starWep = Last5::Lost;
                }
                if (k > 0) {
                    r.fatePointAdded = true;
                    r.oldFatePoints = s.fatePoints;
                    s.fatePoints = s.fatePoints + 1;
                }
            }
            break;
        }
        case BannerKind::Standard: {
            bool character;
            if (s.standardPullsSince5StarWep > kForcedStandardSwitch) {
                character = false;
            } else {
                const float pick = rng.Unit();
                character = s.standardPullsSince5StarChar > kForcedStandardSwitch || pick < 0.5f;
            }
            if (character) {
                r.pool = Pool::StandardChars5;
                r.index = PickIndex(rng, pools[Pool::StandardChars5]);
                s.standardPullsSince5StarChar = 0;
                ++s.standardPullsSince5StarWep;
            } else {
                r.pool = Pool::StandardWep5;
                r.index = PickIndex(rng, pools[Pool::StandardWep5]);
                s.standardPullsSince5StarWep = 0;
                ++s.standardPullsSince5StarChar;
            }
            break;
        }
    }
    s.pity5 = 0;
    ++s.pullsSince4StarChar;
    ++s.pullsSince4StarWep;
}

template <class Rng>
GLIMMER_PULL_INLINE void FourStar(PullState& s, const BannerRules& b, const PoolSizes& pools, Rng& rng, PullResult& r) {
    r.rarity = 4;
    const std::int32_t m = s.pullsSince4StarChar;
    const std::int32_t n = s.pullsSince4StarWep;
    const float d = rng.Unit();
    bool character;
    if (b.kind != BannerKind::Standard && (d < 0.5f || s.last4star == Last4::OffBanner)) {
        s.last4star = Last4::OnBanner;
        r.featured = true;
        character = b.kind == BannerKind::Limited;
        r.pool = character ? Pool::RateupChars4 : Pool::RateupWep4;
    } else {
        s.last4star = Last4::OffBanner;
        const float e = rng.Unit();
        character = n <= kForced4StarSwitch && (e < 0.5f || m > kForced4StarSwitch);
        r.pool = character ? Pool::StandardChars4 : Pool::StandardWep4;
    }
    r.index = PickIndex(rng, pools[r.pool]);
    r.pity4At = s.pity4;
    s.pity4 = 0;
    if (character) {
        s.pullsSince4StarChar = 0;
        ++s.pullsSince4StarWep;
    } else {
        ++s.pullsSince4StarChar;
        s.pullsSince4StarWep = 0;
    }
}

// One pull. `w` must be the same object for every pull of one wish.
template <class Rng>
GLIMMER_PULL_INLINE PullResult Pull(PullState& s, WishChances& w, const BannerRules& b, const PoolSizes& pools, Rng& rng) {
    PullResult r;
    const Thresholds t = Advance(s, w, b.kind);
    const float u = rng.Unit();
    if (u <= t.t5) {
        FiveStar(s, b, pools, rng, r);
    } else if (u <= t.t4) {
        FourStar(s, b, pools, rng, r);
    } else {
        r.pool = Pool::StandardWep3;
        r.index = PickIndex(rng, pools[Pool::StandardWep3]);
        ++s.pullsSince4StarChar;
        ++s.pullsSince4StarWep;
    }
    return r;
}

// How a 5-star on a character or weapon banner came, for the history.
// Guaranteed: featured for sure before any draw (after a lost 50/50, or on
// the weapon banner with the fate points full). `before` is the state
// before the pull.
enum class FiveStarOutcome : std::uint8_t { None, Won, Lost, Radiance, Guaranteed };

inline FiveStarOutcome OutcomeOf(const PullState& before, const BannerRules& b, const PullResult& r) {
    if (r.rarity != 5) return FiveStarOutcome::None;
    switch (b.kind) {
        case BannerKind::Limited:
            if (r.capturingRadiance) return FiveStarOutcome::Radiance;
            if (r.won5050) return FiveStarOutcome::Won;
            if (r.lost5050) return FiveStarOutcome::Lost;
            return FiveStarOutcome::Guaranteed;
        case BannerKind::Weapon: {
            const bool sure = before.last5starWep == Last5::Lost || before.fatePoints == 2 ||
                              (b.latestBanner >= kRescueBanner && before.fatePoints >= 1);
            if (sure) return FiveStarOutcome::Guaranteed;
            return r.featured ? FiveStarOutcome::Won : FiveStarOutcome::Lost;
        }
        case BannerKind::Standard:
            break;
    }
    return FiveStarOutcome::None;
}

// Whether a pull on this banner kind can ever draw from the pool: the
// character banner never gives a 5-star weapon, the weapon banner never a
// 5-star character, the standard banner nothing featured.
inline constexpr bool CanDraw(BannerKind kind, Pool pool) {
    switch (pool) {
        case Pool::StandardWep3:
        case Pool::StandardChars4:
        case Pool::StandardWep4:
            return true;
        case Pool::RateupChars4:
        case Pool::RateupChars5:
            return kind == BannerKind::Limited;
        case Pool::RateupWep4:
        case Pool::RateupWep5:
            return kind == BannerKind::Weapon;
        case Pool::StandardChars5:
            return kind != BannerKind::Weapon;
        case Pool::StandardWep5:
            return kind != BannerKind::Limited;
    }
    return false;
}

// Which pools an outcome on this banner kind may need; a wish must not start
// while one of them is empty (or, on the weapon banner, without exactly two
// featured 5-star weapons).
inline bool PoolsReady(const BannerRules& b, const PoolSizes& p) {
    if (p[Pool::StandardWep3] < 1 || p[Pool::StandardChars4] < 1 || p[Pool::StandardWep4] < 1) return false;
    switch (b.kind) {
        case BannerKind::Limited:
            return p[Pool::RateupChars4] >= 1 && p[Pool::RateupChars5] >= 1 && p[Pool::StandardChars5] >= 1;
        case BannerKind::Weapon:
            return p[Pool::RateupWep4] >= 1 && p[Pool::RateupWep5] == 2 && p[Pool::StandardWep5] >= 1;
        case BannerKind::Standard:
            return p[Pool::StandardChars5] >= 1 && p[Pool::StandardWep5] >= 1;
    }
    return false;
}

}  // namespace game::pulls
