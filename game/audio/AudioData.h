#pragma once
// The clips of the game's sounds, gathered on one scene object. Music,
// the pet's sound and the interface sounds; everything else (voice lines)
// travels with its catalogue record.

#include "engine/scene/Component.h"
#include "platform/audio/AudioClip.h"

namespace platform::audio {
class AudioService;
}

namespace game {

using platform::AudioClipRef;

struct UISFX {
    AudioClipRef publish, whoosh, popIn, popInDeep, popOut, toggleOn, toggleOff, confirm;
    AudioClipRef sfx3star, sfx4star, sfx5star;
};

class AudioData : public engine::Component {
public:
    AudioClipRef BGM_Ambient;
    AudioClipRef BGM_Blue;
    AudioClipRef sfxPetQ;
    UISFX uiSFX;

    // Fills every clip from its "Assets/Audio/<name>.wav" address.
    void LoadStandardClips(platform::audio::AudioService& audio);
};

}  // namespace game
