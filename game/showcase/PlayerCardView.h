#pragma once
// The player card: a fetched showcase shown as the account's name, level and
// icon, a row of buttons for its showcased characters, and the selected
// character's picture, level, constellations, talents, stats, artifacts,
// weapon and active sets. Service character ids are matched to our own
// catalogue through a fixed table; a character the player owns here can be
// shown with its splash picture, any other only with its portrait.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/showcase/EquipmentItemCardView.h"
#include "game/showcase/KestoPlayerObject.h"

namespace engine {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine

namespace game {

class PanelHost;

class PlayerCardView : public engine::Component {
public:
    engine::Handle<PanelHost> mainVC;  // CharRef, ElementColors, ElementalSprites
    engine::Handle<engine::Image> playerIcon;
    engine::Handle<engine::Text> playerName;
    engine::Handle<engine::Text> playerInfo;
    engine::Handle<engine::Image> CardBg;
    std::vector<engine::Color> cardColors;
    std::vector<engine::Handle<engine::Button>> charBtns;
    std::vector<engine::Handle<engine::Text>> charIconLevelTxts;
    std::vector<engine::Handle<engine::Image>> charIconImgs;
    engine::Handle<engine::Button> toggleSplash;
    engine::Handle<engine::CanvasGroup> warningPopMsgItem;
    engine::Handle<engine::Text> SetBonus;
    std::vector<engine::Handle<EquipmentItemCardView>> equipmentCardItems;  // 5, by slot
    engine::Handle<EquipmentItemCardView> weaponCardItem;
    std::vector<engine::Handle<engine::Text>> charSkillLvls;
    std::vector<engine::Handle<engine::Image>> charSkillHolder;
    std::vector<engine::Handle<engine::GameObject>> conUnlocks, conLocks;
    engine::Handle<engine::Image> charSplash;
    std::vector<engine::Handle<engine::GameObject>> objs_EM, objs_CR, objs_DMG, objs_HEAL;
    engine::Handle<engine::Text> charLv;
    engine::Handle<engine::Text> charMemeName;
    engine::Handle<engine::Text> txt_HP, txt_ATK, txt_DEF, txt_EM, txt_CRITR, txt_CRITDAM, txt_ER, txt_EleBonus,
        txt_EleType, txt_Heal;

    std::map<std::string, std::int32_t> kestoIdToCharId;
    std::optional<KestoPlayerObject> cachedKestoObj;
    bool useSplash = true;
    std::optional<avatarInfoItem> cachedAv;
    std::vector<std::int64_t> burstFirstChars;

    void SetCharJson(const KestoPlayerObject& obj);
    void SetupKestoIdList();
    void setCharacterDetails(const avatarInfoItem& av);
    float getFromMap(int id) const;
    bool isCharBurstFirst(std::int64_t charId);

    // The catalogue character of a service id, or null.
    CharacterPtr CatalogueCharacter(const std::string& serviceId);
    // The catalogue id of a service id, or -1.
    std::int32_t CatalogueId(const std::string& serviceId);

    // Presses, as the scene's buttons make them (tests call them too).
    void OnCharButton(std::size_t index);
    void OnToggleSplash();

protected:
    void Start() override;

private:
    void ShowRow(const std::vector<engine::Handle<engine::GameObject>>& row, bool shown);
};

}  // namespace game
