#include "app/screens/WishScreenParts.h"

#include "app/screens/ScreenKit.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/presentation/WishVidView.h"

namespace app {

using namespace kit;

game::WishVidView& BuildWishVid(GameObject& root) {
    GameObject& view = root.AddChild("WishVidView");
    view.Stretch();
    view.AddComponent<engine::Button>();  // a tap anywhere on the running animation
    auto& vid = view.AddComponent<game::WishVidView>();

    GameObject& anim = view.AddChild("WishAnim");
    anim.Stretch();
    NightSky(anim, "Sky", 1.0f);  // the tap lands here and reaches the view's button
    CenteredPicture(anim, "Halo", 0, 0, 480, 480, UiArt("Sparkle"), kRarity5).color.a = 0;
    for (const char* m : {"Meteor3", "Meteor4", "Meteor5", "Meteor5CR"}) {
        std::string art = std::string("Wish_") + (m + 6) + "Star";
        if (std::string(m) == "Meteor5CR") art = "Wish_5StarCR";
        // The pictures put the star's head at 42% / 62% of their frame; the
        // pivot there lands the head at the screen's centre. Drawn 1:1 (the
        // clips move and fade it, never scale it): a stretched full-screen
        // picture costs the software renderer most of a frame.
        CenteredPicture(anim, m, 0, 0, 1280, 720, UiArt(art)).gameObject().SetActive(false);
        GameObject& placed = *anim.Find(m);
        placed.rect().pivot = {0.42f, 0.62f};
    }
    CenteredPicture(anim, "Prism", 0, 0, 560, 560, UiArt("Sparkle")).gameObject().SetActive(false);
    GameObject& multi = Centered(anim, "MultiStars", 0, 0, 10, 10);
    for (int i = 0; i < 5; ++i)
        CenteredPicture(multi, "Trail" + std::to_string(i), 0, 0, 96 - 8 * i, 96 - 8 * i, UiArt("Sparkle"));
    CenteredPicture(anim, "Flash", 0, 0, 1920, 1080, nullptr, Color::White()).gameObject().rect().localScale = {0, 0};
    auto& animator = anim.AddComponent<engine::Animator>(AnimClips("WishVid"));

    // Part of the animation: it goes when the animation does.
    auto& skip = RoundButton(anim, "SkipAnim", 1920 - 260, 40, 220, 80, Tr("Skip", "Skip"));
    skip.gameObject().SetActive(false);
    game::AddPlaySound(skip, game::ClipToPlay::whoosh);

    vid.SkipAnim = &skip;
    vid.wishAnim = &animator;
    vid.MultiStarObjs.emplace_back(multi);
    return vid;
}

}  // namespace app
