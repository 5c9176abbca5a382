#pragma once
// What the banner panels (schedule, banner view, banner buttons) need from
// the main screen beyond what every panel may ask (PanelHost).

#include <string>

#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace game {

class BannerHost : public virtual PanelHost {
public:
    // Catalogue tables the pools are built from.
    virtual const CharacterDatabase& CharDataList() const = 0;
    virtual const CharacterDatabase& WepDataList() const = 0;

    // The pull engine's banner type ("limited", "weapon", "standard").
    virtual void SetBannerType(const std::string& bannerType) = 0;
    virtual const std::string& CurrentBannerType() const = 0;
};

}  // namespace game
