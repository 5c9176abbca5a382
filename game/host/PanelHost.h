#pragma once
// The main screen as its panels see it.
//
// Every panel's MainVC field points at an interface of this folder, never at
// MainWishViewController: the main screen (wish/) includes its panels, so a
// panel that included the main screen back would tie the two folders in a
// loop. MainWishViewController implements every interface here; a test
// stands in for it with a small recording host.
//
// PanelHost holds what any panel may ask. What only one subsystem's panels
// need goes in that subsystem's own interface beside it (BannerHost,
// RewardsHost), deriving virtually from PanelHost, so the main screen carries
// a single PanelHost however many of them it implements.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "game/catalogue/CharacterDataTree.h"

namespace game {

class PanelHost {
public:
    virtual ~PanelHost() = default;

    // The main screen's liveness token, so a panel can hold it in an
    // engine::Handle and see it go.
    virtual std::weak_ptr<const void> LifeToken() const = 0;

    // Catalogue.
    // CharRef lookup; null when the id is not in the table.
    virtual CharacterPtr CharRefAt(std::int32_t id) const = 0;
    virtual const std::vector<std::int32_t>& NewPulledCharsList() const = 0;
    // ElementalSprites: one element icon per eElementType value.
    virtual const std::vector<engine::SpriteRef>& ElementalSpritesList() const = 0;
    // ElementColors: entry Element - 1 themes a character banner, entry 6 the
    // weapon banner, entry 7 the standard banner.
    virtual const std::vector<engine::Color>& ElementColorsList() const = 0;

    // Wallet, pop-up and rewards.
    virtual void ShowPopUpConvert(const std::string& type, int amount, bool isGlitter) = 0;
    virtual void HidePopUp() = 0;
    virtual void playRewardAd(std::function<void(bool)> getRewardsFromVideo, bool forcePlay) = 0;
    virtual void ShowUIBlocker() = 0;
    virtual void HideUIBlocker() = 0;
    virtual void RefreshMoney() = 0;

    // Analytics design event.
    virtual void TrackDesignEvent(const std::string& name, float value) = 0;
};

}  // namespace game
