#pragma once
// The character archive panel, over the main screen:
//
//   CharacterArchiveView   the panel and its controller (hidden until opened)
//     Title, TotalPullTxt  the heading and the luck rater
//     CharWepButt0/1       the character and weapon grid tabs
//     CharArea, WepArea    the two scrolling grids (CharGrid, WeaponTileArea)
//     Detail               splash or doll, name, constellation, join line,
//                          voice, splash/doll, rename, main-character swap,
//                          the constellation row
//     CloseArchive         back to the main screen (as is the back key)
//
// The main screen's "OpenArchive" side button and its "New items!" marker
// open it.

namespace engine {
class EventSystem;
class GameObject;
class Scene;
}  // namespace engine
namespace game {
class CharacterArchiveView;
class MainWishViewController;
}  // namespace game

namespace app {

game::CharacterArchiveView& BuildArchive(engine::GameObject& canvasRoot, game::MainWishViewController& mvc);

// Shows the archive of the loaded scene; false when there is none.
bool OpenArchive(engine::Scene& scene);
// Closes the archive when it is open; false when it was not.
bool CloseArchiveIfOpen(engine::Scene& scene);

}  // namespace app
