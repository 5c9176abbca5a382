#pragma once
// The player showcase's part of the scene, built hidden over the main
// screen:
//
//   ShowcaseLookupPanel   the id field "inputUid", the previous-id drop-down
//                         "savedUid", the error line "ServiceErr", the
//                         "StartLookup" button (the lookup controller sits here)
//   PlayerCardView        the player card with its character buttons
//                         "CharBtn0".."CharBtn7", the splash switch
//                         "toggleSplash", five artifact cards "Artifact0".."4"
//                         and the weapon card "WeaponCard"
//
// Other screens open it through OpenShowcase(); the party chooser's
// showcase mode can instead hand its own field, drop-down and error line to
// the lookup (ShowcaseLookup's fields) and call GetPlayerInfo() itself.

#include <string>

#include "game/showcase/ShowcaseSettings.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PanelHost;
class PlayerCardView;
class ShowcaseLookup;
}  // namespace game

namespace app {

struct ShowcaseScreens {
    engine::GameObject* lookupPanel = nullptr;
    game::ShowcaseLookup* lookup = nullptr;
    game::PlayerCardView* card = nullptr;
};

ShowcaseScreens BuildShowcaseScreens(engine::GameObject& canvasRoot, game::PanelHost* mvc,
                                     const game::ShowcaseSettings& settings, const std::string& settingsFile);

// Shows the lookup panel (the remembered ids offered, or the line saying how
// to set a service address); with a `uid`, types it in, and with `lookUp`
// presses the start button too. False when the scene has no showcase.
bool OpenShowcase(engine::Scene& scene, const std::string& uid = "", bool lookUp = false);

}  // namespace app
