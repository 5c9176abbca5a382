#pragma once
// Layout of the banner panels of the main screen, on the 1920x1080 canvas:
//
//   BuildBannerSelector  top bar: version selector, back button, the strip of
//                        banner buttons (scrolls sideways); left column: the
//                        standard and weapon banner tabs
//   BuildBannerArea      the banner itself (210, 130)-(1710, 930): art, texts,
//                        featured items, period, the weapon course, "Details"
//   BuildRatesPanel      full-screen rates list over everything, hidden
//   MakePortraitTemplate the character tile every list copies
//
// The builders only create objects and fill the panels' scene fields; the
// main screen sets MainVC and wires the controls at start.

#include <string>

namespace engine {
class GameObject;
}

namespace game {
class BannerSchedule;
class BannerView;
class BannerHost;
}  // namespace game

namespace app {

void BuildBannerSelector(engine::GameObject& parent, game::BannerSchedule& schedule, game::BannerView& view);
void BuildBannerArea(engine::GameObject& parent, game::BannerSchedule& schedule, game::BannerView& view);
void BuildRatesPanel(engine::GameObject& parent, game::BannerView& view);

// A hidden tile template under `parent`; copies get their own children.
// `host` becomes the tiles' MainVC (may be set later on each copy).
engine::GameObject& MakePortraitTemplate(engine::GameObject& parent, const std::string& name, game::BannerHost* host,
                                         float size = 150.0f);
// Builds a tile's children and component into an existing object (used by
// the template and by fixed tiles such as the weapon course).
void BuildPortraitTile(engine::GameObject& tile, game::BannerHost* host, float size);

// The shared pop-up's unlock offer: finds "unlockBanner/UnlockBannerTitle",
// "UnlockBannerChar", "UnlockBannerCharName" and "UnlockBannerButt" below
// `popConvert` and hands them to the schedule (and its spawned buttons).
void LinkUnlockOffer(game::BannerSchedule& schedule, engine::GameObject& popConvert);

}  // namespace app
