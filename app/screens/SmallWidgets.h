#pragma once
// The sound side of the scene and the small widgets: the audio manager with
// its two players and clips, the music and sound switches, the pet figure,
// the loading spinner and the version label.

#include <string>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class AudioManager;
class LoadingIconRotator;
class QAnimScript;
class SoundToggles;
class VersionText;
}  // namespace game

namespace app {

// The version this build carries (GLIMMER_VERSION of the app library).
std::string BuildVersion();

// Sprite tracks of animation clips name pictures by address: this gives them
// shared sprites that the sprite streamer fills like any other.
void InstallAnimSpriteResolver();

// "AudioManager": music player first, effects player second (both on the
// shared audio service when one is installed), the clips, and the manager.
// The ambient music starts at once, looping, at volume 0.75. When a manager
// already lives (it survives reloads) nothing is built and that one is kept.
game::AudioManager& BuildAudioManager(engine::Scene& scene);

game::SoundToggles& BuildSoundToggles(engine::GameObject& parent, float x, float y);
game::QAnimScript& BuildPetFigure(engine::GameObject& parent, float x, float y, float size = 200);
// Eight beads; rotateAngleNumber 8 steps one bead per tick.
game::LoadingIconRotator& BuildSpinner(engine::GameObject& parent, float x, float y, float size = 120);
game::VersionText& BuildVersionLabel(engine::GameObject& parent, float x, float y,
                                     const std::string& version = BuildVersion());

}  // namespace app
