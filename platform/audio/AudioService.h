#pragma once
// The sound service: one music player and one effects player, clips loaded by
// asset address. The real service sits on SDL2_mixer (SdlMixerAudio.h); tests
// use RecordingAudio.h, which keeps a log of every call in order.
//
// A player keeps its clip and volume until a caller changes them. Muting is
// the player's own switch, apart from the volume the game sets, so a muted
// player keeps the volume it will have again once unmuted.

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace platform::audio {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual void SetClip(AudioClipRef clip) = 0;
    virtual AudioClipRef Clip() const = 0;
    virtual void SetVolume(float volume) = 0;  // clamped to [0, 1]
    virtual float Volume() const = 0;
    virtual void SetLoop(bool loop) = 0;
    virtual bool Loop() const = 0;

    // Starts the player's clip from its beginning.
    virtual void Play() = 0;
    // Plays `clip` once at `volume` over whatever the player is playing.
    virtual void PlayOneShot(const AudioClipRef& clip, float volume) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Stops the clip and every one-shot of this player.
    virtual void Stop() = 0;

    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;

    virtual void SetMuted(bool muted) = 0;
    virtual bool Muted() const = 0;
};

class AudioService {
public:
    virtual ~AudioService() = default;

    virtual AudioPlayer& Music() = 0;
    virtual AudioPlayer& Effects() = 0;

    // The clip at an asset address ("Assets/Audio/popIn.wav"), named `name`.
    // Loaded once and shared; a clip that cannot be read is returned
    // unloaded (players skip it) and the reason is logged.
    virtual AudioClipRef LoadClip(const std::string& name, const std::string& address) = 0;
};

// The game's audio service; the app installs it at start-up, tests their
// own. A silent one (SilentAudio.h) until then, and again after installing
// null.
AudioService& Shared();
void SetShared(std::unique_ptr<AudioService> service);

}  // namespace platform::audio
