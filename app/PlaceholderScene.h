#pragma once
// The scene the game opens until its main screen exists: the title, a
// button that counts presses into a label, a line of coloured text and a few
// controls, so a run shows the engine working end to end.

namespace engine {
class Scene;
}

namespace app {

void BuildPlaceholderScene(engine::Scene& scene);

}  // namespace app
