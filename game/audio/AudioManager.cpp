/*
 * Keeps one manager registered in a function-local static and routes the screens' sound requests
 * to the two players on its object. Instance and Awake both fill that slot, and OnDestroy empties
 * it. The players are told apart only by their order on the object, music first and effects
 * second, and are looked up on first use. Mutes go to the player and, once storage is open, to the
 * preferences, from which Awake restores them.
 */
#include "game/audio/AudioManager.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/persistence/PrefKeys.h"
#include "platform/storage/Storage.h"

namespace game {

namespace {
// Hands out a reference to the pointer itself, so callers register or clear the manager by
// assigning to it.
AudioManager*& Slot() {
    static AudioManager* registered = nullptr;
    return registered;
}

// The manager's players, in the order they sit on its object.
AudioSource* NthSource(const engine::GameObject& object, int n) {
    // Counts only AudioSource components, from zero: for n = 1 the first one found is passed over
    // and the second returned. With too few the result is null.
    int seen = 0;
    for (std::size_t i = 0; i < object.componentCount(); ++i)
        if (auto* s = dynamic_cast<AudioSource*>(&object.component(i)))
            if (seen++ == n) return s;
    return nullptr;
}
}  // namespace

AudioManager* AudioManager::Registered() { return Slot(); }

AudioManager& AudioManager::Instance(engine::Scene& scene) {
    if (AudioManager* m = Slot()) return *m;
    for (std::size_t r = 0; r < scene.rootCount(); ++r) {
        engine::GameObject& root = scene.root(r);
        // A manager on its way out must not be registered, or callers would hold one about to
        // vanish.
        if (root.pendingDestroy()) continue;
        for (AudioManager* m : root.GetComponentsInChildren<AudioManager>(true))
            if (!m->gameObject().pendingDestroy()) {
                Slot() = m;
                return *m;
            }
    }
    engine::GameObject& object = scene.CreateObject("AudioManager");
    AudioManager& created = object.AddComponent<AudioManager>();
    Slot() = &created;  // registered even if its object starts hidden
    return created;
}

void AudioManager::Awake() {
    // Instance may have registered this very manager already, so only a different one in the slot
    // makes this a duplicate, which leaves before touching the mutes.
    if (Slot() != nullptr && Slot() != this) {
        gameObject().Destroy();
        return;
    }
    Slot() = this;
    scene().DontDestroyOnLoad(gameObject());
    ApplyStoredMutes();
}

void AudioManager::OnDestroy() {
    // Cleared by any manager that goes, the duplicate included: the next
    // Instance() finds the survivor in the scene again.
    Slot() = nullptr;
}

AudioSource* AudioManager::AudioSourceBGM() {
    if (!audioSourceBgm) audioSourceBgm = NthSource(gameObject(), 0);
    return audioSourceBgm.get();
}

AudioSource* AudioManager::AudioSourceSfx() {
    if (!audioSourceSfx) audioSourceSfx = NthSource(gameObject(), 1);
    return audioSourceSfx.get();
}

void AudioManager::PauseMusic() {
    if (AudioSource* m = AudioSourceBGM()) m->Pause();
}

void AudioManager::ResumeMusic() {
    if (AudioSource* m = AudioSourceBGM()) m->UnPause();
}

void AudioManager::StopEffects() {
    if (AudioSource* s = AudioSourceSfx()) s->Stop();
}

void AudioManager::PlayRaritySound(int rarity) {
    AudioSource* s = AudioSourceSfx();
    if (!s) return;
    s->Stop();
    if (AudioData* d = data.get()) {
        // Rarities below 4 share the three-star clip, 4 has its own, and 5 or more take the
        // five-star one.
        s->SetClip(rarity < 4 ? d->uiSFX.sfx3star : rarity == 4 ? d->uiSFX.sfx4star : d->uiSFX.sfx5star);
        s->Play();
    }
}

void AudioManager::PlayMusic(const AudioClipRef& clip, float volume) {
    AudioSource* m = AudioSourceBGM();
    if (!m) return;
    m->SetClip(clip);
    m->SetVolume(volume);
    m->Play();
}

bool AudioManager::MusicMuted() {
    AudioSource* m = AudioSourceBGM();
    return m && m->muted();
}

bool AudioManager::EffectsMuted() {
    AudioSource* s = AudioSourceSfx();
    return s && s->muted();
}

void AudioManager::SetMusicMuted(bool muted) {
    if (AudioSource* m = AudioSourceBGM()) m->SetMuted(muted);
    if (platform::storage::Shared()) PrefKeys::MuteMusic.Set(muted ? 1 : 0);
}

void AudioManager::SetEffectsMuted(bool muted) {
    if (AudioSource* s = AudioSourceSfx()) s->SetMuted(muted);
    if (platform::storage::Shared()) PrefKeys::MuteSfx.Set(muted ? 1 : 0);
}

void AudioManager::ApplyStoredMutes() {
    // A manager made before the save files are open (tools, benchmarks)
    // starts unmuted.
    if (!platform::storage::Shared()) return;
    if (AudioSource* m = AudioSourceBGM()) m->SetMuted(PrefKeys::MuteMusic.Get() != 0);
    if (AudioSource* s = AudioSourceSfx()) s->SetMuted(PrefKeys::MuteSfx.Get() != 0);
}

}  // namespace game
