/*
 * Alternates idle and cleaning animations through a timed routine, which Update starts whenever
 * `cleaned` is false. StartPet sets that flag and stops the routines, so no cleaning begins until
 * EndPet clears it again.
 */
#include "game/ui/QAnimScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "game/audio/AudioManager.h"

namespace game {

void QAnimScript::PlayState(const char* state) {
    if (auto* a = anim.get()) a->Play(state, 0.0f);
}

void QAnimScript::StartPet() {
    cleaned = true;
    StopAllRoutines();
    PlayState("q_pet");
    AudioManager& audio = AudioManager::Instance(scene());
    if (AudioSource* sfx = audio.AudioSourceSfx())
        if (AudioData* d = audio.data.get()) sfx->PlayOneShot(d->sfxPetQ, 1.0f);
}

void QAnimScript::EndPet() {
    StopAllRoutines();
    PlayState("q_idle");
    cleaned = false;
}

void QAnimScript::Update() {
    if (!cleaned) {
        // Set before the start, so the following frames do not each start another routine.
        cleaned = true;
        StartRoutine(cleanSelf(static_cast<float>(engine::Random::Range(4, 12))));
    }
}

engine::Routine QAnimScript::cleanSelf(float wait) {
    co_await engine::WaitSeconds{wait};
    PlayState("q_clean");
    cleaned = false;
    co_await engine::WaitSeconds{static_cast<float>(engine::Random::Range(1, 4))};
    EndPet();
}

}  // namespace game
