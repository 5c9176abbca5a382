/*
 * Builds small pieces that other screens place where they need them: the audio manager, the sound
 * switches, the animated pet, the loading spinner and the version label. Each builder creates its
 * objects, adds a game component, connects it and returns a reference to it. Two things outlast a
 * single call: the registered audio manager, which is reused instead of built twice, and the
 * sprite table behind the animation resolver.
 */
#include "app/screens/SmallWidgets.h"

#include <cmath>
#include <map>
#include <memory>

#include "app/screens/ScreenKit.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/ui/LoadingIconRotator.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/ui/QAnimScript.h"
#include "game/audio/SoundToggles.h"
#include "game/ui/VersionText.h"
#include "platform/audio/AudioService.h"

#ifndef GLIMMER_VERSION
#error "the app library is built with GLIMMER_VERSION"
#endif

namespace app {

using engine::Color;
using engine::GameObject;

std::string BuildVersion() { return GLIMMER_VERSION; }

// There is one manager at a time: while one is registered, a further call returns it, ignores
// `scene` and leaves the music as it is.
game::AudioManager& BuildAudioManager(engine::Scene& scene) {
    if (game::AudioManager* live = game::AudioManager::Registered()) return *live;
    GameObject& o = scene.CreateObject("AudioManager");
    platform::audio::AudioService& service = platform::audio::Shared();
    // Both sources sit on the manager's own object, music first and effects second; nothing
    // assigned here tells the manager which is which.
    auto& music = o.AddComponent<game::AudioSource>(service.Music());
    o.AddComponent<game::AudioSource>(service.Effects());
    auto& data = o.AddComponent<game::AudioData>();
    // The clips must be loaded before BGM_Ambient is read below, or the music source would be
    // given a clip that is not there yet.
    data.LoadStandardClips(service);
    auto& manager = o.AddComponent<game::AudioManager>();
    manager.data = &data;
    music.SetClip(data.BGM_Ambient);
    music.SetLoop(true);
    music.SetVolume(0.75f);
    // Started last, so the first sound already has its clip, loop and volume.
    music.Play();
    return manager;
}

// Two buttons of 160 with a gap of 10 fill the holder exactly: 170 + 160 = 330.
game::SoundToggles& BuildSoundToggles(GameObject& parent, float x, float y) {
    GameObject& holder = kit::Node(parent, "SoundToggles", x, y, 330, 80);
    auto& toggles = holder.AddComponent<game::SoundToggles>();
    struct Switch {
        const char* name;
        float x;
        engine::Handle<engine::Button>* button;
        engine::Handle<engine::Text>* label;
        engine::Handle<engine::Image>* icon;
    };
    const Switch switches[] = {{"MuteMusic", 0, &toggles.MusicBtn, &toggles.MusicLabel, &toggles.MusicIcon},
                          {"MuteSfx", 170, &toggles.SfxBtn, &toggles.SfxLabel, &toggles.SfxIcon}};
    // Each entry points at the handles inside `toggles`, so the assignments at the end of the loop
    // body fill the component itself.
    for (const Switch& s : switches) {
        auto& b = kit::MakeButton(holder, s.name, s.x, 0, 160, 72, kit::kPanelLight, "");
        auto& icon = kit::Picture(b.gameObject(), "Icon", 12, 12, 48, 48, kit::UiArt("Sound"));
        auto& label = kit::Label(b.gameObject(), "Label", 62, 0, 92, 72, "", 26, kit::kInk);
        // One line, shrunk to fit: "Музыка" or "Dźwięki" must not wrap.
        label.wrap = false;
        label.bestFit = true;
        label.minSize = 14;
        *s.button = &b;
        *s.label = &label;
        *s.icon = &icon;
    }
    return toggles;
}

// May be called repeatedly: each call sets an equivalent resolver, while the static table and its
// sprites stay for the whole run.
void InstallAnimSpriteResolver() {
    // One sprite per address, shared: the sprite streamer gives it its
    // texture once, and every frame of every clip showing it has it.
    static std::map<std::string, engine::SpriteRef> sprites;
    engine::Animator::SetSpriteResolver([](const std::string& address) {
        // operator[] adds an empty entry for a new address, which is then filled with a sprite
        // that knows only its address. Later requests get the same shared sprite.
        auto& s = sprites[address];
        if (!s) {
            s = std::make_shared<engine::Sprite>();
            s->address = address;
        }
        return s;
    });
}

// The resolver is installed first, so it is in place before the animator gets its clips. The image
// sits on the child "Figure", while script and animator share the parent node.
game::QAnimScript& BuildPetFigure(GameObject& parent, float x, float y, float size) {
    InstallAnimSpriteResolver();
    GameObject& pet = kit::Node(parent, "QPet", x, y, size, size);
    auto& figure = pet.AddChild("Figure").AddComponent<engine::Image>();
    figure.gameObject().Stretch();
    figure.sprite = kit::UiArt("Pet_idle");
    figure.preserveAspect = true;
    figure.raycastTarget = true;  // presses land here and reach the script
    auto& script = pet.AddComponent<game::QAnimScript>();
    script.anim = &pet.AddComponent<engine::Animator>(AnimClips("QAnim"));
    return script;
}

game::LoadingIconRotator& BuildSpinner(GameObject& parent, float x, float y, float size) {
    GameObject& icon = kit::Node(parent, "LoadingIcon", x, y, size, size);
    for (int i = 0; i < 8; ++i) {
        // Bead 0 at the top, then clockwise, each a little smaller and fainter.
        const float a = -1.5707963f + static_cast<float>(i) * 0.7853982f;
        // For size 100 the ring's radius is 36, and the beads shrink from 18 to 10 across. Bead 2
        // is two eighth-turns on from the top, at (36, 0). The step and the loop bound belong
        // together.
        const float r = std::round(size * 0.36f);
        const float d = std::round(size * (0.18f - 0.012f * static_cast<float>(i)));
        GameObject& bead = icon.AddChild("Bead" + std::to_string(i));
        bead.rect().anchorMin = bead.rect().anchorMax = {0.5f, 0.5f};
        bead.rect().anchoredPosition = {std::round(r * std::cos(a)), std::round(r * std::sin(a))};
        bead.rect().sizeDelta = {d, d};
        auto& img = bead.AddComponent<engine::Image>();
        // t ends at 7/8, so the last bead is not quite cream; its alpha is 1 - 0.77 = 0.23, still
        // visible.
        const float t = static_cast<float>(i) / 8.0f;
        img.color = Color::Lerp(kit::kGold, kit::kCream, t);
        img.color.a = 1.0f - 0.11f * static_cast<float>(i);
        img.cornerRadius = d * 0.5f;
        img.raycastTarget = false;
    }
    // Settings first, then shown: the first tick already uses them.
    icon.SetActive(false);
    auto& rot = icon.AddComponent<game::LoadingIconRotator>();
    rot.rotateAngleNumber = 8;
    icon.SetActive(true);
    return rot;
}

game::VersionText& BuildVersionLabel(GameObject& parent, float x, float y, const std::string& version) {
    auto& t = kit::Label(parent, "VersionText", x, y, 260, 40, "", 24, kit::kInkSoft, engine::TextAnchor::MiddleRight);
    auto& v = t.gameObject().AddComponent<game::VersionText>();
    v.text = &t;
    // Comes after the label is assigned, so the component has a text to write to.
    v.Show(version);
    return v;
}

}  // namespace app
