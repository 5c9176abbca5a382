/*
 * Loads the music, pet and interface clips through the audio service, so one call readies an
 * AudioData for the manager to play from.
 */
#include "game/audio/AudioData.h"

#include "platform/audio/AudioService.h"

namespace game {

void AudioData::LoadStandardClips(platform::audio::AudioService& audio) {
    // One string serves as both clip name and file name: "popIn" is loaded from
    // Assets/Audio/popIn.wav, so the two must be renamed together.
    auto load = [&audio](const char* name) {
        return audio.LoadClip(name, std::string("Assets/Audio/") + name + ".wav");
    };
    BGM_Ambient = load("BGM_Ambient");
    BGM_Blue = load("BGM_Blue");
    sfxPetQ = load("sfxPetQ");
    uiSFX.publish = load("publish");
    uiSFX.whoosh = load("whoosh");
    uiSFX.popIn = load("popIn");
    uiSFX.popInDeep = load("popInDeep");
    uiSFX.popOut = load("popOut");
    uiSFX.toggleOn = load("toggleOn");
    uiSFX.toggleOff = load("toggleOff");
    uiSFX.confirm = load("confirm");
    uiSFX.sfx3star = load("sfx3star");
    uiSFX.sfx4star = load("sfx4star");
    uiSFX.sfx5star = load("sfx5star");
}

}  // namespace game
