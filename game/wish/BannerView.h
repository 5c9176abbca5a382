#pragma once
// The banner panel of the wish screen: art, featured items, texts and colour
// theme of the shown banner, the weapon banner's epitomized course, and the
// rates list of everything the shown banner can give.
//
// The schedule (BannerSchedule) rebuilds the pools and then calls
// setupCharacterBanner or setupWeaponBanner; the pull engine calls
// setWepEpitomized after it changed the fate points.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/host/BannerHost.h"
#include "game/catalogue/CharacterDataTree.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class BannerSchedule;
class CharacterPortraitItem;

// Ids whose art the standard banner shows.
inline constexpr std::int32_t kStandardFourStarFaces[3] = {1002, 19, 18};

class BannerView final : public engine::Component {
public:
    // --- Set in the scene -------------------------------------------------
    BannerHost* MainVC = nullptr;
    engine::Handle<BannerSchedule> Schedule;

    engine::Handle<engine::Text> BannerTypeTitle, RateUpTitle, RateUpDesc, BannerDesc, RateUpCharName, RateUpCharDesc,
        WepEpiCounter;
    engine::Handle<engine::Image> BannerCharImg, BannerWepImg, BannerElement;
    std::vector<engine::Handle<engine::Image>> BannerColorImg;
    std::vector<engine::Handle<engine::Image>> Banner4StarImgs;     // at least three
    std::vector<engine::Handle<engine::Image>> Banner4StarWepImgs;  // at least five
    engine::Handle<engine::GameObject> WeaponFGCircle, WeaponEpitomyArea, WepCurrentCourseHolder;
    std::array<engine::Handle<CharacterPortraitItem>, 2> WepPortraitButts;
    engine::Handle<engine::Button> CancelWepEpitomyButt;
    engine::Handle<engine::Button> ViewRates;
    engine::Handle<engine::ScrollRect> RateScroller;
    std::vector<engine::Handle<engine::GameObject>> RateTitles;  // three
    std::vector<engine::Handle<engine::GameObject>> RateAreas;   // three
    engine::Handle<engine::GameObject> PortraitTemplate;
    // Above the tiles: the chances and the player's pity (OddsDisclosure).
    engine::Handle<engine::Text> RatesOddsTxt;
    // The panel around RateScroller: opened by ViewRates, closed by its own button.
    engine::Handle<engine::GameObject> RatesPanel;

    // --- Run time -----------------------------------------------------------
    std::vector<engine::Handle<CharacterPortraitItem>> spawnedRateupPorts;

    // --- Operations -----------------------------------------------------------
    void setupCharacterBanner(const CharacterPtr& ch);
    void setupWeaponBanner();
    void setWepEpitomized();
    // Wires the course tiles, CancelWepEpitomyButt and ViewRates; once at start.
    void WireControls();

    void OnCourseTile(int index);
    void OnCancelCourse();
    void OnViewRates();

    // "selectedWep" / "selectedWepEpitomy" followed by the latest banner's number.
    std::string SelectedWepKey() const;
    std::string SelectedWepEpitomyKey() const;

    // "[" → "<color=#RRGGBB>", "]" → "</color>".
    static std::string ColourHighlights(const std::string& text, engine::Color colour);
    static std::string HexRgb(engine::Color colour);

private:
    float Latest() const;
    void ApplyTheme(engine::Color colour);
    void RebuildTitleRow();
    void SpawnRateTile(std::size_t area, const CharacterPtr& record);
};

}  // namespace game
