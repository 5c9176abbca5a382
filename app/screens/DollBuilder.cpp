#include "app/screens/DollBuilder.h"

#include <algorithm>

#include "app/screens/ScreenKit.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/breeder/DollHolder.h"
#include "game/breeder/DollHolder2D.h"

namespace app {

using engine::GameObject;

namespace {

// Back to front, as the part pictures are painted to stack. The five body
// layers share one place; the rig shows the doll's own.
const char* const kBackLayers[] = {"hairBack", "hairAccessoryBack", "clothing_shirtBack", "baseAdult_TeenM",
                                   "baseAdult_TeenF", "baseAdult_AdultM", "baseAdult_AdultF", "baseAdult_ChibiF",
                                   "clothing_pantsR", "clothing_pantsL", "clothing_butt", "clothing_shirtFront",
                                   "clothing_armR", "clothing_armL", "headbase", "eyes"};
const char* const kFrontLayers[] = {"eyesblink", "mouth", "hairFront", "hairAccessoryFront"};

GameObject& FitCanvas(GameObject& root, float w, float h) {
    GameObject& fit = root.AddChild("Fit");
    fit.rect().anchorMin = fit.rect().anchorMax = {0.5f, 0.5f};
    fit.rect().pivot = {0.5f, 0.5f};
    fit.rect().anchoredPosition = {0, 0};
    fit.rect().sizeDelta = {kDollCanvasW, kDollCanvasH};
    const float k = std::min(w / kDollCanvasW, h / kDollCanvasH);
    fit.rect().localScale = {k, k};
    return fit;
}

GameObject& Stretched(GameObject& parent, const std::string& name) {
    GameObject& o = parent.AddChild(name);
    o.Stretch();
    return o;
}

}  // namespace

game::DollHolder2D& BuildDoll2D(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    GameObject& root = kit::Node(parent, name, x, y, w, h);
    auto& rig = root.AddComponent<game::DollHolder2D>();
    auto& anim = root.AddComponent<engine::Animator>(AnimClips("Doll2D"));

    auto& soon = kit::Picture(root, "ComingSoon", 0, 0, w, h, kit::UiArt("Doll_ComingSoon"));
    soon.gameObject().SetActive(false);

    GameObject& fit = FitCanvas(root, w, h);
    GameObject& doll = Stretched(fit, "Doll");
    // Layers stay hidden until their picture arrives: an empty one would
    // draw as a blank block.
    auto layer = [](GameObject& under, const char* part) {
        auto& img = Stretched(under, part).AddComponent<engine::Image>();
        img.raycastTarget = false;
        img.gameObject().SetActive(false);
    };
    for (const char* part : kBackLayers) layer(doll, part);
    layer(Stretched(doll, "Gaze"), "eyespupils");
    for (const char* part : kFrontLayers) layer(doll, part);

    auto& pokeArea = kit::Panel(root, "PokeArea", 0, 0, w, h, engine::Color::Clear());
    auto& poke = pokeArea.gameObject().AddComponent<engine::Button>();
    poke.targetGraphic = &pokeArea;
    poke.pressedColor = engine::Color::White();

    rig.pokeButt = &poke;
    rig.anim = &anim;
    rig.comingSoonObj = &soon.gameObject();
    rig.dollObj = &doll;
    return rig;
}

game::DollHolder& BuildLayeredDoll(GameObject& parent, const std::string& name, float x, float y, float w, float h) {
    GameObject& root = kit::Node(parent, name, x, y, w, h);
    auto& rig = root.AddComponent<game::DollHolder>();
    auto& anim = root.AddComponent<engine::Animator>(AnimClips("Doll"));
    auto& soon = kit::Picture(root, "ComingSoon", 0, 0, w, h, kit::UiArt("Doll_ComingSoon"));
    soon.gameObject().SetActive(false);

    GameObject& fit = FitCanvas(root, w, h);
    GameObject& doll = Stretched(fit, "Doll");
    auto layer = [](GameObject& under, const std::string& part) -> engine::SpriteRenderer& {
        return Stretched(under, part).AddComponent<engine::SpriteRenderer>();
    };
    auto add = [](game::DollHolder::Layers& group, engine::SpriteRenderer& r) { group.emplace_back(&r); };
    add(rig.HairSprites, layer(doll, "hairBack"));
    add(rig.ClothingSprites, layer(doll, "hairAccessoryBack"));
    add(rig.ClothingSprites, layer(doll, "clothing_shirtBack"));
    // The layered rig's body is one skin layer with the common body picture.
    auto& body = layer(doll, "baseAdult_TeenM");
    body.sprite = std::make_shared<engine::Sprite>();
    body.sprite->address = "Assets/Art/Doll/0Default/baseAdult_TeenM.png";
    add(rig.SkinSprites, body);
    for (const char* part : {"clothing_pantsR", "clothing_pantsL", "clothing_butt", "clothing_shirtFront", "clothing_armR",
                             "clothing_armL"})
        add(rig.ClothingSprites, layer(doll, part));
    auto& head = layer(doll, "headbase");
    add(rig.SpecialSprites, head);
    add(rig.SkinSprites, head);
    add(rig.SpecialSprites, layer(doll, "eyes"));
    add(rig.SpecialSprites, layer(Stretched(doll, "Gaze"), "eyespupils"));
    auto& lids = layer(doll, "eyesblink");
    lids.gameObject().SetActive(false);
    add(rig.SpecialSprites, lids);
    add(rig.SpecialSprites, layer(doll, "mouth"));
    add(rig.HairSprites, layer(doll, "hairFront"));
    add(rig.ClothingSprites, layer(doll, "hairAccessoryFront"));

    rig.anim = &anim;
    rig.comingSoonObj = &soon.gameObject();
    rig.dollObj = &doll;
    return rig;
}

}  // namespace app
