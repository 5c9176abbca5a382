/*
 * Builds the character archive as one hidden, full-screen panel and hands its widgets to the
 * CharacterArchiveView component, which runs it from then on. BuildArchive makes the panel, tabs,
 * two tile grids and selection ring, then BuildDetail fills the right side. Call BuildArchive
 * after the screens it is to cover, since it collects the canvas children present at that moment.
 * OpenArchive and CloseArchiveIfOpen find the view again through the scene, so no pointer to it is
 * kept here.
 */
#include "app/screens/ArchiveBuilder.h"

// Sections: grids · detail pane · constellation row · the panel.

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
#include "game/breeder/DollHolder2D.h"
#include "game/collection/CharacterArchiveView.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using namespace kit;

namespace {

constexpr float kTile = 150.0f;
constexpr int kColumns = 6;
const Color kArea{0.05f, 0.06f, 0.11f, 0.92f};

// ---- grids -------------------------------------------------------------------------------

// A scrolling area whose content is a grid of tiles; returns the content.
GameObject& TileGrid(GameObject& parent, const std::string& areaName, const std::string& contentName, float x, float y,
                     float w, float h) {
    // The panel is the background, clips what leaves it and carries the ScrollRect; its content
    // child holds the tiles. Callers get the content and reach the panel through parent().
    auto& bg = Panel(parent, areaName, x, y, w, h, kArea, 22);
    GameObject& area = bg.gameObject();
    area.AddComponent<engine::RectMask>();
    GameObject& content = area.AddChild(contentName);
    // Anchored across the panel's top edge (y grows downward here) with the pivot on that edge, so
    // the fitter lengthens the content downward and the first row stays at the top.
    content.rect().anchorMin = {0, 0};
    content.rect().anchorMax = {1, 0};
    content.rect().pivot = {0.5f, 0};
    content.rect().anchoredPosition = {0, 0};
    content.rect().sizeDelta = {0, h};
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    // The factor 1.22 leaves room for the name strip BuildPortraitTile adds below the square: 150
    // x 1.22 = 183. Six columns need 6 x 150 + 5 x 18 + 2 x 24 = 1038 of the 1060 units the panels
    // are given; a bigger tile or gap could overflow.
    grid.cellSize = {kTile, kTile * 1.22f};
    grid.spacing = {18, 18};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.constraintCount = kColumns;
    grid.padding = {24, 24, 24, 24};
    grid.childAlignment = TextAnchor::UpperCenter;
    content.AddComponent<engine::ContentSizeFitter>().verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    auto& scroll = area.AddComponent<engine::ScrollRect>();
    scroll.content = &content;
    return content;
}

engine::Button& Tab(GameObject& parent, const std::string& name, float x, const std::string& caption) {
    auto& b = MakeButton(parent, name, x, 0, 260, 70, kPanelLight, caption, 28);
    b.disabledColor = Color{1.0f, 0.9f, 0.65f, 1.0f};  // the open tab reads as chosen, not as dead
    game::AddPlaySound(b, game::ClipToPlay::popIn);
    return b;
}

// ---- detail pane --------------------------------------------------------------------------

engine::Button& SmallButton(GameObject& parent, const std::string& name, float x, float y, float w,
                            const std::string& caption, Color colour = kPanelLight, Color ink = kInk) {
    auto& b = MakeButton(parent, name, x, y, w, 64, colour, caption, 24, ink);
    // Captions come through Tr and may be long, so the label stays on one line and shrinks, to 14
    // at the least. Both lookups are checked, so a button without such a label is left as it is.
    if (auto* label = b.gameObject().Find("Text"))
        if (auto* t = label->GetComponent<engine::Text>()) {
            t->wrap = false;
            t->bestFit = true;
            t->minSize = 14;
        }
    return b;
}

void BuildDetail(GameObject& panel, game::CharacterArchiveView& view) {
    GameObject& detail = Node(panel, "Detail", 1140, 250, 740, 800);
    Panel(detail, "Back", 0, 0, 740, 800, kArea, 26).raycastTarget = false;

    // The picture: splash art or the doll, in one frame.
    auto& splash = Picture(detail, "charSplash", 20, 20, 400, 560);
    view.charSplash = &splash;
    // Same rectangle as the splash, so the two can swap without moving anything else. The doll
    // starts hidden, leaving one of them visible.
    auto& doll = BuildDoll2D(detail, "doll2D", 20, 20, 400, 560);
    doll.gameObject().SetActive(false);
    view.doll2D = static_cast<game::DollView*>(&doll);

    auto& name = Label(detail, "charNameTxt", 440, 24, 280, 70, "", 40, kInk, TextAnchor::MiddleLeft, true);
    name.wrap = false;
    name.bestFit = true;
    name.minSize = 20;
    view.charNameTxt = &name;
    view.conTxt = &Label(detail, "conTxt", 440, 96, 280, 50, "", 34, kGold, TextAnchor::MiddleLeft, true);
    auto& join = Label(detail, "charJoinTxt", 440, 148, 280, 44, "", 24, kInkSoft, TextAnchor::MiddleLeft);
    join.wrap = false;
    join.bestFit = true;
    join.minSize = 14;
    view.charJoinTxt = &join;

    auto& voice = SmallButton(detail, "IcoSFX", 440, 210, 280, Tr("ArchiveVoice", "Voice"));
    Picture(voice.gameObject(), "Icon", 12, 8, 48, 48, UiArt("Sound"));
    view.IcoSFX = &voice;
    view.IcoGene = &SmallButton(detail, "IcoGene", 440, 286, 280, Tr("ArchiveDoll", "Splash / Doll"));
    view.whaleRenameButt = &SmallButton(detail, "whaleRenameButt", 440, 362, 280, Tr("ArchiveRename", "Rename"));

    // The panel is the graphic the input field reacts with. The typed text and the hint share one
    // rectangle, so the hint stands where typing begins. The field is built hidden.
    auto& fieldBg = Panel(detail, "whaleRenameField", 440, 438, 280, 64, Color{0.93f, 0.91f, 0.86f, 1.0f}, 14);
    auto& field = fieldBg.gameObject().AddComponent<engine::InputField>();
    field.targetGraphic = &fieldBg;
    field.characterLimit = 24;
    auto& typed = Label(fieldBg.gameObject(), "Text", 16, 0, 248, 64, "", 26, kInkDark);
    typed.wrap = false;
    auto& hint = Label(fieldBg.gameObject(), "Placeholder", 16, 0, 248, 64, "", 26, kInkDark.WithAlpha(0.45f));
    hint.wrap = false;
    hint.bestFit = true;
    hint.minSize = 14;
    field.textComponent = &typed;
    field.placeholder = &hint.gameObject();
    fieldBg.gameObject().SetActive(false);
    view.whaleRenameField = &field;

    // Built with an empty caption, as the gem picture and the price need the right part of the
    // button. A separate left-aligned caption takes its place, and the three parts start at x 16,
    // 150 and 198.
    auto& swap = SmallButton(detail, "RegenderButt", 440, 516, 280, "", kGold, kInkDark);
    Label(swap.gameObject(), "Caption", 16, 0, 170, 64, Tr("ArchiveSwap", "Swap"), 24, kInkDark, TextAnchor::MiddleLeft, true)
        .wrap = false;
    Picture(swap.gameObject(), "Primo", 150, 10, 44, 44, UiArt("Primogem"));
    view.RegenderCost =
        &Label(swap.gameObject(), "RegenderCost", 198, 0, 70, 64, "100", 26, kInkDark, TextAnchor::MiddleLeft, true);
    swap.gameObject().SetActive(false);
    view.RegenderButt = &swap;

    // The constellation row: one button per level, its lit and locked
    // markers over it.
    GameObject& row = Node(detail, "ConRow", 20, 620, 700, 150);
    Label(row, "ConTitle", 0, 0, 700, 40, Tr("ArchiveConstellation", "Constellation"), 24, kInkSoft);
    for (int i = 0; i < 6; ++i) {
        // Six discs of 96 at a pitch of 116 run from 10 to 590 + 96 = 686, inside the row's 700. A
        // corner radius of 48, half the side, makes the disc round.
        const float x = 10.0f + static_cast<float>(i) * 116.0f;
        auto& disc = Panel(row, "ConButt" + std::to_string(i), x, 48, 96, 96, Color{0.20f, 0.22f, 0.32f, 1.0f}, 48);
        auto& b = disc.gameObject().AddComponent<engine::Button>();
        b.targetGraphic = &disc;
        b.disabledColor = Color{0.55f, 0.55f, 0.6f, 1.0f};
        // Index i stands for level i + 1 in conButts, conUnlocks and conLocks alike, so the three
        // lists must be filled in the same order.
        view.conButts.emplace_back(&b);
    }
    // A second pass, so the markers come after the buttons among the row's children. The x formula
    // must stay equal to the first loop's; an offset of (96 - 60) / 2 = 18 centres the 60-unit
    // star on its 96-unit disc.
    for (int i = 0; i < 6; ++i) {
        const float x = 10.0f + static_cast<float>(i) * 116.0f;
        auto& lit = Picture(row, "ConUnlock" + std::to_string(i), x + 18, 66, 60, 60, UiArt("Star"));
        lit.gameObject().SetActive(false);
        view.conUnlocks.emplace_back(&lit.gameObject());
        auto& locked = Label(row, "ConLock" + std::to_string(i), x, 48, 96, 96, std::to_string(i + 1), 34,
                             kInkSoft.WithAlpha(0.6f), TextAnchor::MiddleCenter, true);
        locked.raycastTarget = false;
        view.conLocks.emplace_back(&locked.gameObject());
    }
}

}  // namespace

