#pragma once
// What a banner button needs from the strip that spawned it. The strip is
// the main screen's BannerSchedule (wish/), which includes this folder's
// buttons; the button sees it only through this interface, so the two
// folders stay apart.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"

namespace game {

class BannerButtonItem;

class BannerSelector {
public:
    virtual ~BannerSelector() = default;

    // The strip's liveness token, so a button can hold it in an
    // engine::Handle and see it go.
    virtual std::weak_ptr<const void> LifeToken() const = 0;

    // The newest banner id: its buttons are never locked.
    virtual float NewestBanner() const = 0;
    // Rebuilds the pools, selects the banner type and shows the banner.
    virtual void SpawnBanner(float banner, const CharacterPtr& ch) = 0;
    // The version range listed (-1 before one is) and its buttons.
    virtual std::int32_t ShownBannerRange() const = 0;
    virtual const std::vector<engine::Handle<BannerButtonItem>>& SpawnedButtons() const = 0;
    // The analytics label of the shown banner.
    virtual const std::string& ShownBannerKey() const = 0;
};

}  // namespace game
