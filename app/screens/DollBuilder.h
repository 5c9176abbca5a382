#pragma once
// The doll rigs' scene: part layers back to front under one root, the
// animator with the doll clips, the placeholder for characters without a
// doll and, on the image rig, the poke area.
//
//   <name>          DollHolder2D, Animator ("Doll2D" clips)
//     ComingSoon    the placeholder picture
//     Fit           the 512 x 768 part canvas, scaled to fit the box
//       Doll        dollObj: the layers in three groups the body clips move
//                   and scale (HeadBack, Body, HeadFront); HeadFront/Gaze
//                   holds the pupils, moved by glances
//     PokeArea      the poke button over the doll

#include <string>

namespace engine {
class GameObject;
}
namespace game {
class DollHolder;
class DollHolder2D;
}  // namespace game

namespace app {

inline constexpr float kDollCanvasW = 512.0f;
inline constexpr float kDollCanvasH = 768.0f;

game::DollHolder2D& BuildDoll2D(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h);
// The layered rig (sprite renderers grouped by role), for scene bindings.
game::DollHolder& BuildLayeredDoll(engine::GameObject& parent, const std::string& name, float x, float y, float w, float h);

}  // namespace app
