/*
 * Builds the breeder and the holiday card as hidden full-screen panels under the root, and opens
 * or closes them on request. Each build step creates widgets and hands pointers to them to the
 * view component that runs the screen, so layout lives here and behaviour in the views. The
 * breeder stacks three layers in build order: floor, save panel with its share card, and overwrite
 * confirmation. The back key takes those layers off from the top, one per press.
 * BuildBreederScreens must run after the screens the breeder is to cover, because it records the
 * root's existing children before adding its own.
 */
#include "app/screens/BreederScreens.h"

// Sections: shared pieces · the breeder · the save panel and its card · the
// confirmation · the holiday card · opening and the back key.

#include <string>

#include "app/screens/BannerScreens.h"
#include "app/screens/DollBuilder.h"
#include "app/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/breeder/DollBreederView.h"
#include "game/breeder/DollHolder2D.h"
#include "game/collection/CharShareView.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/collection/HolidayCardView.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using namespace kit;

namespace {

// ---- shared pieces --------------------------------------------------------------------

const Color kArea{0.05f, 0.06f, 0.11f, 0.92f};
const Color kCard{0.95f, 0.92f, 0.85f, 1.0f};
// Width of a save slot. Nine columns take 9 x 104 + 8 x 16 of spacing + 48 of padding = 1112 of
// the 1120 wide slot area, so a wider tile needs fewer columns.
constexpr float kSlotTile = 104.0f;
constexpr float kFamilyTile = 110.0f;

// One-line label that shrinks down to size 14 when its text is too long, instead of breaking into
// lines. Use plain Label where the text may wrap, as the confirmation question does.
engine::Text& FitLabel(GameObject& parent, const std::string& name, float x, float y, float w, float h,
                       const std::string& text, int size, Color colour, TextAnchor anchor, bool bold = false) {
    auto& t = Label(parent, name, x, y, w, h, text, size, colour, anchor, bold);
    t.wrap = false;
    t.bestFit = true;
    t.minSize = 14;
    return t;
}

// Button whose caption shrinks to fit and which plays the pop-in sound. The caption is looked up
// as the child named "Text"; if there is none, only the fitting is skipped. The X buttons call
// MakeButton directly because they play popOut instead.
engine::Button& Pill(GameObject& parent, const std::string& name, float x, float y, float w, float h,
                     const std::string& caption, Color colour = kGold, Color ink = kInkDark) {
    auto& b = MakeButton(parent, name, x, y, w, h, colour, caption, 32, ink);
    if (auto* label = b.gameObject().Find("Text"))
        if (auto* t = label->GetComponent<engine::Text>()) {
            t->wrap = false;
            t->bestFit = true;
            t->minSize = 16;
        }
    game::AddPlaySound(b, game::ClipToPlay::popIn);
    return b;
}

// A fixed tile (not copied from a template).
game::CharacterPortraitItem& FixedTile(GameObject& parent, const std::string& name, float x, float y, float size,
                                       game::MainWishViewController& mvc) {
    // The height is 1.22 times the width, the same ratio as the cells of the slot grid, so a tile
    // of 104 is about 127 high. Change both together.
    GameObject& o = Node(parent, name, x, y, size, size * 1.22f);
    BuildPortraitTile(o, &mvc, size);
    // Relies on BuildPortraitTile putting the CharacterPortraitItem on this very node, since the
    // result is dereferenced without a check.
    return *o.GetComponent<game::CharacterPortraitItem>();
}

// ---- the breeder ----------------------------------------------------------------------------

void BuildBreederFloor(GameObject& panel, game::DollBreederView& view) {
    auto& bg = Picture(panel, "Backdrop", 0, 0, 1920, 1080, UiArt("MainBg"));
    // Lets the picture stretch over the whole canvas whatever its own proportions are.
    bg.preserveAspect = false;
    bg.color = Color{0.42f, 0.36f, 0.52f, 1.0f};

    auto& titleBg = Panel(panel, "TitleBand", 60, 28, 1640, 96, kArea, 26);
    titleBg.raycastTarget = false;
    view.CursedTitleTxt =
        &FitLabel(titleBg.gameObject(), "CursedTitleTxt", 24, 0, 1592, 96, "", 44, kGold, TextAnchor::MiddleCenter, true);

    auto& close = MakeButton(panel, "exitBreed", 1800, 28, 96, 96, kPanelLight, "X", 40);
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    // The button reaches the view without a listener from here, as do doBreed and saveBreed.
    // CloseSave and CancelConfirm differ: they are wired where they are built.
    view.exitBreed = &close;

    // The parents stand on the left, the child faces them on the right.
    GameObject& stage = Node(panel, "Stage", 0, 150, 1920, 700);
    for (int i = 0; i < 4; ++i) {
        // Parents start at 50, 360, 670 and 980, each 300 wide. The last one ends at 1280, just
        // before the equals sign at 1290, so a fifth would not fit.
        const float x = 50.0f + static_cast<float>(i) * 310.0f;
        auto& doll = BuildDoll2D(stage, "Parent" + std::to_string(i), x, 40, 300, 560);
        // The spot each parent stands on goes away with the parent.
        auto& floor = Panel(doll.gameObject(), "Spot", 40, 470, 220, 36, Color{0, 0, 0, 0.30f}, 18);
        floor.raycastTarget = false;
        // Siblings draw in order, and the doll's own parts already exist here. Without this move
        // the shadow would be drawn over the doll's feet.
        floor.gameObject().SetAsFirstSibling();
        doll.gameObject().SetActive(false);
        // The position in charHolders2D follows the position on stage, left to right.
        view.charHolders2D.emplace_back(&doll);
    }
    Label(stage, "Equals", 1290, 200, 110, 200, "=", 120, kGold, TextAnchor::MiddleCenter, true).raycastTarget = false;
    // A child of the stage and not of the doll, so the glow stays visible while charMixed is
    // hidden. It is 10 larger than the doll on every side.
    auto& childGlow = Panel(stage, "ChildGlow", 1420, 0, 460, 640, Color{0.93f, 0.76f, 0.42f, 0.16f}, 40);
    childGlow.raycastTarget = false;
    auto& mixed = BuildDoll2D(stage, "charMixed", 1430, 10, 440, 620);
    mixed.gameObject().SetActive(false);
    view.charMixed = &mixed;

    GameObject& bar = Node(panel, "ActionBar", 0, 900, 1920, 140);
    // The caption is left empty because this button stacks two rows of its own: the word at 10 to
    // 66 and the price capsule at 66 to 114, within a height of 124.
    auto& breed = Pill(bar, "doBreed", 560, 0, 380, 124, "");
    FitLabel(breed.gameObject(), "Caption", 0, 10, 380, 56, Tr("BreederBreed", "Breed"), 40, kInkDark,
             TextAnchor::MiddleCenter, true);
    // The price sits on a dark capsule, where both of its colours read.
    auto& price = Panel(breed.gameObject(), "Price", 120, 66, 140, 48, Color{0.10f, 0.11f, 0.18f, 0.92f}, 24);
    price.raycastTarget = false;
    Picture(price.gameObject(), "Primo", 12, 4, 40, 40, UiArt("Primogem"));
    view.BreedingCost = &FitLabel(price.gameObject(), "BreedingCost", 58, 0, 72, 48, "10", 32,
                                  Color{0.69f, 0.56f, 0.24f, 1.0f}, TextAnchor::MiddleLeft, true);
    view.doBreed = &breed;
    view.saveBreed = &Pill(bar, "saveBreed", 980, 0, 380, 124, Tr("BreederSave", "Save"), kPanelLight, kInk);
}

// ---- the save panel and its card ------------------------------------------------------------

game::CharShareView& BuildShareCard(GameObject& holder, game::MainWishViewController& mvc) {
    GameObject& card = holder.AddChild("CharShareView");
    // The left inset comes from CharShareView, so the card's resting width is set there. Insets of
    // 40 above and below leave 1000 of the 1080 canvas, which is the fixed height of Content;
    // change the two together.
    card.Stretch(game::CharShareView::kLeftEdgeResting, 40, 40, 40);
    auto& share = card.AddComponent<game::CharShareView>();
    auto& face = card.AddComponent<engine::Image>();
    face.color = kCard;
    face.cornerRadius = 32;

    // The content keeps the card's middle however wide the card is.
    GameObject& content = card.AddChild("Content");
    content.rect().anchorMin = {0.5f, 0.0f};
    content.rect().anchorMax = {0.5f, 0.0f};
    content.rect().pivot = {0.5f, 0.0f};
    content.rect().anchoredPosition = {0, 0};
    content.rect().sizeDelta = {640, 1000};

    auto& logo = Picture(content, "Logo", 170, 14, 300, 94, UiArt("Logo"));
    logo.gameObject().SetActive(false);
    share.Logo = &logo.gameObject();
    auto& stage = Panel(content, "DollStage", 120, 110, 400, 520, Color{0.86f, 0.80f, 0.68f, 1.0f}, 28);
    stage.raycastTarget = false;
    // Placed in Content beside DollStage, not inside it, and built later so that it draws over it.
    // Its x is therefore measured from Content: 130 leaves a margin of 10 on the 120 to 520 stage.
    share.charToShare = &BuildDoll2D(content, "charToShare", 130, 110, 380, 520);
    share.charNameTxt = &FitLabel(content, "charNameTxt", 20, 640, 600, 76, "", 50, kInkDark, TextAnchor::MiddleCenter, true);
    FitLabel(content, "ParentsTitle", 20, 716, 600, 40, Tr("BreederParents", "Parents"), 26, kInkDark.WithAlpha(0.7f),
             TextAnchor::MiddleCenter);
    for (int i = 0; i < 4; ++i) {
        // Centres four tiles on the middle of the 640 wide content. The step is 110 + 14 = 124, so
        // the first x is 320 - 248 + 7 = 79 and the rest are 203, 327 and 451. The last tile ends
        // at 561, which leaves 79 on the right as well.
        const float x = 320.0f - 2.0f * (kFamilyTile + 14.0f) + 7.0f + static_cast<float>(i) * (kFamilyTile + 14.0f);
        auto& tile = FixedTile(content, "famPortrait" + std::to_string(i), x, 760, kFamilyTile, mvc);
        tile.gameObject().SetActive(false);
        share.famPortraits.emplace_back(&tile);
    }
    auto& doShare = Pill(card, "doShare", 0, 0, 200, 72, Tr("Share", "Share"));
    // Replaces the 0, 0 position given to Pill. Anchor and pivot both sit on the card's right
    // edge, so the button follows that edge when the card changes width.
    doShare.gameObject().rect().anchorMin = doShare.gameObject().rect().anchorMax = {1.0f, 0.0f};
    doShare.gameObject().rect().pivot = {1.0f, 0.0f};
    doShare.gameObject().rect().anchoredPosition = {-24, 24};
    share.doShare = &doShare;
    auto& doneShare = Pill(card, "doneShare", 0, 0, 200, 72, Tr("ShareCardDone", "Done"), kPanelLight, kInk);
    // Same corner and size as doShare, so the two buttons overlap exactly and must not be shown
    // together.
    doneShare.gameObject().rect().anchorMin = doneShare.gameObject().rect().anchorMax = {1.0f, 0.0f};
    doneShare.gameObject().rect().pivot = {1.0f, 0.0f};
    doneShare.gameObject().rect().anchoredPosition = {-24, 24};
    // Starts hidden. Whether this button is active is also how the back key tells that sharing has
    // to be ended before the panel closes.
    doneShare.gameObject().SetActive(false);
    share.doneShare = &doneShare;
    // The card has its own active flag, so showing the save panel does not by itself show the
    // card.
    card.SetActive(false);
    return share;
}

void BuildSavePanel(GameObject& panel, game::DollBreederView& view, game::MainWishViewController& mvc) {
    auto& dim = Panel(panel, "CursedSaveHolder", 0, 0, 1920, 1080, Color{0.03f, 0.04f, 0.08f, 1.0f});
    GameObject& holder = dim.gameObject();

    auto& title = FitLabel(holder, "SaveTitle", 60, 36, 900, 80, Tr("BreederSlotsTitle", "Choose a slot"), 48, kGold,
                           TextAnchor::MiddleLeft, true);
    auto& close = MakeButton(holder, "CloseSave", 1060, 36, 96, 80, kPanelLight, "X", 40);
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    // The listener keeps a handle and not a reference, and tests it on each press, so a press
    // after the view is gone does nothing.
    engine::Handle<game::DollBreederView> self(&view);
    close.onClick.AddListener([self] { if (self) self->CloseSavePanel(); });

    auto& areaBg = Panel(holder, "SlotArea", 40, 130, 1120, 910, kArea, 24);
    GameObject& area = areaBg.gameObject();
    // Clips the slot rows that are scrolled out of the area, which would otherwise draw over the
    // title and the message line.
    area.AddComponent<engine::RectMask>();
    GameObject& grid = area.AddChild("SlotGrid");
    grid.rect().anchorMin = {0, 0};
    grid.rect().anchorMax = {1, 0};
    grid.rect().pivot = {0.5f, 0};
    grid.rect().anchoredPosition = {0, 0};
    // With the anchors spanning the area, a width of 0 means the full width. The height of 910 is
    // only a starting value: the ContentSizeFitter below sets it from the rows, and that gives the
    // ScrollRect something to scroll.
    grid.rect().sizeDelta = {0, 910};
    auto& layout = grid.AddComponent<engine::GridLayoutGroup>();
    layout.cellSize = {kSlotTile, kSlotTile * 1.22f};
    layout.spacing = {16, 16};
    layout.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout.constraintCount = 9;
    layout.padding = {24, 24, 24, 24};
    layout.childAlignment = TextAnchor::UpperCenter;
    grid.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    auto& scroll = area.AddComponent<engine::ScrollRect>();
    scroll.content = &grid;
    view.SaveSlotTemplate = &MakePortraitTemplate(grid, "SaveSlotTemplate", &mvc, kSlotTile);

    // Fits into the strip under the slot area, which ends at 1040. The line takes 1044 to 1078 of
    // the 1080 canvas, so it has no room for a second row.
    auto& message = Label(holder, "saveMessageTxt", 40, 1044, 1120, 34, "", 26, Color{1.0f, 0.55f, 0.5f, 1.0f},
                          TextAnchor::MiddleCenter, true);
    message.raycastTarget = false;
    message.gameObject().SetActive(false);
    view.saveMessageTxt = &message;

    game::CharShareView& share = BuildShareCard(holder, mvc);
    // Everything in the holder except the card itself. The holder must stay out of this list,
    // because hiding it would hide the card too. A new widget in this panel that should vanish
    // with the others has to be added here.
    share.hideStuff = {&title.gameObject(), &close.gameObject(), &area, &message.gameObject()};
    view.shareView = &share.gameObject();
    engine::Handle<game::CharShareView> card(&share);
    // Hands the parents and the child on to the card. If the card no longer exists, the call is
    // dropped.
    view.ShareSetChars = [card](const std::vector<game::CharacterPtr>& family, const game::CharacterPtr& ch) {
        if (auto* c = card.get()) c->SetChars(family, ch);
    };
    holder.SetActive(false);
    view.CursedSaveHolder = &holder;
}

// ---- the confirmation --------------------------------------------------------------------------

void BuildConfirmation(GameObject& panel, game::DollBreederView& view, game::MainWishViewController& mvc) {
    // Full-screen, so nothing behind it takes a press while it asks.
    auto& dim = Panel(panel, "DoConfirmSavePop", 0, 0, 1920, 1080, Color{0.01f, 0.02f, 0.05f, 0.8f});
    GameObject& pop = dim.gameObject();
    auto& cardBg = Panel(pop, "Card", 510, 250, 900, 580, kCard, 36);
    // The card takes no presses itself; its rectangle is passed to CloseOnBackdrop below as the
    // part that does not cancel. The tiles, texts and buttons are children of the pop-up, so their
    // positions are canvas coordinates and do not move with the card.
    cardBg.raycastTarget = false;
    view.overwriteOldPortrait = &FixedTile(pop, "overwriteOldPortrait", 620, 290, 170, mvc).gameObject();
    Label(pop, "Arrow", 810, 330, 300, 120, "\u2192", 90, kInkDark, TextAnchor::MiddleCenter, true).raycastTarget = false;
    view.overwriteNewPortrait = &FixedTile(pop, "overwriteNewPortrait", 1130, 290, 170, mvc).gameObject();
    auto& question = Label(pop, "overwriteTxt", 560, 520, 800, 150, "", 32, kInkDark, TextAnchor::MiddleCenter, true);
    // Best fit without switching wrapping off: a long question may use several lines of the 150
    // high box and shrinks no further than 18.
    question.bestFit = true;
    question.minSize = 18;
    view.overwriteTxt = &question;
    view.DoConfirmOverwriteSaveButt = &Pill(pop, "DoConfirmOverwriteSaveButt", 990, 700, 300, 96, Tr("OK", "OK"),
                                            kDanger, kInk);
    auto& cancel = Pill(pop, "CancelConfirm", 630, 700, 300, 96, Tr("Cancel", "Cancel"), kPanelLight, kInk);
    engine::Handle<game::DollBreederView> self(&view);
    cancel.onClick.AddListener([self] { if (self) self->CancelConfirm(); });
    // Around the card, or Escape, is a cancel: nothing is overwritten.
    CloseOnBackdrop(pop, [self] { if (self) self->CancelConfirm(); }, &cardBg.gameObject());
    pop.SetActive(false);
    view.DoConfirmSavePop = &pop;
}

// ---- the holiday card ---------------------------------------------------------------------------

void BuildHolidayCard(GameObject& root, BreederScreens& out) {
    auto& dim = Panel(root, "HolidayCardView", 0, 0, 1920, 1080, Color{0.04f, 0.02f, 0.03f, 0.94f});
    GameObject& panel = dim.gameObject();
    auto& card = panel.AddComponent<game::HolidayCardView>();

    // Lantern red with a gold rim.
    auto& rim = Panel(panel, "Rim", 250, 90, 1420, 900, kGold, 48);
    rim.raycastTarget = false;
    // Inset by 12 on each side of the rim (250 + 12 = 262, 1420 - 24 = 1396), which leaves a gold
    // border 12 wide. Resize both together.
    Panel(panel, "Face", 262, 102, 1396, 876, Color{0.62f, 0.10f, 0.12f, 1.0f}, 42).raycastTarget = false;
    auto& splash = Picture(panel, "CharSplash", 300, 150, 560, 780);
    auto& icon = Picture(panel, "CharIcon", 1480, 130, 140, 140);
    card.ToTxt = &FitLabel(panel, "ToTxt", 900, 150, 560, 90, "", 52, kGold, TextAnchor::MiddleLeft, true);
    auto& desc = Label(panel, "DescTxt", 900, 280, 700, 460, "", 40, kCream, TextAnchor::UpperLeft);
    desc.bestFit = true;
    desc.minSize = 20;
    card.DescTxt = &desc;
    card.FromTxt = &FitLabel(panel, "FromTxt", 900, 760, 700, 80, "", 44, kGold, TextAnchor::MiddleRight, true);

    // Lies over the top of DescTxt, with the same corner and width, so editing happens where the
    // text is read. It starts hidden, or it would cover the first lines.
    auto& fieldBg = Panel(panel, "EditDescInput", 900, 280, 700, 120, kCream, 16);
    auto& field = fieldBg.gameObject().AddComponent<engine::InputField>();
    field.targetGraphic = &fieldBg;
    field.characterLimit = 140;
    auto& typed = Label(fieldBg.gameObject(), "Text", 18, 0, 664, 120, "", 30, kInkDark);
    // Shares the rectangle of the typed text, so the hint appears exactly where typing begins.
    auto& hint = Label(fieldBg.gameObject(), "Placeholder", 18, 0, 664, 120, "", 30, kInkDark.WithAlpha(0.45f));
    field.textComponent = &typed;
    field.placeholder = &hint.gameObject();
    fieldBg.gameObject().SetActive(false);
    card.EditDescInput = &field;

    card.editDesc = &Pill(panel, "editDesc", 900, 880, 220, 80, Tr("HolidayEdit", "Edit"), kPanelLight, kInk);
    card.doShare = &Pill(panel, "doShare", 1400, 880, 220, 80, Tr("Share", "Share"));
    auto& close = MakeButton(panel, "CloseNext", 1800, 28, 96, 96, kPanelLight, "X", 40);
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    engine::Handle<game::HolidayCardView> self(&card);
    close.onClick.AddListener([self] { if (self) self->CloseNext(); });
    // The rim is the excluded area and not the face, so a press on the gold border does not close
    // the card. The X button, the backdrop and the back key all end in CloseNext.
    CloseOnBackdrop(panel, [self] { if (self) self->CloseNext(); }, &rim.gameObject());

    panel.SetActive(false);
    out.holiday = &card;
    // The two pictures are returned to the caller and not stored in the view; no sprite is set on
    // them here.
    out.holidayIcon = &icon;
    out.holidaySplash = &splash;
}

}  // namespace

