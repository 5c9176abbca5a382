#pragma once
// The wish presentation's part of the scene: the wish animation overlay with
// the result view inside it, and the wish history panel. Built once, hidden,
// as the last children of the canvas root so they draw over the main screen.
//
// With a main screen given, its seams are set: StartWishAnim, ShowWishtory
// and PauseMusic. Each of the five screens has its own builder file, listed
// in WishScreenParts.h.

#include <memory>
#include <string>

#include "engine/anim/Animator.h"

namespace engine {
class GameObject;
}

namespace game {
class MainWishViewController;
class WishVidView;
class WishResultController;
class WishtoryView;
}  // namespace game

namespace app {

struct WishScreens {
    game::WishVidView* vid = nullptr;
    game::WishResultController* results = nullptr;
    game::WishtoryView* history = nullptr;
};

WishScreens BuildWishScreens(engine::GameObject& canvasRoot, game::MainWishViewController* mvc);

// An animation controller of "Assets/Anim/<name>.json" under the asset root;
// null, with the reason logged, when it cannot be read.
std::shared_ptr<const engine::AnimatorController> AnimClips(const std::string& name);

// The asset root: the shared asset system's, else GLIMMER_ASSET_DIR.
std::string AssetRoot();

// Where the ten grid cards sit, centre-relative: the clip that slides them
// in ends on these same places.
float GridCardX(int index);
inline constexpr float kGridCardWidth = 156.0f;
inline constexpr float kGridCardHeight = 540.0f;

}  // namespace app
