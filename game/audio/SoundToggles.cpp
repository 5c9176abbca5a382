/*
 * Turns clicks on the music and effects buttons into mute changes and repaints their labels and
 * icons. No mute state is held here: a click reads it from the audio manager, sets the opposite
 * there, and Refresh reads it back for both switches.
 */
#include "game/audio/SoundToggles.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "platform/localization/Localization.h"

namespace game {

namespace {
void Paint(engine::Text* label, engine::Image* icon, const char* key, const char* fallback, bool muted) {
    // Label and icon are each optional. When muted, a name such as Music is wrapped in a grey
    // colour tag; otherwise the plain name replaces the text, tag included.
    if (label) {
        const std::string name = platform::Loc().Get(key, fallback);
        label->text = muted ? "<color=#8A8D96>" + name + "</color>" : name;
    }
    if (icon) icon->color = muted ? engine::Color{0.45f, 0.45f, 0.5f, 0.8f} : engine::Color::White();
}
}  // namespace

void SoundToggles::Start() {
    // The listeners go through a handle, so a click that outlives this component is ignored.
    engine::Handle<SoundToggles> self(this);
    if (auto* b = MusicBtn.get()) b->onClick.AddListener([self] { if (self) self->ToggleMusic(); });
    if (auto* b = SfxBtn.get()) b->onClick.AddListener([self] { if (self) self->ToggleSfx(); });
    Refresh();
}

void SoundToggles::ToggleMusic() {
    AudioManager& a = AudioManager::Instance(scene());
    a.SetMusicMuted(!a.MusicMuted());
    Refresh();
}

void SoundToggles::ToggleSfx() {
    AudioManager& a = AudioManager::Instance(scene());
    const bool mute = !a.EffectsMuted();
    // The switch's own click is heard only when it turns the effects on.
    a.SetEffectsMuted(mute);
    Refresh();
}

void SoundToggles::Refresh() {
    AudioManager& a = AudioManager::Instance(scene());
    Paint(MusicLabel.get(), MusicIcon.get(), "MusicToggle", "Music", a.MusicMuted());
    Paint(SfxLabel.get(), SfxIcon.get(), "SfxToggle", "Sound", a.EffectsMuted());
}

}  // namespace game
