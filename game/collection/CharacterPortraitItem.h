#pragma once
// The small square tile that shows one character or weapon: rarity-tinted
// background, portrait (or, for a bred character, a miniature doll built from
// part pictures), element icon, a veil over what is not owned, a marker for
// new pulls and a one-line label.
//
// Assigning a record only remembers it; the tile paints itself in the late
// update of the first frame in which it and all its parents are active, once
// per assignment. Tiles in hidden panels therefore cost nothing until shown.
// The new-pull marker follows the main screen's list of new items while the
// tile is shown, so a tile on another screen loses it once the item is
// looked at in the archive.
//
// Display modes (cachedType): "none" (and "", "cursed", "wepbanner"): the
// nickname cut to 11 characters + ".."; "level": "Lv. " + level; "gene": the
// full nickname, or "Coming Soon" for a record without a doll body.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CharacterPortraitItem final : public engine::Component {
public:
    // Asks the picture cache for "Assets/Art/" + path + file + ".png"; `done`
    // runs with the picture when it arrives (never for a missing one).
    using PictureRequest = std::function<void(const std::string& path, const std::string& file,
                                              std::function<void(engine::SpriteRef)> done)>;

    // --- Set in the scene -------------------------------------------------
    PanelHost* MainVC = nullptr;
    engine::Handle<engine::Button> portraitButt;
    engine::Handle<engine::Image> BG;
    engine::Handle<engine::Image> portraitImg;
    engine::Handle<engine::Image> Element;
    std::vector<engine::Color> RareColors;  // 4-star, 5-star, optional 3-star/cursed
    engine::Handle<engine::Text> CharName;
    engine::Handle<engine::GameObject> Unowned;
    engine::Handle<engine::GameObject> geneIco;  // may be absent
    std::vector<engine::Handle<engine::Image>> CursedCharImgs;
    PictureRequest RequestPicture;

    // --- State ------------------------------------------------------------
    CharacterPtr cachedCh;
    std::string cachedType = "none";
    bool didSet = false;

    void SetPortrait(const CharacterPtr& ch, const std::string& type);
    void RefreshPortrait();
    void SetCharIsNew();
    void DoSet();

    // The label a record gets in a display mode.
    static std::string LabelFor(const CharacterDataTree& ch, const std::string& type);

protected:
    void LateUpdate() override;

private:
    void PaintCatalogue(const CharacterDataTree& ch);
    bool PaintCursed(const CharacterDataTree& ch);

    engine::Handle<engine::GameObject> alert_;
    bool alertLooked_ = false;
};

}  // namespace game
