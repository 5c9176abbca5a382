#pragma once
// Two switches players expect: music on/off and sound effects on/off. The
// choice is kept in the preference store by the audio manager; these
// buttons show it and flip it.

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class SoundToggles : public engine::Component {
public:
    engine::Handle<engine::Button> MusicBtn, SfxBtn;
    engine::Handle<engine::Text> MusicLabel, SfxLabel;
    engine::Handle<engine::Image> MusicIcon, SfxIcon;

    void ToggleMusic();
    void ToggleSfx();
    // Shows the current state (after a change made elsewhere).
    void Refresh();

protected:
    void Start() override;
};

}  // namespace game
