#pragma once
// The one long-lived owner of the game's two players: music and effects.
// It is found or created on first use and survives scene reloads; a second
// manager that wakes while one is registered removes itself.
//
// Besides the raw players it offers the few things screens do with sound,
// so that every caller does them the same way, and the two mute switches
// players expect (kept in the preference store).

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/audio/AudioData.h"
#include "game/audio/AudioSource.h"

namespace engine {
class Scene;
}

namespace game {

class AudioManager : public engine::Component {
public:
    engine::Handle<AudioSource> audioSourceSfx;
    engine::Handle<AudioSource> audioSourceBgm;
    engine::Handle<AudioData> data;

    // The live manager: the registered one, else one found in `scene`, else
    // a new object "AudioManager" carrying a new manager. Never null.
    static AudioManager& Instance(engine::Scene& scene);
    // The registered manager or null (no lookup, no creation).
    static AudioManager* Registered();

    // First / second player on the manager's object, looked up on first use.
    AudioSource* AudioSourceBGM();
    AudioSource* AudioSourceSfx();

    // The music around a wish: paused when it starts, resumed on leaving
    // the results.
    void PauseMusic();
    void ResumeMusic();
    // The reveal jingle: stop the effects, take the rarity's clip, play it.
    void PlayRaritySound(int rarity);
    void StopEffects();
    // Music for a scene of its own (battle) or back to the ambient one.
    void PlayMusic(const AudioClipRef& clip, float volume);

    bool MusicMuted();
    bool EffectsMuted();
    void SetMusicMuted(bool muted);
    void SetEffectsMuted(bool muted);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyStoredMutes();
};

}  // namespace game
