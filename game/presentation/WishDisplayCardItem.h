#pragma once
// One card of the ten-pull grid: the item's art in a rarity-coloured frame,
// its element and stars, a "new" mark for a first copy, and for a repeat
// 4- or 5-star the badge saying whether the copy still adds a constellation
// or is past the cap.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace engine {
class Image;
}

namespace game {

class WishDisplayCardItem : public engine::Component {
public:
    engine::Handle<PanelHost> MainVC;
    engine::Handle<engine::Image> Base, ElementIco, Item;
    std::vector<engine::Color> RarityColors;  // by rarity - 3
    std::vector<engine::Handle<engine::GameObject>> Stars;
    engine::Handle<engine::GameObject> ElementAndStarHolder, NewIco, ConvertHolder;
    engine::Handle<engine::GameObject> Convert4Constellation, Convert4Overflow;
    engine::Handle<engine::GameObject> Convert5Constellation, Convert5Overflow;
    // The weapon-class marks, by eWeaponType - 1: a weapon has no element
    // to show, so its kind stands where a character's element does.
    std::vector<engine::SpriteRef> WeaponTypeSprites;

    void SetItem(const CharacterPtr& ch, bool isNew);
};

// The element icon of the main screen's table, or null when the table (or
// the main screen) has none for it.
engine::SpriteRef ElementSprite(const PanelHost* mainVC, eElementType element);

// The mark beside an item's stars: a weapon's class mark, a character's
// element icon; null when there is none (then nothing is shown, not an
// empty ring).
engine::SpriteRef ItemMarkSprite(const PanelHost* mainVC,
                                 const std::vector<engine::SpriteRef>& weaponTypeSprites, const CharacterDataTree& ch);

// Where a ten-pull's items go on the grid, and which cards read "new".
struct GridEntry {
    CharacterPtr item;
    bool isNew = false;
};
std::vector<GridEntry> WishGridOrder(const std::vector<CharacterPtr>& chars);

}  // namespace game
