/*
 * Builds the player showcase as two overlays, an id lookup panel and a player card, and opens the
 * first on request. The builders create nodes with the kit helpers, add the game's view or
 * controller component and store the new widgets in its fields, often in lists where the position
 * says which character, slot or stat is meant. BuildShowcaseScreens makes the lookup, then the
 * card, and finally links the first to the second. Both roots are left inactive, and OpenShowcase
 * finds the lookup panel again by its object name.
 */
#include "app/screens/ShowcaseScreens.h"

// Sections: small pieces · equipment cards · the player card · the lookup
// panel · opening.

#include "app/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/showcase/EquipmentItemCardView.h"
#include "game/showcase/PlayerCardView.h"
#include "game/showcase/ShowcaseLookup.h"
#include "game/host/PanelHost.h"

namespace app {

using namespace kit;

namespace {

// ---- small pieces ---------------------------------------------------------------

// Background tints of the card per element (Pyro .. Geo), deep enough for
// light text on top; opaque, so nothing beneath shows through.
const Color kCardColors[] = {
    Color{0.36f, 0.14f, 0.12f, 1.0f},  // Pyro
    Color{0.11f, 0.20f, 0.38f, 1.0f},  // Hydro
    Color{0.10f, 0.30f, 0.28f, 1.0f},  // Anemo
    Color{0.25f, 0.15f, 0.38f, 1.0f},  // Electro
    Color{0.17f, 0.29f, 0.11f, 1.0f},  // Dendro
    Color{0.16f, 0.28f, 0.36f, 1.0f},  // Cryo
    Color{0.33f, 0.24f, 0.10f, 1.0f},  // Geo
};
// Translucent, unlike the tints above, so the colour of the card behind also shades the inner
// panels drawn with it.
const Color kCardInner{0.04f, 0.05f, 0.09f, 0.55f};

// Hides the panel instead of destroying it, so it can be shown again with its wiring intact. The
// listener holds a handle rather than a reference: if the panel is gone when the button fires,
// get() yields null and the press does nothing.
void Closer(engine::Button& button, GameObject& panel) {
    engine::Handle<GameObject> target(&panel);
    button.onClick.AddListener([target] {
        if (auto* p = target.get()) p->SetActive(false);
    });
}

// Always makes five stars, left to right, so the index in the result is the star's place in the
// row. The step is size + 2: with x = 14 and size = 16 they start at 14, 32, 50, 68 and 86.
std::vector<engine::Handle<GameObject>> Stars(GameObject& parent, float x, float y, float size) {
    std::vector<engine::Handle<GameObject>> stars;
    for (int i = 0; i < 5; ++i) {
        auto& star = Picture(parent, "Star" + std::to_string(i), x + static_cast<float>(i) * (size + 2), y, size, size,
                             UiArt("Star"));
        star.raycastTarget = false;
        stars.emplace_back(&star.gameObject());
    }
    return stars;
}

// A name's place in its list becomes its index in the card's table, so Stat_CR is stat 4 and
// Wep_SW is weapon 4. Reordering a list changes which art an index shows, and both loop bounds
// have to match the list lengths. The host pointer is only stored.
void FillIconTables(game::EquipmentItemCardView& card, game::PanelHost* mvc) {
    const char* stats[8] = {"Stat_HP", "Stat_ATK", "Stat_DEF", "Stat_EM", "Stat_CR", "Stat_CD", "Stat_ER", "Stat_HEAL"};
    for (std::size_t i = 0; i < 8; ++i) card.equipStatIcos[i] = UiArt(stats[i]);
    const char* weapons[5] = {"Wep_BOW", "Wep_CATA", "Wep_GS", "Wep_POLE", "Wep_SW"};
    for (std::size_t i = 0; i < 5; ++i) card.wepStatIcos[i] = UiArt(weapons[i]);
    card.MainVC = mvc;
}

// ---- equipment cards -------------------------------------------------------------

game::EquipmentItemCardView& ArtifactCard(GameObject& parent, int slot, float x, float y,
                                          game::PanelHost* mvc) {
    // The slot serves only to name the object, "Artifact0" for slot 0; the caller works out the
    // position. The texts and the main icon start empty and are reached later through the card's
    // fields.
    auto& bg = Panel(parent, "Artifact" + std::to_string(slot), x, y, 285, 150, kCardInner, 18);
    GameObject& o = bg.gameObject();
    auto& card = o.AddComponent<game::EquipmentItemCardView>();
    FillIconTables(card, mvc);
    auto& ico = Picture(o, "MainStatIco", 12, 10, 40, 40);
    ico.preserveAspect = true;
    card.MainStatIco = &ico;
    auto& main = Label(o, "MainStat", 58, 10, 130, 40, "", 28, kInk, TextAnchor::MiddleLeft, true);
    main.wrap = false;
    card.MainStat = &main;
    auto& lvl = Label(o, "EqLvl", 190, 10, 82, 40, "", 24, kGold, TextAnchor::MiddleRight, true);
    lvl.wrap = false;
    card.EqLvl = &lvl;
    card.RarityIcos = Stars(o, 14, 54, 16);
    for (int i = 0; i < 4; ++i) {
        // Sub-stats fill a grid of two columns, row by row. For i = 3 the column is 1 and the row
        // is 1, giving sx = 148 and sy = 112; its text then spans 180 to 280, just inside the
        // 285-wide card.
        const float sx = 12.0f + static_cast<float>(i % 2) * 136.0f;
        const float sy = 78.0f + static_cast<float>(i / 2) * 34.0f;
        auto& sIco = Picture(o, "SubIco" + std::to_string(i), sx, sy, 28, 28);
        sIco.preserveAspect = true;
        auto& sTxt = Label(o, "SubTxt" + std::to_string(i), sx + 32, sy - 2, 100, 32, "", 21, kInkSoft);
        sTxt.wrap = false;
        sTxt.bestFit = true;
        sTxt.minSize = 14;
        // Icon and text are appended in the same pass, so one index names the same sub-stat in
        // both lists.
        card.statIcos.emplace_back(&sIco);
        card.statTexts.emplace_back(&sTxt);
    }
    // An artifact card starts hidden, so a slot nobody fills shows no empty box. The weapon card
    // is left active instead.
    o.SetActive(false);
    return card;
}

// Uses the same component as the artifact cards but fills it differently: WepIcon and WepName are
// set, while EqLvl and statIcos get nothing. Code that handles both kinds of card must not count
// on the same fields being present.
game::EquipmentItemCardView& WeaponCard(GameObject& parent, float x, float y, game::PanelHost* mvc) {
    auto& bg = Panel(parent, "WeaponCard", x, y, 580, 170, kCardInner, 18);
    GameObject& o = bg.gameObject();
    auto& card = o.AddComponent<game::EquipmentItemCardView>();
    FillIconTables(card, mvc);
    auto& wep = Picture(o, "WepIcon", 14, 14, 110, 110);
    wep.preserveAspect = true;
    card.WepIcon = &wep;
    auto& name = Label(o, "WepName", 140, 10, 430, 44, "", 28, kInk, TextAnchor::MiddleLeft, true);
    name.wrap = false;
    name.bestFit = true;
    name.minSize = 16;
    card.WepName = &name;
    auto& atkIco = Picture(o, "BaseAtkIco", 140, 62, 34, 34, UiArt("Stat_ATK"));
    atkIco.preserveAspect = true;
    auto& base = Label(o, "MainStat", 180, 60, 110, 38, "", 26, kInk, TextAnchor::MiddleLeft, true);
    base.wrap = false;
    // On this card MainStat is the number beside the fixed attack icon, while MainStatIco below
    // belongs to the second stat. The two are not a pair here, as they are on an artifact card.
    card.MainStat = &base;
    auto& secIco = Picture(o, "MainStatIco", 300, 62, 34, 34);
    secIco.preserveAspect = true;
    card.MainStatIco = &secIco;
    auto& sec = Label(o, "SecondStat", 340, 60, 230, 38, "", 26, kInk, TextAnchor::MiddleLeft, true);
    sec.wrap = false;
    auto& refine = Label(o, "Refine", 140, 112, 80, 40, "", 26, kGold, TextAnchor::MiddleLeft, true);
    refine.wrap = false;
    auto& level = Label(o, "WepLevel", 230, 112, 220, 40, "", 26, kInkSoft, TextAnchor::MiddleLeft);
    level.wrap = false;
    // The order is the contract with the card: 0 is the second stat, 1 the refinement, 2 the
    // level. On artifact cards the same list holds the four sub-stat texts.
    card.statTexts = {&sec, &refine, &level};
    card.RarityIcos = Stars(o, 16, 134, 20);
    return card;
}

// ---- the player card -------------------------------------------------------------------

GameObject* StatRow(GameObject& column, const std::string& name, float y, const char* icon, const std::string& label,
                    engine::Handle<engine::Text>& value, engine::Text** labelOut = nullptr) {
    // Hands back the row so that the caller can hide it whole, the value text through `value`, and
    // the label through `labelOut` when one is given. A null icon leaves the picture without a
    // sprite.
    GameObject& row = Node(column, name, 0, y, 500, 46);
    // The icon is the row's first picture: the damage row's shows the element.
    auto& ico = Picture(row, "Icon", 0, 6, 34, 34, icon ? UiArt(icon) : engine::SpriteRef{});
    ico.preserveAspect = true;
    auto& l = Label(row, "Label", 46, 0, 250, 46, label, 26, kInkSoft);
    l.wrap = false;
    l.bestFit = true;  // the longer languages' stat names
    l.minSize = 16;
    // Only the damage row asks for this, because its label starts empty and has to be reachable
    // later.
    if (labelOut) *labelOut = &l;
    auto& v = Label(row, "Value", 300, 0, 200, 46, "", 28, kInk, TextAnchor::MiddleRight, true);
    v.wrap = false;
    value = &v;
    return &row;
}

// Builds the whole card in one pass and keeps every changeable widget in the view. The dimmed root
// is at once the object that is shown and hidden, the home of the view component and the backdrop
// that closes the card.
game::PlayerCardView& BuildPlayerCard(GameObject& root, game::PanelHost* mvc) {
    auto& dim = Panel(root, "PlayerCardView", 0, 0, 1920, 1080, Color{0.01f, 0.02f, 0.05f, 0.88f});
    GameObject& o = dim.gameObject();
    auto& view = o.AddComponent<game::PlayerCardView>();
    view.mainVC = mvc;
    view.cardColors.assign(std::begin(kCardColors), std::end(kCardColors));

    // kPanel lets 6% of what lies behind it through; raising its alpha to 1 keeps the screen below
    // from showing through the card.
    auto& bg = Panel(o, "CardBg", 50, 36, 1820, 1008, kPanel.WithAlpha(1.0f), 36);
    view.CardBg = &bg;
    GameObject& card = bg.gameObject();

    // Account: icon, name, level line.
    auto& iconFrame = Panel(card, "PlayerIconFrame", 40, 30, 120, 120, kCardInner, 60);
    iconFrame.raycastTarget = false;
    // 108 units inside a frame of 120 leave a rim of 6 on each side. The frame's radius of 60 is
    // half its side, which makes it a circle.
    auto& icon = Picture(iconFrame.gameObject(), "playerIcon", 6, 6, 108, 108);
    icon.preserveAspect = true;
    view.playerIcon = &icon;
    auto& name = Label(card, "playerName", 180, 34, 520, 64, "", 44, kGold, TextAnchor::MiddleLeft, true);
    name.wrap = false;
    name.bestFit = true;
    name.minSize = 22;
    view.playerName = &name;
    auto& info = Label(card, "playerInfo", 180, 98, 520, 44, "", 28, kInkSoft);
    info.wrap = false;
    view.playerInfo = &info;

    // Character buttons.
    for (int i = 0; i < 8; ++i) {
        const float x = 40.0f + static_cast<float>(i) * 104.0f;
        auto& b = MakeButton(card, "CharBtn" + std::to_string(i), x, 170, 92, 92, kCardInner, "");
        auto& portrait = Picture(b.gameObject(), "Icon", 4, 4, 84, 84);
        portrait.preserveAspect = true;
        // The portrait lies over its button, so it must let taps pass or it would catch them
        // itself.
        portrait.raycastTarget = false;
        auto& lv = Label(b.gameObject(), "Lv", 0, 66, 92, 26, "", 20, kInk, TextAnchor::MiddleCenter, true);
        lv.wrap = false;
        engine::Outline& edge = lv.gameObject().AddComponent<engine::Outline>();
        edge.effectColor = Color{0, 0, 0, 0.8f};
        // The button, portrait and level text of one character share an index in these three
        // lists; append to all of them together.
        view.charBtns.emplace_back(&b);
        view.charIconImgs.emplace_back(&portrait);
        view.charIconLevelTxts.emplace_back(&lv);
        b.gameObject().SetActive(false);
    }

    // Picture and the splash switch with its locked message.
    auto& frame = Panel(card, "SplashFrame", 40, 290, 600, 690, kCardInner, 28);
    frame.raycastTarget = false;
    auto& splash = Picture(frame.gameObject(), "charSplash", 10, 10, 580, 670);
    splash.preserveAspect = true;
    view.charSplash = &splash;
    // The switch is a child of the card, not of the splash frame, so its place is worked out by
    // hand: its right edge is 560 + 70 = 630, 10 units short of the frame's edge at 40 + 600 =
    // 640. Moving the frame means moving this too.
    auto& toggle = MakeButton(card, "toggleSplash", 560, 300, 70, 70, kPanelLight, "", 24);
    Picture(toggle.gameObject(), "Icon", 15, 15, 40, 40, UiArt("Sparkle")).raycastTarget = false;
    auto& lock = Panel(toggle.gameObject(), "LOCK", 38, 38, 32, 32, kDanger, 16);
    lock.raycastTarget = false;
    Label(lock.gameObject(), "Text", 0, 0, 32, 32, "!", 22, kInk, TextAnchor::MiddleCenter, true);
    view.toggleSplash = &toggle;
    GameObject& msgAnchor = Node(card, "LockedMsgAnchor", 140, 390, 480, 80);
    // The group is the object's only fadable part, so fades reach the whole message.
    GameObject& msgItem = Node(msgAnchor, "warningPopMsgItem", 0, 0, 480, 80);
    auto& group = msgItem.AddComponent<engine::CanvasGroup>();
    // The message stays active but invisible until its group is faded in. Since the group does not
    // block raycasts, it never takes taps meant for what lies under it, whether seen or not.
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    auto& msgBg = Panel(msgItem, "Bg", 0, 0, 480, 80, Color{0.05f, 0.05f, 0.08f, 0.92f}, 20);
    msgBg.raycastTarget = false;
    auto& msg = Label(msgItem, "Text", 16, 0, 448, 80,
                      Tr("ShowcaseSplashLocked", "Own this character to see its full art"), 24, kInk,
                      TextAnchor::MiddleCenter);
    msg.bestFit = true;
    msg.minSize = 14;
    view.warningPopMsgItem = &group;

    // Name, level, constellations, talents.
    GameObject& mid = Node(card, "Details", 680, 170, 500, 820);
    auto& meme = Label(mid, "charMemeName", 0, 0, 500, 64, "", 42, kInk, TextAnchor::MiddleLeft, true);
    meme.wrap = false;
    meme.bestFit = true;
    meme.minSize = 22;
    view.charMemeName = &meme;
    auto& lv = Label(mid, "charLv", 0, 64, 500, 84, "", 28, kInkSoft, TextAnchor::MiddleLeft);
    lv.lineSpacing = 1.05f;
    view.charLv = &lv;
    for (int i = 0; i < 6; ++i) {
        const float x = static_cast<float>(i) * 62.0f;
        // Both markers of a constellation occupy the same spot, so one of them should be hidden at
        // a time. The unlocked one starts hidden, which makes a fresh card read as six locked
        // constellations. Index i means the same constellation in conUnlocks and conLocks.
        auto& on = Picture(mid, "ConUnlock" + std::to_string(i), x, 160, 52, 52, UiArt("ConMarker_Unlocked"));
        auto& off = Picture(mid, "ConLock" + std::to_string(i), x, 160, 52, 52, UiArt("ConMarker_Locked"));
        on.gameObject().SetActive(false);
        view.conUnlocks.emplace_back(&on.gameObject());
        view.conLocks.emplace_back(&off.gameObject());
    }
    const char* talentIcons[3] = {"AttackIco", "Sparkle", "BurstIco"};
    for (int i = 0; i < 3; ++i) {
        const float x = static_cast<float>(i) * 110.0f;
        // Talents follow the order of talentIcons, so index 1 in both lists is the one with the
        // Sparkle icon. The radius of 48 is half the side and gives a round holder.
        auto& holder = Panel(mid, "Talent" + std::to_string(i), x, 228, 96, 96, Color{0.26f, 0.26f, 0.26f, 1.0f}, 48);
        holder.raycastTarget = false;
        auto& ti = Picture(holder.gameObject(), "Icon", 24, 12, 48, 48, UiArt(talentIcons[i]));
        ti.preserveAspect = true;
        auto& t = Label(holder.gameObject(), "Level", 0, 58, 96, 34, "", 26, kInk, TextAnchor::MiddleCenter, true);
        t.wrap = false;
        view.charSkillHolder.emplace_back(&holder);
        view.charSkillLvls.emplace_back(&t);
    }

    // Stats.
    // A column: rows a character lacks close up instead of leaving gaps.
    GameObject& stats = Node(mid, "Stats", 0, 346, 500, 470);
    // Rows of 46 with a spacing of 4 give a step of 50, the same as the y values passed below. All
    // nine rows take 9 * 46 + 8 * 4 = 446 of the column's 470 units.
    stats.AddComponent<engine::VerticalLayoutGroup>().spacing = 4;
    StatRow(stats, "RowHP", 0, "Stat_HP", "HP", view.txt_HP);
    StatRow(stats, "RowATK", 50, "Stat_ATK", "ATK", view.txt_ATK);
    StatRow(stats, "RowDEF", 100, "Stat_DEF", "DEF", view.txt_DEF);
    view.objs_EM.emplace_back(StatRow(stats, "RowEM", 150, "Stat_EM", Tr("StatEM", "Elemental Mastery"), view.txt_EM));
    // Both crit rows go into one list, so crit rate and crit damage are shown or hidden together.
    view.objs_CR.emplace_back(StatRow(stats, "RowCritRate", 200, "Stat_CR", Tr("StatCritRate", "Crit Rate"), view.txt_CRITR));
    view.objs_CR.emplace_back(
        StatRow(stats, "RowCritDmg", 250, "Stat_CD", Tr("StatCritDmg", "Crit DMG"), view.txt_CRITDAM));
    StatRow(stats, "RowER", 300, "Stat_ER", Tr("StatER", "Energy Recharge"), view.txt_ER);
    // StatRow writes the label's address here during the next call, so txt_EleType can only be set
    // after it.
    engine::Text* bonusLabel = nullptr;
    view.objs_DMG.emplace_back(StatRow(stats, "RowDMG", 350, nullptr, "", view.txt_EleBonus, &bonusLabel));
    view.txt_EleType = bonusLabel;
    view.objs_HEAL.emplace_back(StatRow(stats, "RowHeal", 400, "Stat_HEAL", Tr("StatHeal", "Healing Bonus"), view.txt_Heal));
    // The optional rows start hidden. HP, ATK, DEF and Energy Recharge are in none of these lists
    // and stay visible.
    for (auto* row : {&view.objs_EM, &view.objs_CR, &view.objs_DMG, &view.objs_HEAL})
        for (auto& h : *row) h->SetActive(false);

    // Weapon, artifacts, sets.
    GameObject& right = Node(card, "Equipment", 1210, 170, 580, 820);
    view.weaponCardItem = &WeaponCard(right, 0, 0, mvc);
    for (int slot = 0; slot < 5; ++slot) {
        // Five cards fill a grid of two columns below the weapon card, with gaps of 10. Slot 4
        // lands at x = 0, y = 186 + 2 * 160 = 506, which leaves the cell to its right free.
        const float x = static_cast<float>(slot % 2) * 295.0f;
        const float y = 186.0f + static_cast<float>(slot / 2) * 160.0f;
        view.equipmentCardItems.emplace_back(&ArtifactCard(right, slot, x, y, mvc));
    }
    // Takes the free sixth cell of the artifact grid: same size as a card, at x = 295, y = 506. If
    // the grid moves, this has to move with it.
    auto& sets = Label(right, "SetBonus", 295, 506, 285, 150, "", 24, kGold, TextAnchor::MiddleLeft, true);
    sets.bestFit = true;
    sets.minSize = 14;
    view.SetBonus = &sets;

    auto& close = MakeButton(card, "ClosePlayerCard", 1700, 30, 90, 90, kPanelLight, "X", 36);
    Closer(close, o);
    // No close function is passed, so a tap on the backdrop or Escape simply hides the root, just
    // as the X button does.
    CloseOnBackdrop(o);
    o.SetActive(false);
    return view;
}

// ---- the lookup panel ----------------------------------------------------------------------

game::ShowcaseLookup& BuildLookupPanel(GameObject& root, game::PanelHost* mvc,
                                       const game::ShowcaseSettings& settings, const std::string& settingsFile) {
    // OpenShowcase searches for this exact object name, so renaming it here alone would make every
    // opening fail.
    auto& dim = Panel(root, "ShowcaseLookupPanel", 0, 0, 1920, 1080, Color{0.01f, 0.02f, 0.05f, 0.75f});
    GameObject& o = dim.gameObject();
    auto& card = Panel(o, "Card", 460, 250, 1000, 580, kPanel, 36);
    GameObject& c = card.gameObject();
    auto& title = Label(c, "Title", 40, 24, 920, 70, settings.displayName, 44, kGold, TextAnchor::MiddleLeft, true);
    title.wrap = false;
    // One line between the title and the field: a longer language shrinks it.
    auto& hint = Label(c, "Hint", 40, 94, 920, 44,
                       Tr("ShowcaseHint", "Type a player's user ID to see their showcased characters."), 26, kInkSoft);
    hint.wrap = false;
    hint.bestFit = true;
    hint.minSize = 16;

    auto& fieldBg = Panel(c, "inputUid", 40, 160, 600, 84, Color{0.12f, 0.14f, 0.22f, 1.0f}, 16);
    auto& field = fieldBg.gameObject().AddComponent<engine::InputField>();
    field.characterLimit = 12;
    auto& placeholder = Label(fieldBg.gameObject(), "Placeholder", 24, 0, 560, 84, "512345678", 34,
                              kInkSoft.WithAlpha(0.45f));
    placeholder.italic = true;
    auto& typed = Label(fieldBg.gameObject(), "Typed", 24, 0, 560, 84, "", 34, kInk);
    typed.wrap = false;
    // The typed text and the placeholder share one rectangle and font size, so the digits appear
    // where the sample stood.
    field.textComponent = &typed;
    field.placeholder = &placeholder.gameObject();

    auto& start = MakeButton(c, "StartLookup", 670, 160, 290, 84, kGold, Tr("ShowcaseLookUp", "Look up"), 32, kInkDark);

    auto& dropBg = Panel(c, "savedUid", 40, 264, 600, 64, Color{0.10f, 0.12f, 0.20f, 1.0f}, 16);
    auto& drop = dropBg.gameObject().AddComponent<engine::Dropdown>();
    drop.targetGraphic = &dropBg;
    auto& caption = Label(dropBg.gameObject(), "Label", 20, 0, 560, 64, "", 26, kInk);
    caption.wrap = false;
    caption.bestFit = true;
    caption.minSize = 14;
    drop.captionText = &caption;
    // With items of 56 and a list height of at most 420, no more than seven whole ids fit at once.
    drop.itemHeight = 56;
    drop.itemFontSize = 24;
    drop.maxListHeight = 420;
    // Starts hidden, and nothing in this builder shows it again; that is left to the lookup.
    dropBg.gameObject().SetActive(false);

    auto& err = Label(c, "ServiceErr", 40, 346, 920, 140, "", 26, Color{1.0f, 0.62f, 0.55f, 1.0f});
    err.bestFit = true;
    err.minSize = 14;

    auto& close = MakeButton(c, "CloseShowcase", 360, 496, 280, 64, kPanelLight, Tr("Close", "Close"), 28);
    Closer(close, o);
    CloseOnBackdrop(o);

    // The controller goes on the panel's root, where OpenShowcase expects it, and only after the
    // widgets it points to exist. The start button and the field get their listeners below, since
    // these need the finished controller.
    auto& lookup = o.AddComponent<game::ShowcaseLookup>();
    lookup.MainVC = mvc;
    lookup.inputUid = &field;
    lookup.savedUid = &drop;
    lookup.ServiceErr = &err;
    lookup.settings = settings;
    lookup.settingsFile = settingsFile;
    engine::Handle<game::ShowcaseLookup> handle(&lookup);
    start.onClick.AddListener([handle] {
        auto* l = handle.get();
        if (!l || !l->inputUid.get()) return;
        // Like the party chooser's start button: a blank field does nothing.
        const std::string& text = l->inputUid->text();
        if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
        l->GetPlayerInfo();
    });
    // Submitting the field works like the start button and has the same blank check. Spaces alone
    // are ignored, but an id with spaces around it passes, since the text is only tested here and
    // not trimmed.
    field.onSubmit.AddListener([handle](const std::string& text) {
        if (auto* l = handle.get(); l && text.find_first_not_of(" \t\r\n") != std::string::npos) l->GetPlayerInfo();
    });
    o.SetActive(false);
    return lookup;
}

}  // namespace

// Call it once per canvas: each call adds another pair of screens with the same names. The card
// can be linked only after both exist. The pointers returned are plain references to objects
// living under canvasRoot and own nothing.
ShowcaseScreens BuildShowcaseScreens(GameObject& canvasRoot, game::PanelHost* mvc,
                                     const game::ShowcaseSettings& settings, const std::string& settingsFile) {
    ShowcaseScreens out;
    out.lookup = &BuildLookupPanel(canvasRoot, mvc, settings, settingsFile);
    out.lookupPanel = &out.lookup->gameObject();
    out.card = &BuildPlayerCard(canvasRoot, mvc);
    out.lookup->playerCardView = out.card;
    return out;
}

// ---- opening ---------------------------------------------------------------------------------

bool OpenShowcase(engine::Scene& scene, const std::string& uid, bool lookUp) {
    // The panel is inactive while closed, so this search has to reach inactive objects as well.
    GameObject* panel = scene.Find("ShowcaseLookupPanel", false);
    auto* lookup = panel ? panel->GetComponent<game::ShowcaseLookup>() : nullptr;
    if (!lookup) return false;
    panel->SetActive(true);
    // Runs on every opening, so ids remembered since the last one can be offered.
    lookup->BuildSavedUidDropdown();
    // An empty uid only opens the panel, even with `lookUp` set. With an id, "512345678" for
    // instance, either the lookup starts at once or the id is just typed in for the player to
    // confirm. The result tells that the panel opened, not that a player was found.
    if (!uid.empty()) {
        if (lookUp) lookup->LookUp(uid);
        else if (auto* field = lookup->inputUid.get()) field->SetText(uid);
    }
    return true;
}

}  // namespace app
