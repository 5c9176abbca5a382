#pragma once
// The real audio service on SDL2_mixer. Mixer channel 0 carries the music
// player's clip, channel 1 the effects player's clip, and the rest are a pool
// for one-shots, each remembered as belonging to the player that started it
// (so stopping or muting the effects reaches their one-shots too).
//
// When no audio device can be opened the service still keeps every player's
// state and simply makes no sound; the reason is logged once.

#include <array>
#include <map>
#include <string>

#include "platform/audio/AudioService.h"

namespace platform::audio {

class SdlMixerAudio final : public AudioService {
public:
    // `assetRoot`: the folder addresses are resolved under.
    explicit SdlMixerAudio(std::string assetRoot);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    AudioPlayer& Music() override { return music_; }
    AudioPlayer& Effects() override { return effects_; }
    AudioClipRef LoadClip(const std::string& name, const std::string& address) override;

    // The device opened and sounds are heard.
    bool Open() const { return open_; }

    static constexpr int kChannels = 16;

private:
    class Player final : public AudioPlayer {
    public:
        Player(SdlMixerAudio& owner, int channel) : owner_(owner), channel_(channel) {}
        void SetClip(AudioClipRef clip) override { clip_ = std::move(clip); }
        AudioClipRef Clip() const override { return clip_; }
        void SetVolume(float volume) override;
        float Volume() const override { return volume_; }
        void SetLoop(bool loop) override { loop_ = loop; }
        bool Loop() const override { return loop_; }
        void Play() override;
        void PlayOneShot(const AudioClipRef& clip, float volume) override;
        void Pause() override;
        void Resume() override;
        void Stop() override;
        bool IsPlaying() const override;
        bool IsPaused() const override;
        void SetMuted(bool muted) override;
        bool Muted() const override { return muted_; }

    private:
        void ApplyVolume();
        SdlMixerAudio& owner_;
        int channel_;
        AudioClipRef clip_;
        float volume_ = 1.0f;
        bool loop_ = false;
        bool muted_ = false;
        bool paused_ = false;
    };

    std::string root_;
    bool open_ = false;
    bool ownsAudio_ = false;
    Player music_;
    Player effects_;
    // One-shot channels: which player started the sound there (-1 none) and
    // at what volume.
    std::array<int, kChannels> oneShotOwner_{};
    std::array<float, kChannels> oneShotVolume_{};
    std::map<std::string, AudioClipRef> clips_;
};

}  // namespace platform::audio