BreederScreens BuildBreederScreens(GameObject& root, game::MainWishViewController& mvc) {
    BreederScreens out;
    // Everything built so far lies under the opaque breeder; the archive
    // already gave the main screen's panels their groups.
    std::vector<engine::Handle<engine::CanvasGroup>> covered;
    // Must run before the breeder's panel is added, or the breeder would be in its own covered
    // list. Children added to the root later are not covered.
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        GameObject& below = root.child(i);
        auto* group = below.GetComponent<engine::CanvasGroup>();
        // Reuses a group that is already there and adds one only where it is lacking, so each
        // child contributes exactly one entry.
        covered.emplace_back(group ? group : &below.AddComponent<engine::CanvasGroup>());
    }
    auto& base = Panel(root, "DollBreederView", 0, 0, 1920, 1080, Color{0.03f, 0.03f, 0.06f, 1.0f});
    GameObject& panel = base.gameObject();
    auto& view = panel.AddComponent<game::DollBreederView>();
    view.MainVC = &mvc;
    view.CoveredWhileOpen = std::move(covered);
    // Looks for the item on the tile object itself. A tile without one is left unchanged.
    view.SetPortrait = [](GameObject& tile, const game::CharacterPtr& ch, const std::string& type) {
        if (auto* item = tile.GetComponent<game::CharacterPortraitItem>()) item->SetPortrait(ch, type);
    };
    // These three calls fix the drawing order: the save panel over the floor, the confirmation
    // over the save panel. In another order the question could open behind the slots it asks
    // about.
    BuildBreederFloor(panel, view);
    BuildSavePanel(panel, view, mvc);
    BuildConfirmation(panel, view, mvc);
    panel.SetActive(false);
    out.breeder = &view;
    out.share = view.shareView ? view.shareView->GetComponent<game::CharShareView>() : nullptr;
    // Comes after the breeder, so the holiday card draws above it, and after the covered list was
    // taken, so it is not among the screens covered by the breeder.
    BuildHolidayCard(root, out);
    return out;
}

