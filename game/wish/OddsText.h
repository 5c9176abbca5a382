#pragma once
// The chances a banner's details disclose, in the player's language: the
// base and pity rules, the overall chances with pity included (from the
// exact chain, ExactRates), the 50/50, capturing radiance and the weapon
// course, then the player's own pity and guarantee on that banner kind.

#include <string>

#include "game/wish/PullCore.h"

namespace game {

struct OddsFacts {
    pulls::BannerKind kind = pulls::BannerKind::Limited;
    float latestBanner = kLatestBanner;
    pulls::PullState state;    // the stored counters of this banner kind
    std::string courseWeapon;  // weapon banner with a course: the chosen weapon's name
};

// Rich text (colour and bold tags), one paragraph per rule.
std::string OddsDisclosure(const OddsFacts& facts);

}  // namespace game
