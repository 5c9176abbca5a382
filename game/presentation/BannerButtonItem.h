#pragma once
// One banner button of the selector strip: the featured character's
// portrait and version label; pressing it shows the banner and remembers the
// choice, and while the banner is locked its lock opens the unlock offer in
// the shared pop-up. Unlocking is free: it stores the unlock, gives 20 pink
// fates and selects the banner.

#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/host/BannerHost.h"
#include "game/presentation/BannerSelector.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class BannerButtonItem final : public engine::Component {
public:
    // --- Set in the scene -------------------------------------------------
    BannerHost* MainVC = nullptr;
    engine::Handle<BannerSelector> Schedule;  // the main screen's banner schedule
    engine::Handle<engine::Image> BannerIcon;
    engine::Handle<engine::Text> BannerTxt;
    engine::Handle<engine::Button> SetBannerBtn;
    engine::Handle<engine::Button> LockBtn;
    // Objects of the one shared pop-up: every button writes the same offer.
    engine::Handle<engine::Text> UnlockBannerTitle;
    engine::Handle<engine::Image> UnlockBannerChar;
    engine::Handle<engine::Text> UnlockBannerCharName;
    engine::Handle<engine::Button> DoWatchAdForBanner;

    // --- Kept by Init -------------------------------------------------------
    float bannerId = 0.0f;
    CharacterPtr ch;
    std::int32_t btnCounter = 0;
    std::string patchString;
    std::string banId;

    void Init(float bannerId, const CharacterPtr& ch, std::int32_t charInBannerCount, std::int32_t btnCounter);

    void OnSelect();
    void OnUnlockOffer();
    void OnUnlock();

    // banId as the number the database keys unlocks by.
    float UnlockId() const;
    bool Locked() const;
};

}  // namespace game
