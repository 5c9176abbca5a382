#pragma once
// The nine item pools of a shown banner, built from the catalogue exactly as
// the banner screen does, so the pull engine and the odds simulator draw from
// the same lists the player sees.

#include <vector>

#include "game/catalogue/CharacterDataTree.h"
#include "game/wish/BannerIds.h"
#include "game/wish/PullCore.h"

namespace game {

struct BannerPools {
    std::vector<CharacterPtr> standardChars5, standardChars4, rateupChars5, rateupChars4;
    std::vector<CharacterPtr> standardWep5, standardWep4, standardWep3, rateupWep5, rateupWep4;

    std::vector<CharacterPtr>& Get(pulls::Pool pool);
    const std::vector<CharacterPtr>& Get(pulls::Pool pool) const;
    pulls::PoolSizes Sizes() const;
    void Clear();
};

// banner: a character banner id with its featured 5-star `featured`, 1 for
// the standard banner, 0 for the weapon banner (`featured` ignored there).
// `wepData` entry 1 fills the featured 4-star weapons up to five.
BannerPools BuildBannerPools(const CharacterDatabase& charData, const CharacterDatabase& wepData, float banner,
                             const CharacterPtr& featured, float latestBanner = kLatestBanner);

// The featured 5-star characters of a character banner, in catalogue order,
// one entry per matching BannersAdded entry (one banner button each).
std::vector<CharacterPtr> FeaturedFiveStars(const CharacterDatabase& charData, float banner);

}  // namespace game
