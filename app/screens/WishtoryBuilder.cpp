/*
 * Lays out the wish history: a dimmed full-screen backing and a centred panel with a banner
 * dropdown, a summary line, a list and a paging row. No history is filled in here; the view
 * component receives the controls and a row template through its fields. Closing is the one action
 * wired here, and the panel starts hidden.
 */
#include "app/screens/WishScreenParts.h"

#include "app/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/presentation/WishtoryView.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using namespace kit;

// `mvc` may be null as far as this builder goes, which only stores it.
game::WishtoryView& BuildWishtory(GameObject& root, game::MainWishViewController* mvc) {
    GameObject& view = root.AddChild("WishtoryView");
    view.Stretch();
    auto& dim = view.AddComponent<engine::Image>();
    dim.color = Color{0, 0, 0, 0.55f};  // and it keeps taps off the screen below
    auto& hv = view.AddComponent<game::WishtoryView>();
    hv.MainVC = mvc;
    hv.RarityColors = {Color{0.75f, 0.52f, 1.0f, 1.0f}, Color{1.0f, 0.72f, 0.28f, 1.0f}};

    // In the 1920x1080 layout this size puts the panel's corner at (370, 90). Positions below are
    // relative to the panel.
    const float pw = 1180;
    const float ph = 900;
    Color solid = kPanel;
    solid.a = 1.0f;  // the list reads cleanly over a busy screen
    auto& panel = Panel(view, "Panel", (1920 - pw) / 2, (1080 - ph) / 2, pw, ph, solid, 28);
    GameObject& p = panel.gameObject();
    Label(p, "Title", 50, 30, 600, 80, Tr("WishHistory", "Wish History"), 50, kGold, engine::TextAnchor::MiddleLeft,
               true);

    // The dropdown spans x 640 to 1060 and the close button starts at 1080, which leaves a gap of
    // 20.
    auto& dropBg = Panel(p, "WishDrop", pw - 540, 36, 420, 72, kPanelLight, 16);
    auto& drop = dropBg.gameObject().AddComponent<engine::Dropdown>();
    drop.targetGraphic = &dropBg;
    auto& caption = Label(dropBg.gameObject(), "Label", 24, 0, 340, 72, "", 30, kInk);
    caption.wrap = false;  // a long banner name shrinks to one line
    caption.bestFit = true;
    caption.minSize = 16;
    drop.captionText = &caption;
    // The open list is 100 wider than the closed control, giving long banner names more room.
    drop.listWidth = 520;
    Label(dropBg.gameObject(), "Arrow", 370, 0, 40, 72, "\u25BC", 22, kGold, engine::TextAnchor::MiddleCenter);
    auto& closeBtn = RoundButton(p, "CloseWishtory", pw - 100, 36, 72, 72, "X");
    game::AddPlaySound(closeBtn, game::ClipToPlay::popOut);
    // The listener keeps a handle, not a reference, and checks it on each click.
    engine::Handle<GameObject> viewHandle(view);
    closeBtn.onClick.AddListener([viewHandle] {
        if (GameObject* v = viewHandle.get()) v->SetActive(false);
    });

    // The banner type in figures; hidden while there is no history.
    auto& summary = Label(p, "Summary", 50, 126, pw - 100, 56, "", 26, kInkSoft);
    summary.bestFit = true;  // one line, however long the language writes it
    summary.wrap = false;
    summary.minSize = 16;

    // Sized for five rows: 5 * 86 plus four gaps of 10 plus 40 of padding is 510, within the 520
    // given here. Changing the row height, spacing or number of rows means changing this and the
    // paging row's `by` as well.
    auto& listBg = Panel(p, "List", 50, 190, pw - 100, 5 * 96 + 40, Color{0.04f, 0.05f, 0.10f, 0.8f}, 18);
    GameObject& list = listBg.gameObject();
    auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
    column.padding = {20, 20, 20, 20};
    column.spacing = 10;
    column.childControlWidth = true;
    column.childForceExpandWidth = true;
    GameObject& tmpl = engine::MakeTemplate(&list, "PulledItemTemplate", [pw](GameObject& row) {
        // The list is 1080 wide with 20 of padding on each side, which leaves 1040, the same as
        // `pw - 140`.
        row.SetRect(0, 0, pw - 140, 86);
        auto& bg = row.AddComponent<engine::Image>();
        bg.color = Color{0.14f, 0.16f, 0.26f, 1.0f};
        bg.cornerRadius = 14;
        bg.raycastTarget = false;
        // Name and rarity, with pity and 50/50 below when there are any (the
        // column centres the name alone); the time on the right.
        const float w = pw - 140;
        // Name and info take 46 + 32 = 78 of the row's 86, so both lines fit. They run from x 24
        // to 734, just short of the time, which starts at 740.
        auto& lines = row.AddComponent<engine::VerticalLayoutGroup>();
        lines.childAlignment = engine::TextAnchor::MiddleLeft;
        lines.padding = {24, 0, 0, 0};
        auto& name = Label(row, "Text", 0, 0, w - 330, 46, "", 32, kInk);
        name.bestFit = true;
        name.wrap = false;
        name.minSize = 18;
        auto& info = Label(row, "Info", 0, 0, w - 330, 32, "", 22, kInkSoft);
        info.bestFit = true;
        info.wrap = false;
        info.minSize = 14;
        info.gameObject().SetActive(false);
        auto& when = Label(row, "When", w - 300, 0, 276, 86, "", 24, kInkSoft, engine::TextAnchor::MiddleRight);
        // Without this the column would stack the time under the name instead of leaving it at its
        // own place on the right.
        when.gameObject().AddComponent<engine::LayoutElement>().ignoreLayout = true;
    });

    // This comes to 740, 30 below the list's bottom edge at 710. The three controls span x 360 to
    // 820, centred on the panel's middle at 590.
    const float by = 190 + 5 * 96 + 70;
    auto& prev = RoundButton(p, "PrevPage", pw / 2 - 230, by, 140, 84, "<");
    auto& pageTxt = Label(p, "CurrPageTxt", pw / 2 - 80, by, 160, 84, "1", 44, kInk, engine::TextAnchor::MiddleCenter, true);
    auto& next = RoundButton(p, "NextPage", pw / 2 + 90, by, 140, 84, ">");
    game::AddPlaySound(prev, game::ClipToPlay::popIn);
    game::AddPlaySound(next, game::ClipToPlay::popIn);

    hv.PulledItemTemplate = tmpl;
    hv.WishDrop = &drop;
    hv.PrevPage = &prev;
    hv.NextPage = &next;
    hv.CurrPageTxt = &pageTxt;
    hv.SummaryTxt = &summary;
    view.SetActive(false);
    return hv;
}

}  // namespace app
