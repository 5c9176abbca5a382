#include "app/screens/DollBuilder.h"

#include <algorithm>

#include "app/screens/ScreenKit.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayerCache.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/breeder/DollHolder.h"
#include "game/breeder/DollHolder2D.h"

namespace app {

using engine::GameObject;

namespace {

// Back to front, as the part pictures are painted to stack, in the three
// groups the body clips move: the head behind the body, the body, the head
// in front. The five body layers share one place; the rig shows the doll's
// own.
const char* const kHeadBack[] = {"hairBack", "hairAccessoryBack"};
const char* const kBody[] = {"clothing_shirtBack", "baseAdult_TeenM", "baseAdult_TeenF", "baseAdult_AdultM",
                             "baseAdult_AdultF", "baseAdult_ChibiF", "clothing_pantsR", "clothing_pantsL",
                             "clothing_butt", "clothing_shirtFront", "clothing_armR", "clothing_armL"};
const char* const kHeadFront[] = {"headbase", "eyes"};
const char* const kFace[] = {"eyesblink", "mouth", "hairFront", "hairAccessoryFront"};

// Every part is drawn on one shared figure; the body clips scale the head
// about its centre and the body about the feet.
constexpr float kHeadCentreY = 200.0f;
constexpr float kFeetY = 720.0f;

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

GameObject& Group(GameObject& doll, const std::string& name, float pivotY) {
    GameObject& g = Stretched(doll, name);
    g.rect().pivot = {0.5f, pivotY / kDollCanvasH};
    return g;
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
    // Sixteen layers blended each frame cost more than the rest of a
    // screen: the doll is drawn as one picture while it holds still.
    doll.AddComponent<engine::LayerCache>();
    // Layers stay hidden until their picture arrives: an empty one would
    // draw as a blank block.
    auto layer = [](GameObject& under, const char* part) {
        auto& img = Stretched(under, part).AddComponent<engine::Image>();
        img.raycastTarget = false;
        img.gameObject().SetActive(false);
    };
    GameObject& headBack = Group(doll, "HeadBack", kHeadCentreY);
    for (const char* part : kHeadBack) layer(headBack, part);
    GameObject& body = Group(doll, "Body", kFeetY);
    for (const char* part : kBody) layer(body, part);
    GameObject& headFront = Group(doll, "HeadFront", kHeadCentreY);
    for (const char* part : kHeadFront) layer(headFront, part);
    layer(Stretched(headFront, "Gaze"), "eyespupils");
    for (const char* part : kFace) layer(headFront, part);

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
    GameObject& headBack = Group(doll, "HeadBack", kHeadCentreY);
    add(rig.HairSprites, layer(headBack, "hairBack"));
    add(rig.ClothingSprites, layer(headBack, "hairAccessoryBack"));
    GameObject& bodyGroup = Group(doll, "Body", kFeetY);
    add(rig.ClothingSprites, layer(bodyGroup, "clothing_shirtBack"));
    // The layered rig's body is one skin layer with the common body picture.
    auto& body = layer(bodyGroup, "baseAdult_TeenM");
    body.sprite = std::make_shared<engine::Sprite>();
    body.sprite->address = "Assets/Art/Doll/0Default/baseAdult_TeenM.png";
    add(rig.SkinSprites, body);
    for (const char* part : {"clothing_pantsR", "clothing_pantsL", "clothing_butt", "clothing_shirtFront", "clothing_armR",
                             "clothing_armL"})
        add(rig.ClothingSprites, layer(bodyGroup, part));
    GameObject& headFront = Group(doll, "HeadFront", kHeadCentreY);
    auto& head = layer(headFront, "headbase");
    add(rig.SpecialSprites, head);
    add(rig.SkinSprites, head);
    add(rig.SpecialSprites, layer(headFront, "eyes"));
    add(rig.SpecialSprites, layer(Stretched(headFront, "Gaze"), "eyespupils"));
    auto& lids = layer(headFront, "eyesblink");
    lids.gameObject().SetActive(false);
    add(rig.SpecialSprites, lids);
    add(rig.SpecialSprites, layer(headFront, "mouth"));
    add(rig.HairSprites, layer(headFront, "hairFront"));
    add(rig.ClothingSprites, layer(headFront, "hairAccessoryFront"));

    rig.anim = &anim;
    rig.comingSoonObj = &soon.gameObject();
    rig.dollObj = &doll;
    return rig;
}

}  // namespace app