// ---- opening and the back key -------------------------------------------------------------------

bool OpenBreeder(engine::Scene& scene, const std::vector<game::CharacterPtr>& chars) {
    // The true argument includes inactive objects; the panel is built hidden, so a search of
    // active ones would miss it. The result says whether the scene has a breeder, and false means
    // nothing was called.
    auto* view = scene.FindComponent<game::DollBreederView>(true);
    if (!view) return false;
    view->PassCharList(chars);
    return true;
}

// All three texts have the same type, so swapped arguments compile without complaint: recipient
// first, then sender, then message.
bool ShowHolidayCard(engine::Scene& scene, const std::string& to, const std::string& from, const std::string& desc) {
    auto* card = scene.FindComponent<game::HolidayCardView>(true);
    if (!card) return false;
    card->SetInfo(to, from, desc);
    return true;
}

// Closes one layer per call and returns true if it used the key press, false if none of these
// screens was open. The holiday card is asked first because it lies above the breeder.
bool CloseBreederScreensIfOpen(engine::Scene& scene) {
    if (auto* card = scene.FindComponent<game::HolidayCardView>(true); card && card->gameObject().activeInHierarchy()) {
        card->CloseNext();
        return true;
    }
    auto* view = scene.FindComponent<game::DollBreederView>(true);
    if (!view || !view->gameObject().activeInHierarchy()) return false;
    // From here activeSelf is enough, since the breeder around the pop-up is known to be active.
    // The confirmation comes before the save panel because it can be open on top of it; testing
    // the panel first would close the layer underneath.
    if (auto* pop = view->DoConfirmSavePop.get(); pop && pop->activeSelf()) {
        view->CancelConfirm();
    } else if (auto* holder = view->CursedSaveHolder.get(); holder && holder->activeSelf()) {
        // If sharing is in progress it is ended first, then the panel closes, both on the same
        // press. The order matters: DoneShare must run while the panel is still open.
        if (auto* share = view->shareView.get())
            if (auto* card = share->GetComponent<game::CharShareView>(); card && card->doneShare &&
                                                                          card->doneShare->gameObject().activeSelf())
                card->DoneShare();
        view->CloseSavePanel();
    } else {
        // No inner layer is open, so the press closes the breeder itself.
        view->turnOnSelf(false);
    }
    return true;
}

}  // namespace app
