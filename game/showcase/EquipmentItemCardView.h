#pragma once
// One small card of the player card: an artifact (five of them, one per
// slot) or the character's weapon. Icons come from the sprite tables set by
// the builder; values are formatted by ShowcaseFormat.

#include <array>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/showcase/KestoPlayerObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class PanelHost;

class EquipmentItemCardView : public engine::Component {
public:
    engine::Handle<PanelHost> MainVC;                    // ElementalSprites
    std::array<engine::SpriteRef, 8> equipStatIcos;        // by eEquipStat
    engine::Handle<engine::Text> MainStat;
    engine::Handle<engine::Image> MainStatIco;
    engine::Handle<engine::Text> EqLvl;
    std::vector<engine::Handle<engine::GameObject>> RarityIcos;
    std::vector<engine::Handle<engine::Text>> statTexts;
    std::vector<engine::Handle<engine::Image>> statIcos;
    engine::Handle<engine::Image> WepIcon;
    std::array<engine::SpriteRef, 5> wepStatIcos;          // by eWepStat
    engine::Handle<engine::Text> WepName;

    void ResetItem();
    void SetEquipment(const equipItem& item);
    void SetWeapon(const equipItem& wep);
    void setIcon(const equipReliqSubStat& substat, engine::Image* img, engine::Text* txt, bool noPlusInFront);

private:
    void ShowStars(float rankLevel);
};

}  // namespace game
