#pragma once
// What the banner panels (schedule, banner view, banner buttons, portrait
// tiles) need from the main screen. MainWishViewController implements it;
// the panels hold it as their MainVC and never reach further than this.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/catalogue/CharacterDataTree.h"

namespace game {

class BannerHost {
public:
    virtual ~BannerHost() = default;

    // Catalogue.
    virtual const CharacterDatabase& CharDataList() const = 0;
    virtual const CharacterDatabase& WepDataList() const = 0;
    // CharRef lookup; null when the id is not in the table.
    virtual CharacterPtr CharRefAt(std::int32_t id) const = 0;
    virtual const std::vector<std::int32_t>& NewPulledCharsList() const = 0;
    // ElementalSprites: one element icon per eElementType value.
    virtual const std::vector<engine::SpriteRef>& ElementalSpritesList() const = 0;
    // ElementColors: entry Element - 1 themes a character banner, entry 6 the
    // weapon banner, entry 7 the standard banner.
    virtual const std::vector<engine::Color>& ElementColorsList() const = 0;

    // The pull engine's banner type ("limited", "weapon", "standard").
    virtual void SetBannerType(const std::string& bannerType) = 0;
    virtual const std::string& CurrentBannerType() const = 0;

    // Wallet, pop-up and rewards.
    virtual void ShowPopUpConvert(const std::string& type, int amount, bool isGlitter) = 0;
    virtual void HidePopUp() = 0;
    virtual void playRewardAd(std::function<void(bool)> getRewardsFromVideo, bool forcePlay) = 0;
    virtual void HideUIBlocker() = 0;
    virtual void RefreshMoney() = 0;

    // Analytics design event.
    virtual void TrackDesignEvent(const std::string& name, float value) = 0;
};

}  // namespace game
