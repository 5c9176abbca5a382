#pragma once
// The banner schedule of the wish screen and the nine item pools of the
// shown banner.
//
//   setupBanners       fills bannerDates / bannerDict from the authored schedule
//                      (Rows, read by BannerScheduleLoader)
//   spawnBannerRange   one banner button per featured 5-star of a version
//   SpawnBanner        rebuilds the pools, selects the banner type, shows the banner
//   WireControls       version selector, StandardBanner, WeaponBanner, HiddenPatchButt
//
// Banner ids: see BannerIds.h.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/host/BannerHost.h"
#include "game/presentation/BannerSelector.h"
#include "game/wish/BannerPools.h"
#include "game/wish/BannerScheduleLoader.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class BannerView;
class BannerButtonItem;

// The period colour of the version selector: full while a version's
// character banners are listed, faded while a permanent banner is shown.
inline constexpr float kSelectorRgb[3] = {0.44705883f, 0.5176471f, 0.58431375f};

class BannerSchedule final : public engine::Component, public BannerSelector {
public:
    // --- Set in the scene -------------------------------------------------
    BannerHost* MainVC = nullptr;  // the main screen; lives as long as this panel
    // The authored schedule, shared across scene reloads. Without it no
    // banner is listed (the game does not start without one).
    std::shared_ptr<const ScheduleRows> Rows;
    engine::Handle<BannerView> View;
    engine::Handle<engine::Button> StandardBanner;
    engine::Handle<engine::Button> WeaponBanner;
    engine::Handle<engine::Button> HiddenPatchButt;
    engine::Handle<engine::Dropdown> SetPatchDrop;
    engine::Handle<engine::GameObject> SelectBannerTemplate;
    engine::Handle<engine::Text> BannerTimeline;
    // The shared pop-up's unlock offer, handed to every spawned button.
    engine::Handle<engine::Text> UnlockBannerTitle;
    engine::Handle<engine::Image> UnlockBannerChar;
    engine::Handle<engine::Text> UnlockBannerCharName;
    engine::Handle<engine::Button> DoWatchAdForBanner;

    // --- State ------------------------------------------------------------
    std::map<std::string, std::string> bannerDates;
    std::map<std::int32_t, std::vector<float>> bannerDict;
    float LatestBanner = 0.0f;
    std::int32_t currentBannerRange = -1;
    std::vector<engine::Handle<BannerButtonItem>> bannerButtons;
    std::string currentBannerKey;
    // standardChars5, standardChars4, rateupChars5, rateupChars4,
    // standardWep5, standardWep4, standardWep3, rateupWep5, rateupWep4
    BannerPools pools;

    // --- Operations ---------------------------------------------------------
    void setupBanners();
    void spawnBannerRange(std::int32_t bannerRange);
    void SpawnBanner(float banner, const CharacterPtr& ch) override;
    // What the spawned buttons see (BannerSelector).
    std::weak_ptr<const void> LifeToken() const override { return Component::LifeToken(); }
    float NewestBanner() const override { return LatestBanner; }
    std::int32_t ShownBannerRange() const override { return currentBannerRange; }
    const std::vector<engine::Handle<BannerButtonItem>>& SpawnedButtons() const override { return bannerButtons; }
    const std::string& ShownBannerKey() const override { return currentBannerKey; }

    // Wires the navigation controls; call once at start, after setupBanners.
    void WireControls();
    // The start routine's restore of the last shown version and button.
    void RestoreBanner(std::int32_t lastPatchRange, std::int32_t lastBannerSet);

    // Destroys the spawned banner buttons (also when the weapon banner shows).
    void ClearBannerButtons();
    // The period text of a banner id, "???" when the schedule lacks it.
    std::string PeriodText(float banner) const;

    // Handlers of the navigation controls (also fired by code).
    void OnPatchDropChanged(int option);
    void OnStandardBanner();
    void OnWeaponBanner();
    void OnHiddenPatchButt();

private:
    void SetSelectorAlpha(float alpha);
    BannerButtonItem* SpawnButton();
};

}  // namespace game
