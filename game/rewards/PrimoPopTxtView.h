#pragma once
// The shared pop-up of the main screen. One of its seven panels shows at a
// time (the main screen's ShowPopUpConvert picks it); this component fills
// the texts of four of them when they open, runs the mail reward and links
// to the sibling app.

#include <array>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/host/RewardsHost.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PrimoPopTxtView final : public engine::Component {
public:
    static constexpr std::array<const char*, 7> kPanels = {"ad",           "primo",        "buyFate",   "reset",
                                                           "unlockSpamMail", "unlockBanner", "comingSoon"};
    // The allowance of the unlimited claims, after "Remaining today: ".
    static constexpr const char* kUnlimitedAllowance = "<color=#2B9AEA>\u221E</color>";

    engine::Handle<RewardsHost> MainVC;
    engine::Handle<engine::Text> FreemoRemainTimer, UnlockRemainTimer;
    engine::Handle<engine::Button> GetFreemosButt, UnlockBannerButt;
    engine::Handle<engine::Text> ad_Title, ad_count, ad_desc;
    engine::Handle<engine::GameObject> ad_watchAdTxt, ad_whaleIco;
    engine::Handle<engine::Text> reset_primoCount, reset_pinkCount, reset_blueCount, reset_buttonDesc;
    engine::Handle<engine::Text> AloyRemainTimer;
    engine::Handle<engine::Button> GetSpamButt;
    engine::Handle<engine::GameObject> AloyJoin;
    engine::Handle<engine::Text> unlock_buttonDesc, unlock_mainDesc;
    engine::Handle<engine::Button> ClickBurrowCharm;

    void setTranslate();
    void setAdFreemos();
    void setAdAloy();
    void setUnlockBanner();
    void setResetStuff();
    // The mail reward: an ad, then one more copy of the mail character.
    void GetSpamReward();

protected:
    void Start() override;
};

}  // namespace game
