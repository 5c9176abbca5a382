/*
 * Shows a player's showcase reply and the details of one character from it. SetCharJson stores the
 * reply, fills the header, draws the first character and sets up the selection buttons. Those
 * buttons and the splash toggle lead back into setCharacterDetails, which redraws the whole
 * character. That method stores its character in cachedAv first, since the stat lookup getFromMap
 * reads from there. Service ids become catalogue ids through a table that is filled on first need.
 */
#include "game/showcase/PlayerCardView.h"

// Sections: wiring · the reply · one character (picture, level, talents,
// stats, equipment, sets) · lookups.

#include <algorithm>

#include "engine/anim/Tween.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/showcase/ShowcaseFormat.h"
#include "platform/localization/Localization.h"
#include "game/host/PanelHost.h"

namespace game {

using showcase::ShortestText;

// ---- wiring ----------------------------------------------------------------------------

void PlayerCardView::Start() {
    if (auto* toggle = toggleSplash.get()) toggle->onClick.AddListener([this] { OnToggleSplash(); });
    // The index is captured by value, so each button keeps its own position in the reply's
    // character list.
    for (std::size_t i = 0; i < charBtns.size(); ++i)
        if (auto* b = charBtns[i].get()) b->onClick.AddListener([this, i] { OnCharButton(i); });
}

void PlayerCardView::OnCharButton(std::size_t index) {
    // The buttons are shown by the length of ShowAvInfoList, but the details come from AvInfoList,
    // which may be shorter or absent; a click past its end does nothing.
    if (!cachedKestoObj || !cachedKestoObj->AvInfoList || index >= cachedKestoObj->AvInfoList->size()) return;
    // A copy: the detail must outlive a reply that a later lookup replaces.
    const avatarInfoItem av = (*cachedKestoObj->AvInfoList)[index];
    setCharacterDetails(av);
    // The button of the character on display is disabled and the others are enabled, so picking
    // index 2 leaves 2 unclickable until another one is chosen.
    for (std::size_t i = 0; i < charBtns.size(); ++i)
        if (auto* b = charBtns[i].get()) b->interactable = i != index;
}

void PlayerCardView::OnToggleSplash() {
    engine::Button* toggle = toggleSplash.get();
    if (!toggle) return;
    engine::GameObject* lock = toggle->gameObject().Find("LOCK");
    // The lock is active while the character is not owned, as setCharacterDetails sets it. A click
    // then only plays the warning and leaves useSplash alone.
    if (lock && lock->activeSelf()) {
        engine::CanvasGroup* msg = warningPopMsgItem.get();
        if (!msg) return;
        // Disabled until the two-second move completes, so further clicks cannot restart the
        // message halfway.
        toggle->interactable = false;
        engine::GameObject& o = msg->gameObject();
        // The toggle becomes usable again while the last message is still fading out for half a
        // second. A quick second click has to stop that fade, or it would work against the new
        // fade-in.
        engine::tween::Kill(o);
        engine::tween::Fade(o, 1.0f, 0.3f);
        // The previous run left the message at -80, so it is put back to its starting point before
        // it moves again.
        o.rect().anchoredPosition = {0, 0};
        // The completion runs about two seconds later, when either object may be gone, so it holds
        // handles and checks both.
        engine::Handle<engine::Button> toggleHandle(toggle);
        engine::Handle<engine::GameObject> msgObject(&o);
        // Up is negative y on our canvas.
        engine::tween::Move(o, {0, -80}, 2.0f).OnComplete([toggleHandle, msgObject] {
            if (auto* m = msgObject.get()) engine::tween::Fade(*m, 0.0f, 0.5f);
            if (auto* t = toggleHandle.get()) t->interactable = true;
        });
        return;
    }
    useSplash = !useSplash;
    // Before a first character has been shown there is nothing to redraw, and the new setting
    // takes effect with the next one. The copy keeps the argument separate from cachedAv, which
    // the call assigns to.
    if (cachedAv) {
        const avatarInfoItem av = *cachedAv;
        setCharacterDetails(av);
    }
}

// ---- the reply -----------------------------------------------------------------------------

void PlayerCardView::SetCharJson(const KestoPlayerObject& obj) {
    gameObject().SetActive(true);
    SetupKestoIdList();
    cachedKestoObj = obj;
    const KestoPlayerObject& reply = *cachedKestoObj;
    const game::playerInfo info = reply.PlayerInfo.value_or(game::playerInfo{});
    if (auto* t = playerName.get()) t->text = info.Nickname;
    if (auto* t = playerInfo.get()) t->text = "AR " + info.Level + " || WL " + info.WorldLv;
    if (info.ProfilePic)
        if (auto ch = CatalogueCharacter(info.ProfilePic->AvId))
            if (auto* icon = playerIcon.get()) icon->sprite = ch->Portrait;
    // The header above is filled even for a reply without characters; front() below needs a list
    // with at least one entry.
    if (!reply.AvInfoList || reply.AvInfoList->empty()) return;
    setCharacterDetails(reply.AvInfoList->front());

    // A missing list counts as zero and hides the whole row of buttons; with 3 entries, buttons 0
    // to 2 show and the rest are hidden.
    const std::size_t shown = info.ShowAvInfoList ? info.ShowAvInfoList->size() : 0;
    for (std::size_t i = 0; i < charBtns.size(); ++i) {
        engine::Button* b = charBtns[i].get();
        if (!b) continue;
        if (i >= shown) {
            b->gameObject().SetActive(false);
            continue;
        }
        b->gameObject().SetActive(true);
        // Button 0 starts disabled because the first character has just been drawn.
        b->interactable = i != 0;
        const showAvInfoList& entry = (*info.ShowAvInfoList)[i];
        if (auto ch = CatalogueCharacter(entry.AvId)) {
            if (i < charIconImgs.size())
                if (auto* img = charIconImgs[i].get()) img->sprite = ch->Portrait;
            if (i < charIconLevelTxts.size())
                if (auto* t = charIconLevelTxts[i].get()) t->text = entry.Lvl;
        }
    }
}

// ---- one character ----------------------------------------------------------------------------

void PlayerCardView::ShowRow(const std::vector<engine::Handle<engine::GameObject>>& row, bool shown) {
    for (const auto& h : row)
        if (auto* o = h.get()) o->SetActive(shown);
}

void PlayerCardView::setCharacterDetails(const avatarInfoItem& av) {
    // Stored before anything is drawn: getFromMap reads cachedAv, so a later assignment would
    // compute the stats from the previous character.
    cachedAv = av;
    const avatarInfoItem& a = *cachedAv;
    PanelHost* main = mainVC.get();
    const std::int32_t catalogueId = CatalogueId(a.avatarId);
    const CharacterPtr c = CatalogueCharacter(a.avatarId);

    // Picture, name, tint and constellations.
    bool owned = false;
    // For a character that the catalogue does not know, this block is skipped and owned stays
    // false, so the splash lock below is shown.
    if (c) {
        owned = c->CopiesOwned > 0;
        if (auto* splash = charSplash.get()) splash->sprite = owned && useSplash ? c->Splash : c->Portrait;
        if (auto* name = charMemeName.get()) name->text = c->Nickname();
        const int element = static_cast<int>(c->Element);
        // Elements count from 1 and the colour tables from 0, so element 1 uses entry 0. Element 0
        // would wrap to a huge index, hence the test for at least 1 before each use.
        const auto tintIndex = static_cast<std::size_t>(element - 1);
        if (element >= 1 && tintIndex < cardColors.size())
            if (auto* bg = CardBg.get()) bg->color = cardColors[tintIndex];
        // The length of the talent list is the number of unlocked constellations: with 2 entries,
        // markers 0 and 1 show as unlocked and the locks show from 2 on.
        const std::size_t k = a.TalentIdList ? a.TalentIdList->size() : 0;
        const bool haveTint = main && element >= 1 && tintIndex < main->ElementColorsList().size();
        for (std::size_t i = 0; i < conUnlocks.size(); ++i) {
            if (auto* on = conUnlocks[i].get()) {
                on->SetActive(i < k);
                if (haveTint)
                    if (auto* img = on->GetComponent<engine::Image>()) img->color = main->ElementColorsList()[tintIndex];
            }
            if (i < conLocks.size())
                if (auto* off = conLocks[i].get()) off->SetActive(i >= k);
        }
    }
    if (auto* toggle = toggleSplash.get())
        if (auto* lock = toggle->gameObject().Find("LOCK")) lock->SetActive(!owned);

    // Level line.
    if (auto* lv = charLv.get()) lv->text = showcase::CharacterLevelLine(a);

    // Talents.
    const auto slots = showcase::TalentSlots(a, catalogueId, isCharBurstFirst(catalogueId));
    for (std::size_t s = 0; s < slots.size(); ++s) {
        if (!slots[s].set) continue;
        if (s < charSkillHolder.size())
            if (auto* holder = charSkillHolder[s].get()) {
                engine::Color colour;
                const char* hex = slots[s].raised ? showcase::kRaisedTalentColour : showcase::kTalentColour;
                // The pointer steps over the first character of the colour text, so that the six
                // digits after it are parsed. The holder is recoloured only if the parsing
                // succeeds.
                if (engine::Color::FromHex(hex + 1, 6, colour)) holder->color = colour;
            }
        if (s < charSkillLvls.size())
            if (auto* t = charSkillLvls[s].get()) t->text = ShortestText(slots[s].level);
    }

    // Stats.
    const showcase::CharacterStats st = showcase::ComputeStats([this](int n) { return getFromMap(n); });
    auto put = [](engine::Handle<engine::Text>& h, const std::string& text) {
        if (auto* t = h.get()) t->text = text;
    };
    put(txt_HP, st.hp);
    put(txt_ATK, st.atk);
    put(txt_DEF, st.def);
    put(txt_CRITR, st.critRate);
    put(txt_CRITDAM, st.critDamage);
    put(txt_ER, st.energyRecharge);
    put(txt_EM, st.em);
    ShowRow(objs_EM, st.showEm);
    ShowRow(objs_CR, st.showCrit);
    ShowRow(objs_HEAL, st.showHeal);
    if (st.showHeal) put(txt_Heal, st.heal);
    // A negative icon number means there is no damage type to name, so it must be ruled out before
    // the number is cast to an index.
    if (st.damageIcon >= 0) {
        put(txt_EleBonus, st.damageBonus);
        put(txt_EleType, platform::Loc().Get(st.damageKey, st.damageLabel));
        if (!objs_DMG.empty())
            if (auto* row = objs_DMG[0].get()) {
                engine::Image* img = row->GetComponent<engine::Image>();
                // The row may carry its image itself or on a child, so the children are searched
                // only when the row has none.
                if (!img) img = row->GetComponentInChildren<engine::Image>(true);
                const auto e = static_cast<std::size_t>(st.damageIcon);
                if (img && main && e < main->ElementalSpritesList().size()) img->sprite = main->ElementalSpritesList()[e];
            }
    }
    ShowRow(objs_DMG, st.showDamage);
    const float critRate = getFromMap(20);
    // Scaling by 1000 makes the rounding act on tenths of a percent: 0.3114 becomes 311.4 and
    // rounds to 311, which is 31.1%.
    engine::Log::Line("numcritrate", critRate, " bigger ", critRate * 1000.0f, " rounded ",
                      showcase::NearestEven(critRate * 1000.0f), " crit txt?", st.critRate);

    // Equipment.
    for (auto& card : equipmentCardItems)
        if (auto* c2 = card.get()) c2->ResetItem();
    if (a.EquipList) {
        for (const auto& item : *a.EquipList) {
            // An item without a flat record gets an empty type and matches neither branch, which
            // is why the artifact branch can read Flat without a further test.
            const std::string type = item.Flat ? item.Flat->ItemType : std::string();
            if (type == "ITEM_RELIQUARY") {
                // After the cast to an unsigned type a negative slot would be very large, so the
                // single bounds test rejects it as well.
                const auto slot = static_cast<std::size_t>(showcase::ArtifactCardOf(item.Flat->EquipType));
                if (slot < equipmentCardItems.size())
                    if (auto* card = equipmentCardItems[slot].get()) card->SetEquipment(item);
            } else if (type == "ITEM_WEAPON") {
                if (auto* w = weaponCardItem.get()) w->SetWeapon(item);
            }
        }
    }

    // Active sets.
    if (auto* t = SetBonus.get())
        t->text = a.EquipList ? showcase::SetBonusText(*a.EquipList, [](const std::string& hash) {
            return DBLocal::Instance().getItemNameById(hash);
        })
                              : std::string();
}

// ---- lookups ------------------------------------------------------------------------------------

void PlayerCardView::SetupKestoIdList() {
    // The table is filled once and kept; with one entry or none it still counts as unfilled.
    if (kestoIdToCharId.size() > 1) return;
    showcase::FillKestoIdTable(kestoIdToCharId);
}

float PlayerCardView::getFromMap(int id) const {
    if (!cachedAv) return 0.0f;
    // The map is keyed by float, and the search compares for exact equality. That works because
    // small whole numbers such as 20 have an exact float value.
    const float* v = FindIn(cachedAv->fpMap, static_cast<float>(id));
    return v ? *v : 0.0f;
}

bool PlayerCardView::isCharBurstFirst(std::int64_t charId) {
    // Loaded on the first question and then kept for later characters; an empty list means it is
    // not loaded yet.
    if (burstFirstChars.empty()) burstFirstChars = showcase::BurstFirstCharacters();
    return std::find(burstFirstChars.begin(), burstFirstChars.end(), charId) != burstFirstChars.end();
}

std::int32_t PlayerCardView::CatalogueId(const std::string& serviceId) {
    SetupKestoIdList();
    auto it = kestoIdToCharId.find(serviceId);
    // An unknown id gives -1, which CatalogueCharacter turns into null. Using find rather than the
    // index operator keeps unknown ids from being added to the table.
    return it == kestoIdToCharId.end() ? -1 : it->second;
}

CharacterPtr PlayerCardView::CatalogueCharacter(const std::string& serviceId) {
    const std::int32_t id = CatalogueId(serviceId);
    PanelHost* main = mainVC.get();
    // Null covers both an unknown id and an absent host, so callers have to test the result before
    // using it.
    if (id < 0 || !main) return nullptr;
    return main->CharRefAt(id);
}

}  // namespace game
