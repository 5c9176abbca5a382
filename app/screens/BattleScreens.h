#pragma once
// The party hub and the tap battle, on the 1920x1080 canvas, over the main
// screen:
//
//   BattleChooserView   the hub: four mode buttons with their descriptions,
//                       the four party slots, the holiday fields, the
//                       first-visit banner, the start button, and the
//                       owned-character scroller (CharScrollHolder) over it
//   BattleModeView      always active; holds the battle area (BattleArea),
//                       hidden until a battle starts: backdrop, fighter,
//                       enemy with its animator, health bars, damage
//                       numbers, drop badge, gauge, experience, swap buttons
//
// The main screen's battle button opens the hub (ResetBattleChooser).

#include <string>

namespace engine {
class GameObject;
class Scene;
}

namespace game {
class BattleChooserView;
class BattleModeView;
class MainWishViewController;
}  // namespace game

namespace app {

struct BattleScreens {
    game::BattleChooserView* chooser = nullptr;
    game::BattleModeView* battle = nullptr;
};

BattleScreens BuildBattleScreens(engine::GameObject& root, game::MainWishViewController& mvc,
                                 const std::string& showcaseName = {});

// Points the hub's start buttons at the screens they lead to: the breeder
// and the holiday card (breeder and holiday modes), the showcase lookup with
// the typed id (showcase mode). Call once those screens are built; a screen
// the scene lacks leaves its mode writing a log line.
void LinkHubToActivities(engine::Scene& scene, game::BattleChooserView& chooser);

}  // namespace app