// ---- the panel ------------------------------------------------------------------------------

game::CharacterArchiveView& BuildArchive(GameObject& canvasRoot, game::MainWishViewController& mvc) {
    // Everything built so far lies under the opaque archive. A panel with a
    // group of its own (its fades drive it) is left alone.
    std::vector<engine::Handle<engine::CanvasGroup>> covered;
    // Runs before the archive panel exists, so the archive is not in its own list. Children added
    // to the canvas later are not in it either.
    for (std::size_t i = 0; i < canvasRoot.childCount(); ++i) {
        GameObject& below = canvasRoot.child(i);
        if (!below.GetComponent<engine::CanvasGroup>()) covered.emplace_back(&below.AddComponent<engine::CanvasGroup>());
    }

    auto& dim = Panel(canvasRoot, "CharacterArchiveView", 0, 0, 1920, 1080, Color{0.03f, 0.04f, 0.08f, 1.0f});
    GameObject& panel = dim.gameObject();
    panel.SetActive(false);  // its hooks run from the first showing on
    auto& view = panel.AddComponent<game::CharacterArchiveView>();
    view.MainVC = &mvc;
    view.CoveredWhileShown = std::move(covered);

    auto& bg = Picture(panel, "Backdrop", 0, 0, 1920, 1080, UiArt("MainBg"));
    bg.preserveAspect = false;
    bg.color = Color{0.35f, 0.38f, 0.50f, 1.0f};
    Label(panel, "Title", 50, 24, 600, 80, Tr("Archive", "Archive"), 56, kGold, TextAnchor::MiddleLeft, true);

    auto& luckBg = Panel(panel, "LuckRater", 1140, 24, 640, 206, kArea, 22);
    luckBg.raycastTarget = false;
    auto& luck = Label(luckBg.gameObject(), "TotalPullTxt", 24, 12, 592, 182, "", 26, kInk, TextAnchor::MiddleLeft);
    luck.bestFit = true;
    luck.minSize = 16;
    view.TotalPullTxt = &luck;

    auto& close = MakeButton(panel, "CloseArchive", 1800, 24, 96, 96, kPanelLight, "X", 40);
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    view.CloseButt = &close;

    GameObject& tabs = Node(panel, "Tabs", 50, 120, 600, 70);
    view.CharWepButt[0] = &Tab(tabs, "CharWepButt0", 0, Tr("ArchiveCharacters", "Characters"));
    view.CharWepButt[1] = &Tab(tabs, "CharWepButt1", 280, Tr("ArchiveWeapons", "Weapons"));
    view.CharWepButt[0]->interactable = false;

    GameObject& charGrid = TileGrid(panel, "CharArea", "CharGrid", 50, 210, 1060, 840);
    GameObject& wepGrid = TileGrid(panel, "WepArea", "WeaponTileArea", 50, 210, 1060, 840);
    view.CharWepArea[0] = charGrid.parent();
    view.CharWepArea[1] = wepGrid.parent();
    wepGrid.parent()->SetActive(false);
    view.WeaponTileArea = &wepGrid;
    view.CharScroll = charGrid.parent()->GetComponent<engine::ScrollRect>();
    view.CharPortraitTemplate = &MakePortraitTemplate(charGrid, "CharPortraitTemplate", &mvc, kTile);

    // The selected tile wears a gold ring: four strips round it.
    GameObject& frame = panel.AddChild("SelectedFrame");
    frame.Stretch();
    const float t = 6;
    auto strip = [&frame](const char* n) -> GameObject& {
        auto& s = frame.AddChild(n).AddComponent<engine::Image>();
        s.color = kGold;
        s.raycastTarget = false;
        return s.gameObject();
    };
    // Anchors from 0 to 1 with a sizeDelta of 0 follow the frame's full length, and a pivot on the
    // frame's edge makes the 6-unit thickness grow inwards. The ring therefore fits whatever size
    // the frame is given; the other three strips work alike.
    GameObject& top = strip("Top");
    top.rect().anchorMin = {0, 0};
    top.rect().anchorMax = {1, 0};
    top.rect().pivot = {0.5f, 0};
    top.rect().sizeDelta = {0, t};
    GameObject& bottom = strip("Bottom");
    bottom.rect().anchorMin = {0, 1};
    bottom.rect().anchorMax = {1, 1};
    bottom.rect().pivot = {0.5f, 1};
    bottom.rect().sizeDelta = {0, t};
    GameObject& left = strip("Left");
    left.rect().anchorMin = {0, 0};
    left.rect().anchorMax = {0, 1};
    left.rect().pivot = {0, 0.5f};
    left.rect().sizeDelta = {t, 0};
    GameObject& right = strip("Right");
    right.rect().anchorMin = {1, 0};
    right.rect().anchorMax = {1, 1};
    right.rect().pivot = {1, 0.5f};
    right.rect().sizeDelta = {t, 0};
    frame.SetActive(false);
    view.SelectedFrame = &frame;

    BuildDetail(panel, view);
    return view;
}

bool OpenArchive(engine::Scene& scene) {
    // The panel is inactive until first opened, so the search must include inactive objects.
    auto* view = scene.FindComponent<game::CharacterArchiveView>(true);
    if (!view) return false;
    view->gameObject().SetActive(true);
    return true;
}

bool CloseArchiveIfOpen(engine::Scene& scene) {
    auto* view = scene.FindComponent<game::CharacterArchiveView>(true);
    // activeInHierarchy is also false when a parent is hidden, so an archive that can't be seen
    // counts as not open. Closing goes through the view's Close instead of SetActive, so the
    // view's own closing steps run.
    if (!view || !view->gameObject().activeInHierarchy()) return false;
    view->Close();
    return true;
}

}  // namespace app
