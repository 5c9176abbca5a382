#pragma once
// A button's click sound: names one of the interface sounds, or plays a clip
// of its own for any value outside the table.

#include <cstdint>

#include "engine/scene/Component.h"
#include "platform/audio/AudioClip.h"

namespace engine {
class Button;
}

namespace game {

enum class ClipToPlay : std::int32_t {
    popIn = 0,
    popInDeep = 1,
    popOut = 2,
    toggleOn = 3,
    toggleOff = 4,
    confirm = 5,
    petQ = 6,
    whoosh = 7,
    publish = 8,
};

class PlaySoundInstance : public engine::Component {
public:
    ClipToPlay selectedClip = ClipToPlay::popIn;
    platform::AudioClipRef clip;
    float volume = 1.0f;

    void Play();
};

// Puts a PlaySoundInstance on the button's object and plays it on click.
PlaySoundInstance& AddPlaySound(engine::Button& button, ClipToPlay sound, float volume = 1.0f);

}  // namespace game
