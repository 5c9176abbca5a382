/*
 * Fills the card of one wish result and puts a wish's results into grid order with their new
 * marks. WishGridOrder sorts the drawn items into rarity groups and decides isNew for each entry;
 * SetItem takes an item and such a flag and switches the card's parts on or off to match. The
 * sprite helpers return null for a missing host or an index out of range, and SetItem then hides
 * the icon.
 */
#include "game/presentation/WishDisplayCardItem.h"

#include <array>
#include <deque>
#include <map>

#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
void Show(const engine::Handle<engine::GameObject>& o, bool shown) {
    if (engine::GameObject* g = o.get()) g->SetActive(shown);
}
}  // namespace

engine::SpriteRef ElementSprite(const PanelHost* mainVC, eElementType element) {
    if (!mainVC) return nullptr;
    const auto index = static_cast<std::size_t>(element);
    const std::vector<engine::SpriteRef>& sprites = mainVC->ElementalSpritesList();
    return index < sprites.size() ? sprites[index] : nullptr;
}

engine::SpriteRef ItemMarkSprite(const PanelHost* mainVC,
                                 const std::vector<engine::SpriteRef>& weaponTypeSprites, const CharacterDataTree& ch) {
    if (ch.WeaponType != eWeaponType::None) {
        // Slots start at the type numbered 1, so that type takes sprite 0.
        const auto index = static_cast<std::size_t>(ch.WeaponType) - 1;
        return index < weaponTypeSprites.size() ? weaponTypeSprites[index] : nullptr;
    }
    if (ch.Element == eElementType::None) return nullptr;
    return ElementSprite(mainVC, ch.Element);
}

void WishDisplayCardItem::SetItem(const CharacterPtr& ch, bool isNew) {
    if (!ch) return;
    const int rarity = ch->Rarity;
    if (engine::Image* base = Base.get()) {
        // Rarity 3 maps to colour 0 and rarity 5 to colour 2; a rarity without a colour leaves the
        // outline as it was.
        const int idx = rarity - 3;
        if (idx >= 0 && idx < static_cast<int>(RarityColors.size()))
            if (auto* outline = base->gameObject().GetComponent<engine::Outline>())
                outline->effectColor = RarityColors[static_cast<std::size_t>(idx)];
    }
    Show(NewIco, isNew);
    if (isNew) {
        // Both branches set the same five objects, so a card filled again keeps none of the
        // previous item's conversion marks.
        Show(ConvertHolder, false);
        Show(Convert4Constellation, false);
        Show(Convert4Overflow, false);
        Show(Convert5Constellation, false);
        Show(Convert5Overflow, false);
    } else {
        Show(ConvertHolder, rarity == 4 || rarity == 5);
        // A repeated 4-star with 7 copies shows the constellation object; at 8 it shows the
        // overflow one instead.
        Show(Convert4Constellation, rarity == 4 && ch->CopiesOwned < 8);
        Show(Convert4Overflow, rarity == 4 && ch->CopiesOwned >= 8);
        Show(Convert5Constellation, rarity == 5 && ch->CopiesOwned < 8);
        Show(Convert5Overflow, rarity == 5 && ch->CopiesOwned >= 8);
    }
    Show(ElementAndStarHolder, isNew || rarity < 4);
    if (engine::Image* item = Item.get()) item->sprite = ch->Splash;
    if (engine::Image* ico = ElementIco.get()) {
        ico->sprite = ItemMarkSprite(MainVC.get(), WeaponTypeSprites, *ch);
        ico->gameObject().SetActive(ico->sprite != nullptr);
    }
    for (std::size_t i = 0; i < Stars.size(); ++i) Show(Stars[i], static_cast<int>(i) < rarity);
}

std::vector<GridEntry> WishGridOrder(const std::vector<CharacterPtr>& chars) {
    // Five groups: 5-star characters, 5-star weapons, 4-star characters,
    // 4-star weapons, 3-star items. A first copy jumps to the front of its
    // group, so the newest arrival leads and repeats keep their draw order.
    std::array<std::deque<CharacterPtr>, 5> groups;
    for (const CharacterPtr& ch : chars) {
        if (!ch) continue;
        const bool weapon = ch->Element == eElementType::None;
        std::size_t g = 4;
        if (ch->Rarity == 5) g = weapon ? 1 : 0;
        else if (ch->Rarity == 4) g = weapon ? 3 : 2;
        // Pushing to the front reverses first copies: draws A and B, both new to the player, then
        // a repeated C in the same group come out as B, A, C.
        if (ch->CopiesOwned < 2) groups[g].push_front(ch);
        else groups[g].push_back(ch);
    }
    // Copies of an id in this wish; an item whose every owned copy came now
    // is new, on its first card only. Past ten copies it cannot all be new.
    std::map<std::int32_t, int> counts;
    for (const CharacterPtr& ch : chars)
        if (ch && ch->CopiesOwned <= 10) ++counts[ch->CharID];
    std::vector<GridEntry> out;
    for (auto& group : groups)
        for (CharacterPtr& ch : group) {
            GridEntry e{ch, false};
            auto it = counts.find(ch->CharID);
            // Two copies drawn and two owned marks the item new; two drawn and three owned does
            // not. Erasing the count keeps a second card of that id unmarked, and since the groups
            // are already ordered, the mark lands on the first card in the grid.
            if (it != counts.end() && it->second == ch->CopiesOwned) {
                e.isNew = true;
                counts.erase(it);
            }
            out.push_back(std::move(e));
        }
    return out;
}

}  // namespace game
