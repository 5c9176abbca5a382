#pragma once
// A player as a scene component: the audio manager's object carries two,
// the music player first and the effects player second. Each forwards to one
// player of the audio service (a silent one where there is no sound).

#include "engine/scene/Component.h"
#include "platform/audio/AudioService.h"

namespace game {

class AudioSource : public engine::Component {
public:
    explicit AudioSource(platform::audio::AudioPlayer& player) : player_(&player) {}

    platform::audio::AudioPlayer& player() const { return *player_; }

    void SetClip(platform::AudioClipRef clip) { player_->SetClip(std::move(clip)); }
    platform::AudioClipRef clip() const { return player_->Clip(); }
    void SetVolume(float v) { player_->SetVolume(v); }
    float volume() const { return player_->Volume(); }
    void SetLoop(bool loop) { player_->SetLoop(loop); }
    void Play() { player_->Play(); }
    void PlayOneShot(const platform::AudioClipRef& clip, float volume) { player_->PlayOneShot(clip, volume); }
    void Pause() { player_->Pause(); }
    void UnPause() { player_->Resume(); }
    void Stop() { player_->Stop(); }
    bool isPlaying() const { return player_->IsPlaying(); }
    void SetMuted(bool m) { player_->SetMuted(m); }
    bool muted() const { return player_->Muted(); }

private:
    platform::audio::AudioPlayer* player_;
};

}  // namespace game
