#pragma once
// The script runner test's scene: the title, a button that counts presses
// into a label, a line of coloured text and a few controls (a name field, a
// language drop-down, a volume slider), so every script command has
// something to act on.

namespace engine {
class Scene;
}

namespace glimmer_test {

void BuildScriptRunnerScene(engine::Scene& scene);

}  // namespace glimmer_test
