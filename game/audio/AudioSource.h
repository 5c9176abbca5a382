#pragma once
// A player as a scene component: the audio manager's object carries two,
// the music player first and the effects player second. Each forwards to one
// player of the audio service; without a service it stays silent.

#include "engine/scene/Component.h"
#include "platform/audio/AudioService.h"

namespace game {

class AudioSource : public engine::Component {
public:
    explicit AudioSource(platform::audio::AudioPlayer* player) : player_(player) {}

    platform::audio::AudioPlayer* player() const { return player_; }

    void SetClip(platform::AudioClipRef clip) { if (player_) player_->SetClip(std::move(clip)); }
    platform::AudioClipRef clip() const { return player_ ? player_->Clip() : nullptr; }
    void SetVolume(float v) { if (player_) player_->SetVolume(v); }
    float volume() const { return player_ ? player_->Volume() : 0.0f; }
    void SetLoop(bool loop) { if (player_) player_->SetLoop(loop); }
    void Play() { if (player_) player_->Play(); }
    void PlayOneShot(const platform::AudioClipRef& clip, float volume) { if (player_) player_->PlayOneShot(clip, volume); }
    void Pause() { if (player_) player_->Pause(); }
    void UnPause() { if (player_) player_->Resume(); }
    void Stop() { if (player_) player_->Stop(); }
    bool isPlaying() const { return player_ && player_->IsPlaying(); }
    void SetMuted(bool m) { if (player_) player_->SetMuted(m); }
    bool muted() const { return player_ && player_->Muted(); }

private:
    platform::audio::AudioPlayer* player_;
};

}  // namespace game
