#include "app/screens/WishScreenParts.h"

#include <cmath>

#include "app/screens/ScreenKit.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/presentation/WishResultController.h"

namespace app {

using namespace kit;

void BuildSplashCard(GameObject& resultView, game::WishResultController& rc) {
    GameObject& card = resultView.AddChild("SplashCard");
    card.Stretch();
    struct Glow {
        const char* name;
        Color colour;
        std::vector<engine::Handle<GameObject>>* list;
    };
    const Glow glows[] = {{"Sparkle3", kRarity3, &rc.Sparkle3}, {"Sparkle4", kRarity4, &rc.Sparkle4},
                          {"Sparkle5", kRarity5, &rc.Sparkle5}};
    for (const Glow& g : glows) {
        GameObject& holder = Centered(card, g.name, 0, 0, 10, 10);

        // A scatter of glints round the art; more of them the rarer the item.
        const int count = g.list == &rc.Sparkle3 ? 3 : g.list == &rc.Sparkle4 ? 5 : 8;
        for (int i = 0; i < count; ++i) {
            const float a = 0.8f * static_cast<float>(i) + 0.3f;
            const float r = 400.0f + 40.0f * static_cast<float>(i % 3);
            const float s = 60.0f + 18.0f * static_cast<float>((i * 7) % 4);
            CenteredPicture(holder, "Glint" + std::to_string(i), r * std::cos(a) * 1.25f, r * std::sin(a) * 0.8f, s, s,
                            UiArt("Sparkle"), g.colour);
        }
        g.list->emplace_back(holder);
    }
    // Splash art is 560x784; shown 1:1 once its entrance ends.
    auto& art = CenteredPicture(card, "SplashArt", 0, -40, 560, 784, nullptr);
    art.preserveAspect = true;
    // A border in the rarity's colour that moves with the art; opaque strips
    // are the cheapest thing to draw.
    for (const Glow& g : glows) {
        GameObject& border = art.gameObject().AddChild(std::string("Border") + g.name[7]);
        border.Stretch();
        const float t = 8;
        const float rects[][4] = {{-t, -t, 560 + 2 * t, t}, {-t, 784, 560 + 2 * t, t}, {-t, 0, t, 784}, {560, 0, t, 784}};
        for (const auto& r : rects) {
            auto& strip = border.AddChild("Edge").AddComponent<engine::Image>();
            strip.gameObject().SetRect(r[0], r[1], r[2], r[3]);
            strip.color = g.colour;
            strip.raycastTarget = false;
        }
        g.list->emplace_back(border);
    }
    // The reveal's flash covers the art only: a full-screen translucent
    // layer would cost a frame's budget on its own.
    CenteredPicture(card, "RevealFlash", 0, 0, 560, 784, nullptr, Color{1, 1, 1, 0});

    // The name plate grows with the name: a row laid out to its content.
    GameObject& plate = Centered(card, "NamePlate", 0, 300, 600, 110);
    auto& plateBg = plate.AddComponent<engine::Image>();
    plateBg.color = Color{0.03f, 0.04f, 0.10f, 0.72f};
    plateBg.cornerRadius = 22;
    plateBg.raycastTarget = false;
    auto& row = plate.AddComponent<engine::HorizontalLayoutGroup>();
    row.padding = {28, 40, 10, 10};
    row.spacing = 18;
    row.childAlignment = engine::TextAnchor::MiddleLeft;
    row.childControlWidth = true;
    auto& fit = plate.AddComponent<engine::ContentSizeFitter>();
    fit.horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    fit.verticalFit = engine::ContentSizeFitter::Fit::Unconstrained;
    auto& element = Centered(plate, "Element", 0, 0, 88, 88).AddComponent<engine::Image>();
    element.preserveAspect = true;
    element.raycastTarget = false;
    auto& elementSize = element.gameObject().AddComponent<engine::LayoutElement>();
    elementSize.preferredWidth = 88;
    auto& name = Centered(plate, "SplashName", 0, 0, 400, 90).AddComponent<engine::Text>();
    name.fontSize = 60;
    name.bold = true;
    name.wrap = false;
    name.color = kInk;
    name.alignment = engine::TextAnchor::MiddleLeft;
    // The stars stand on the plate, centred over the name and inside the
    // art's frame, on a backing of their own so they read over any art; the
    // row fits whichever of the five are shown.
    GameObject& stars = Centered(plate, "StarsRow", 0, 0, 5 * 56, 60);
    stars.rect().anchorMin = stars.rect().anchorMax = {0.5f, 0.0f};
    stars.rect().pivot = {0.5f, 1.0f};
    stars.rect().anchoredPosition = {0, -6};
    stars.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    auto& starsBg = stars.AddComponent<engine::Image>();
    starsBg.color = Color{0.03f, 0.04f, 0.10f, 0.6f};
    starsBg.cornerRadius = 30;
    starsBg.raycastTarget = false;
    auto& starRow = stars.AddComponent<engine::HorizontalLayoutGroup>();
    starRow.padding = {14, 14, 4, 4};
    starRow.spacing = 4;
    starRow.childAlignment = engine::TextAnchor::MiddleCenter;
    stars.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < 5; ++i) {
        auto& s = CenteredPicture(stars, "Star" + std::to_string(i), 0, 0, 52, 52, UiArt("Star"));
        rc.Stars.emplace_back(s.gameObject());
    }

    rc.SplashAnim = &card.AddComponent<engine::Animator>(AnimClips("WishSplash"));
    rc.SplashImg = &art;
    rc.SplashName = &name;
    rc.Element = &element;
}

}  // namespace app
