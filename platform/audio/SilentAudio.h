#pragma once
// The audio service a game runs on before (or without) a sound device: it
// plays nothing, and otherwise behaves like a real one (players keep their
// clip, volume, loop, pause and mute state; clips load once per address),
// so nothing that uses sound has to ask whether there is any.

#include <map>
#include <string>

#include "platform/audio/AudioService.h"

namespace platform::audio {

class SilentAudio final : public AudioService {
public:
    AudioPlayer& Music() override { return music_; }
    AudioPlayer& Effects() override { return effects_; }
    // An unloaded clip: the players skip it as they skip unreadable ones.
    AudioClipRef LoadClip(const std::string& name, const std::string& address) override;

private:
    class Player final : public AudioPlayer {
    public:
        void SetClip(AudioClipRef clip) override { clip_ = std::move(clip); }
        AudioClipRef Clip() const override { return clip_; }
        void SetVolume(float volume) override;
        float Volume() const override { return volume_; }
        void SetLoop(bool loop) override { loop_ = loop; }
        bool Loop() const override { return loop_; }
        void Play() override;
        void PlayOneShot(const AudioClipRef&, float) override {}
        void Pause() override { paused_ = playing_; }
        void Resume() override { paused_ = false; }
        void Stop() override { playing_ = paused_ = false; }
        bool IsPlaying() const override { return playing_ && !paused_; }
        bool IsPaused() const override { return paused_; }
        void SetMuted(bool muted) override { muted_ = muted; }
        bool Muted() const override { return muted_; }

    private:
        AudioClipRef clip_;
        float volume_ = 1.0f;
        bool loop_ = false;
        bool playing_ = false;
        bool paused_ = false;
        bool muted_ = false;
    };

    Player music_;
    Player effects_;
    std::map<std::string, AudioClipRef> clips_;
};

}  // namespace platform::audio
