/*
 * Plays a button's click sound through the manager's effects player. AddPlaySound puts the
 * component on the button and hooks the click; Play then looks up the chosen clip afresh, and does
 * nothing while the manager has no clip data.
 */
#include "game/audio/PlaySoundInstance.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/audio/AudioManager.h"

namespace game {

void PlaySoundInstance::Play() {
    AudioManager& manager = AudioManager::Instance(scene());
    AudioData* d = manager.data.get();
    if (!d) return;
    const UISFX& ui = d->uiSFX;
    // A value from the table overwrites the component's clip; one outside it, such as 9, leaves
    // the clip that was set beforehand.
    switch (selectedClip) {
        case ClipToPlay::popIn: clip = ui.popIn; break;
        case ClipToPlay::popInDeep: clip = ui.popInDeep; break;
        case ClipToPlay::popOut: clip = ui.popOut; break;
        case ClipToPlay::toggleOn: clip = ui.toggleOn; break;
        case ClipToPlay::toggleOff: clip = ui.toggleOff; break;
        case ClipToPlay::confirm: clip = ui.confirm; break;
        case ClipToPlay::petQ: clip = d->sfxPetQ; break;
        case ClipToPlay::whoosh: clip = ui.whoosh; break;
        case ClipToPlay::publish: clip = ui.publish; break;
        default: break;  // the component's own clip
    }
    if (AudioSource* sfx = manager.AudioSourceSfx()) sfx->PlayOneShot(clip, volume);
}

PlaySoundInstance& AddPlaySound(engine::Button& button, ClipToPlay sound, float volume) {
    auto& p = button.gameObject().AddComponent<PlaySoundInstance>();
    p.selectedClip = sound;
    p.volume = volume;
    // The listener holds a handle, so a click after the component is gone does nothing.
    engine::Handle<PlaySoundInstance> h(p);
    button.onClick.AddListener([h] {
        if (PlaySoundInstance* s = h.get()) s->Play();
    });
    return p;
}

}  // namespace game
