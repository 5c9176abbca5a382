/*
 * Builds one result card as a tree of scene objects, back to front, and hands its parts to the
 * WishDisplayCardItem on the card's root. The art, its mask and the shade hang under Base; the
 * stars, the new badge and the four conversion badges are siblings drawn over it. The art and
 * element pictures start empty, and the conversion badges start hidden, so a card needs its item
 * to be filled before it means anything.
 */
#include "app/screens/WishScreenParts.h"

#include "app/screens/ScreenKit.h"
#include "app/screens/WishScreens.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/presentation/WishDisplayCardItem.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using namespace kit;

// The offsets are symmetric for ten cards: index 0 gives -765 and index 9 gives -765 + 1530 = 765.
// The index is not clamped, so 10 would land at 935.
float GridCardX(int index) { return -765.0f + 170.0f * static_cast<float>(index); }

// The weapon-class marks, in eWeaponType order from Bow.
std::vector<engine::SpriteRef> WeaponTypeMarks() {
    std::vector<engine::SpriteRef> marks;
    for (const char* name : {"Wep_BOW", "Wep_CATA", "Wep_GS", "Wep_POLE", "Wep_SW"}) marks.push_back(UiArt(name));
    return marks;
}

game::WishDisplayCardItem& BuildGridCard(GameObject& grid, int index, game::MainWishViewController* mvc) {
    const float w = kGridCardWidth;
    const float h = kGridCardHeight;
    GameObject& card = Centered(grid, "Card" + std::to_string(index), GridCardX(index), 0, w, h);
    auto& item = card.AddComponent<game::WishDisplayCardItem>();
    card.AddComponent<engine::CanvasGroup>();  // the slide-in fades the whole card
    // Only stored here, so a null controller does not stop the card from being built.
    item.MainVC = mvc;
    item.RarityColors = {kRarity3, kRarity4, kRarity5};
    item.WeaponTypeSprites = WeaponTypeMarks();

    auto& base = card.AddChild("Base").AddComponent<engine::Image>();
    base.gameObject().Stretch();
    base.color = Color{0.10f, 0.11f, 0.20f, 1.0f};
    base.cornerRadius = 18;
    base.raycastTarget = false;
    auto& edge = base.gameObject().AddComponent<engine::Outline>();
    edge.effectDistance = {4, 4};
    // Clips what hangs under Base. The art is a square of h + 20, wider than the card, and would
    // otherwise spill over the neighbours.
    base.gameObject().AddComponent<engine::RectMask>();
    // The art is square: shown tall, the card keeps its middle strip. It
    // reaches the card's lower edge, so no bare strip shows under the shade.
    auto& art = CenteredPicture(base.gameObject(), "Item", 0, -10, h + 20, h + 20, nullptr);
    art.preserveAspect = true;
    auto& shade = base.gameObject().AddChild("Shade").AddComponent<engine::Image>();
    shade.gameObject().SetRect(0, h - 170, w, 170);
    shade.color = Color{0.02f, 0.02f, 0.07f, 0.78f};
    shade.raycastTarget = false;

    // A child of the card and not of Base, so the mask does not cut it and it draws over the
    // shade.
    GameObject& holder = card.AddChild("ElementAndStarHolder");
    holder.SetRect(0, h - 160, w, 150);
    auto& ico = CenteredPicture(holder, "ElementIco", 0, -28, 72, 72, nullptr);
    ico.preserveAspect = true;
    item.ElementIco = &ico;
    for (int i = 0; i < 5; ++i) {
        // The star centres run -56, -28, 0, 28, 56: the step equals the star width, so five stars
        // touch and stay centred. Stars keeps them from left to right.
        auto& s = CenteredPicture(holder, "Star" + std::to_string(i), -56.0f + 28.0f * static_cast<float>(i), 40, 28, 28,
                                  UiArt("Star"));
        item.Stars.emplace_back(s.gameObject());
    }

    auto& newIco = CenteredPicture(card, "NewIco", 0, 0, 74, 74, UiArt("NewBadge"));
    newIco.gameObject().rect().anchorMin = newIco.gameObject().rect().anchorMax = {0.0f, 0.0f};
    newIco.gameObject().rect().anchoredPosition = {30, 30};

    GameObject& convert = card.AddChild("ConvertHolder");
    convert.SetRect(8, h - 150, w - 16, 140);
    struct Badge {
        const char* name;
        const char* amount;
        const char* caption;
        Color colour;
        // Points at the item's own handle, so one loop can both build a badge and register it.
        engine::Handle<GameObject>* field;
    };
    const Badge badges[] = {
        {"Convert4Constellation", "2", "+1", kRarity4, &item.Convert4Constellation},
        {"Convert4Overflow", "5", "MAX", kRarity4, &item.Convert4Overflow},
        {"Convert5Constellation", "10", "+1", kRarity5, &item.Convert5Constellation},
        {"Convert5Overflow", "25", "MAX", kRarity5, &item.Convert5Overflow},
    };
    for (const Badge& b : badges) {
        GameObject& badge = convert.AddChild(b.name);
        badge.Stretch();
        auto& plate = badge.AddChild("Plate").AddComponent<engine::Image>();
        plate.gameObject().SetRect(4, 8, w - 24, 124);
        // The rarity colour at 35 percent strength, dark enough for the full-strength caption to
        // stand out on it.
        plate.color = Color{b.colour.r * 0.35f, b.colour.g * 0.35f, b.colour.b * 0.35f, 0.92f};
        plate.cornerRadius = 14;
        plate.raycastTarget = false;
        auto& tag = Label(badge, "Kind", 4, 12, w - 24, 40, b.caption, 26, b.colour, engine::TextAnchor::MiddleCenter, true);
        tag.raycastTarget = false;
        auto& glitter = CenteredPicture(badge, "Glitter", -26, 28, 46, 46, UiArt("Starglitter"));
        glitter.preserveAspect = true;
        Label(badge, "Amount", w * 0.5f - 14, 64, 60, 52, b.amount, 30, kInk, engine::TextAnchor::MiddleLeft, true);
        // All four start hidden while ConvertHolder stays active, so showing a conversion means
        // activating one badge.
        badge.SetActive(false);
        *b.field = badge;
    }

    item.Base = &base;
    item.Item = &art;
    item.ElementAndStarHolder = holder;
    item.NewIco = newIco.gameObject();
    item.ConvertHolder = convert;
    return item;
}

}  // namespace app
