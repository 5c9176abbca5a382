#pragma once
// The builders of the wish screens, one file each; WishScreens.cpp puts them
// together. Each creates its objects under the given parent, fills the
// component's scene fields, and leaves the screen hidden.
//
//   BuildWishVid      WishVidBuilder.cpp     the wish animation overlay
//   BuildSplashCard   SplashCardBuilder.cpp  one item's splash, inside the result view
//   BuildGridCard     GridCardBuilder.cpp    one card of the ten-pull grid
//   BuildWishResults  WishResultBuilder.cpp  the result view: splash, grid, share
//   BuildWishtory     WishtoryBuilder.cpp    the wish history panel
//   NightSky          NightSky.cpp           the backdrop the wish screens share

#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {
class MainWishViewController;
class WishDisplayCardItem;
class WishResultController;
class WishVidView;
class WishtoryView;
}  // namespace game

namespace app {

game::WishVidView& BuildWishVid(engine::GameObject& root);
void BuildSplashCard(engine::GameObject& resultView, game::WishResultController& rc);
game::WishDisplayCardItem& BuildGridCard(engine::GameObject& grid, int index, game::MainWishViewController* mvc);
game::WishResultController& BuildWishResults(engine::GameObject& parent, game::MainWishViewController* mvc);
game::WishtoryView& BuildWishtory(engine::GameObject& root, game::MainWishViewController* mvc);

// The weapon-class marks, in eWeaponType order from Bow.
std::vector<engine::SpriteRef> WeaponTypeMarks();

// A night sky of opaque bands and star dots. Stretched pictures and
// translucent full-screen layers cost the software renderer most of a
// frame; opaque fills cost almost nothing, so the backdrop of every frame of
// the wish is built from them. The returned image is a clear full-screen tap
// target (drawn as nothing).
engine::Image& NightSky(engine::GameObject& parent, const std::string& name, float brightness);

}  // namespace app
