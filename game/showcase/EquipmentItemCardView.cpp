/*
 * Draws one equipped item on a card, as an artifact through SetEquipment or as a weapon through
 * SetWeapon. Both replace missing records with empty ones, send stats that have an icon through
 * setIcon and set the rarity with ShowStars. The two layouts share fields, so statTexts holds
 * sub-stats on an artifact but secondary stat, refinement and level on a weapon.
 */
#include "game/showcase/EquipmentItemCardView.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/showcase/ShowcaseFormat.h"
#include "game/host/PanelHost.h"

namespace game {

using showcase::ShortestText;

void EquipmentItemCardView::ResetItem() { gameObject().SetActive(false); }

// Either target may be null and is then left out, so a stat can be shown without an icon. The
// picture changes only when the stat maps to one of the two tables and the index lies inside it;
// otherwise the sprite stays as it was.
void EquipmentItemCardView::setIcon(const equipReliqSubStat& substat, engine::Image* img, engine::Text* txt,
                                    bool noPlusInFront) {
    if (img) {
        const showcase::StatIcon icon = showcase::IconForProp(substat.SubPropId);
        const auto index = static_cast<std::size_t>(icon.index);
        if (icon.table == showcase::StatIcon::Table::EquipStat && index < equipStatIcos.size()) {
            img->sprite = equipStatIcos[index];
        } else if (icon.table == showcase::StatIcon::Table::Element) {
            if (auto* main = MainVC.get(); main && index < main->ElementalSpritesList().size())
                img->sprite = main->ElementalSpritesList()[index];
        }
    }
    if (txt) txt->text = showcase::FormatStatValue(substat, noPlusInFront);
}

void EquipmentItemCardView::ShowStars(float rankLevel) {
    // Star i lights when the rank exceeds i: rank 4 lights stars 0 to 3 and leaves star 4 dark,
    // and rank 0 darkens the whole row.
    for (std::size_t i = 0; i < RarityIcos.size(); ++i)
        if (auto* star = RarityIcos[i].get()) star->SetActive(rankLevel > static_cast<float>(i));
}

void EquipmentItemCardView::SetEquipment(const equipItem& item) {
    gameObject().SetActive(true);
    const equipFlat flat = item.Flat.value_or(equipFlat{});
    const equipReliqMainStat main = flat.MainStat.value_or(equipReliqMainStat{});
    setIcon(equipReliqSubStat{main.MainPropId, main.StatValue}, MainStatIco.get(), MainStat.get(), true);
    if (auto* lvl = EqLvl.get()) lvl->text = "+" + ShortestText((item.Reliquary ? item.Reliquary->Level : 0.0f) - 1.0f);
    ShowStars(flat.RankLevel);
    for (std::size_t i = 0; i < statTexts.size(); ++i) {
        engine::Image* ico = i < statIcos.size() ? statIcos[i].get() : nullptr;
        engine::Text* txt = statTexts[i].get();
        // Texts beyond the item's sub-stats are cleared and their icons hidden, because the card
        // is reused and would otherwise keep the previous item's values.
        if (flat.SubStats && i < flat.SubStats->size()) {
            setIcon((*flat.SubStats)[i], ico, txt, false);
            if (ico) ico->gameObject().SetActive(true);
        } else {
            if (ico) ico->gameObject().SetActive(false);
            if (txt) txt->text = "";
        }
    }
}

void EquipmentItemCardView::SetWeapon(const equipItem& wep) {
    const equipFlat flat = wep.Flat.value_or(equipFlat{});
    const equipWeapon weapon = wep.Weapon.value_or(equipWeapon{});
    if (auto* name = WepName.get()) name->text = DBLocal::Instance().getItemNameById(flat.NameTextMapHash);
    if (const int cls = showcase::WeaponClassOfIcon(flat.Icon); cls >= 0)
        if (auto* icon = WepIcon.get()) icon->sprite = wepStatIcos[static_cast<std::size_t>(cls)];
    const int maxLv = showcase::MaxLevelForPhase(weapon.PromoteLevel);
    // Entry 0 is the number shown as main stat and entry 1 the secondary stat with its icon, so
    // both must exist before either is read.
    if (flat.WeaponStats && flat.WeaponStats->size() >= 2) {
        if (auto* m = MainStat.get()) m->text = ShortestText((*flat.WeaponStats)[0].StatValue);
        setIcon((*flat.WeaponStats)[1], MainStatIco.get(), statTexts.empty() ? nullptr : statTexts[0].get(), true);
    }
    if (statTexts.size() > 1)
        if (auto* refine = statTexts[1].get()) {
            // R1 stands when the reply has no refinement map. Stored ranks count from zero, so a
            // rank of 4 reads R5; with several entries the last one stays.
            refine->text = "R1";
            if (weapon.Refine)
                for (const auto& [affix, rank] : *weapon.Refine) refine->text = "R" + ShortestText(rank + 1.0f);
        }
    if (statTexts.size() > 2)
        if (auto* level = statTexts[2].get())
            level->text = "Lv. " + ShortestText(weapon.Level) + "/" + std::to_string(maxLv);
    ShowStars(flat.RankLevel);
}

}  // namespace game
