#pragma once
// The audio service of tests: plays nothing, keeps the players' state like
// the real one and writes every call into one ordered log, e.g.
//   "music pause", "effects stop", "effects clip sfx5star", "effects play",
//   "effects once popIn 0.8", "music volume 0.5", "music resume".

#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioService.h"

namespace platform::audio {

class RecordingAudio final : public AudioService {
public:
    RecordingAudio();

    AudioPlayer& Music() override { return music_; }
    AudioPlayer& Effects() override { return effects_; }
    AudioClipRef LoadClip(const std::string& name, const std::string& address) override;

    const std::vector<std::string>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Log entries of one player ("music" or "effects"), without the prefix.
    std::vector<std::string> LogOf(const std::string& player) const;

private:
    class Player final : public AudioPlayer {
    public:
        Player(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
        void SetClip(AudioClipRef clip) override;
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
        bool IsPlaying() const override { return playing_ && !paused_; }
        bool IsPaused() const override { return paused_; }
        void SetMuted(bool muted) override;
        bool Muted() const override { return muted_; }

    private:
        void Write(const std::string& what);
        std::string name_;
        std::vector<std::string>& log_;
        AudioClipRef clip_;
        float volume_ = 1.0f;
        bool loop_ = false;
        bool playing_ = false;
        bool paused_ = false;
        bool muted_ = false;
    };

    std::vector<std::string> log_;
    Player music_;
    Player effects_;
    std::map<std::string, AudioClipRef> clips_;
};

// A volume in the log: shortest text, "1", "0.5", "0.25".
std::string VolumeText(float volume);

}  // namespace platform::audio
