/*
 * Builds the save data button, its hidden panel and the view component that runs them. The view
 * sits on a separate object outside the panel, so hiding the panel does not deactivate it. The
 * menu, file list and question pages are built over the same area of one card, and each hands its
 * widgets to the view. Taps travel the other way, from the buttons through OnTap to the view's
 * methods.
 */
#include "app/screens/SaveDataScreens.h"

#include <string>

#include "app/screens/ScreenKit.h"
#include "app/screens/SmallWidgets.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/SaveDataView.h"

namespace app {

using namespace kit;

namespace {

// Centred on the 1920 by 1080 layout, (1080 - 800) / 2 = 140. The pages start below the 96 high
// header and are 704 high, which is why their widgets are placed with kCardH - 96.
constexpr float kCardX = 460, kCardY = 140, kCardW = 1000, kCardH = 800;
constexpr Color kCardColour{0.93f, 0.91f, 0.86f, 1.0f};
constexpr Color kAction{0.22f, 0.26f, 0.40f, 1.0f};

// Finds the child named "Text" that MakeButton and TextButton create. A button made with an empty
// caption has no such child, and the result is then an empty handle.
engine::Handle<engine::Text> Caption(engine::Button& b) {
    auto* t = b.gameObject().Find("Text");
    return t ? t->GetComponent<engine::Text>() : nullptr;
}

// A button whose caption is filled in later, on one line, shrunk to fit.
engine::Button& TextButton(GameObject& parent, const std::string& name, float x, float y, float w, float h, Color colour,
                           int size) {
    // The empty caption keeps MakeButton from adding its own "Text" child. The label made next
    // takes that name, so Caption finds it, and its 16 margin on each side keeps long text off the
    // rounded ends.
    auto& b = MakeButton(parent, name, x, y, w, h, colour, "", size);
    auto& t = Label(b.gameObject(), "Text", 16, 0, w - 32, h, "", size, kInk, TextAnchor::MiddleCenter, true);
    t.wrap = false;
    t.bestFit = true;
    t.minSize = 14;
    t.raycastTarget = false;
    return b;
}

// Connects a tap to a view method. The listener owns copies of the handle and of the function, and
// it skips the call when the view no longer exists.
template <typename Fn>
void OnTap(engine::Button& b, engine::Handle<game::SaveDataView> view, Fn fn) {
    b.onClick.AddListener([view, fn] {
        if (auto* v = view.get()) fn(*v);
    });
}

void BuildMenu(GameObject& card, game::SaveDataView& view, engine::Handle<game::SaveDataView> h) {
    GameObject& page = Node(card, "Menu", 0, 96, kCardW, kCardH - 96);
    Label(page, "Desc", 60, 40, kCardW - 120, 150,
          Tr("SaveDataDesc", "Keep your game safe: export it to a file, or bring back an export or a daily backup."), 30,
          kInkDark, TextAnchor::MiddleCenter);
    // The two buttons are placed symmetrically: 130 free on the left, and 1000 - (530 + 340) = 130
    // on the right.
    auto& exportBtn = MakeButton(page, "SaveExport", 130, 260, 340, 96, kAction, Tr("SaveExport", "Export"), 32);
    auto& importBtn = MakeButton(page, "SaveImport", 530, 260, 340, 96, kAction, Tr("SaveImport", "Import"), 32);
    OnTap(exportBtn, h, [](game::SaveDataView& v) { v.OnExport(); });
    OnTap(importBtn, h, [](game::SaveDataView& v) { v.OnImportList(); });
    view.MenuPage = &page;
    view.ExportBtn = &exportBtn;
    view.ImportBtn = &importBtn;
}

void BuildList(GameObject& card, game::SaveDataView& view, engine::Handle<game::SaveDataView> h) {
    GameObject& page = Node(card, "List", 0, 96, kCardW, kCardH - 96);
    for (int i = 0; i < game::SaveDataView::kListedFiles; ++i) {
        // Rows are 56 high and 64 apart. With seven of them the last begins at 20 + 64 * 6 = 404
        // and ends at 460, just above the hint at 474; an eighth would end at 524 and cover it.
        auto& row = TextButton(page, "File" + std::to_string(i), 60, 20 + 64.0f * static_cast<float>(i), kCardW - 120, 56,
                               kPanelLight, 26);
        // The index is captured by value, so each row keeps its own number after the loop ends. It
        // is also the row's position in FileRows and FileRowTxts, which must stay in step.
        OnTap(row, h, [i](game::SaveDataView& v) { v.OnFilePicked(i); });
        view.FileRows.push_back(&row);
        view.FileRowTxts.push_back(Caption(row));
    }
    auto& hint = Label(page, "Hint", 60, 474, kCardW - 120, 60, "", 22, kInkDark, TextAnchor::MiddleCenter);
    hint.bestFit = true;
    hint.minSize = 14;
    view.ListHintTxt = &hint;
    auto& back = MakeButton(page, "SaveBack", 330, kCardH - 96 - 110, 340, 84, kAction, Tr("SaveBack", "Back"), 30);
    // Back has no method of its own: it calls Open, the same entry point as the button on the main
    // screen.
    OnTap(back, h, [](game::SaveDataView& v) { v.Open(); });
    view.BackBtn = &back;
    view.ListPage = &page;
}

void BuildQuestion(GameObject& card, game::SaveDataView& view, engine::Handle<game::SaveDataView> h) {
    GameObject& page = Node(card, "Question", 0, 96, kCardW, kCardH - 96);
    view.QuestionTitle = &Label(page, "QuestionTitle", 60, 10, kCardW - 120, 50, "", 32, kInkDark, TextAnchor::MiddleCenter, true);
    auto& desc = Label(page, "QuestionDesc", 60, 60, kCardW - 120, 90, "", 24, kInkDark, TextAnchor::MiddleCenter);
    desc.bestFit = true;
    desc.minSize = 16;
    view.QuestionDesc = &desc;
    // The headings use the same x, width and right alignment as the value columns below, so both
    // must be moved together.
    view.LeftHead = &Label(page, "LeftHead", 480, 150, 220, 44, "", 26, kInkDark, TextAnchor::MiddleRight, true);
    view.RightHead = &Label(page, "RightHead", 720, 150, 220, 44, "", 26, kInkDark, TextAnchor::MiddleRight, true);
    for (int i = 0; i < game::SaveDataView::kSummaryRows; ++i) {
        const float y = 200 + 42.0f * static_cast<float>(i);
        // Every second row gets a stripe, made before that row's texts so that it lies behind
        // them. Rows touch, being 42 high and 42 apart.
        if (i % 2 == 0) {
            auto& stripe = Panel(page, "Stripe" + std::to_string(i), 50, y, kCardW - 100, 42, Color{0.86f, 0.83f, 0.76f, 1.0f}, 8);
            stripe.raycastTarget = false;
        }
        auto& label = Label(page, "Row" + std::to_string(i), 70, y, 400, 42, "", 24, kInkDark);
        label.bestFit = true;
        label.minSize = 14;
        // RowLabels, LeftValues and RightValues grow together, so one index addresses a whole row
        // in all three.
        view.RowLabels.push_back(&label);
        view.LeftValues.push_back(&Label(page, "Left" + std::to_string(i), 480, y, 220, 42, "", 24, kInkDark, TextAnchor::MiddleRight));
        view.RightValues.push_back(&Label(page, "Right" + std::to_string(i), 720, y, 220, 42, "", 24, kInkDark, TextAnchor::MiddleRight));
    }
    // Both captions start empty and their texts are passed to the view, so the wording can change
    // with the question being asked.
    auto& yes = TextButton(page, "SaveYes", 130, kCardH - 96 - 110, 340, 84, kDanger, 30);
    auto& no = TextButton(page, "SaveNo", 530, kCardH - 96 - 110, 340, 84, kAction, 30);
    OnTap(yes, h, [](game::SaveDataView& v) { v.OnYes(); });
    OnTap(no, h, [](game::SaveDataView& v) { v.OnNo(); });
    view.YesBtn = &yes;
    view.NoBtn = &no;
    view.YesTxt = Caption(yes);
    view.NoTxt = Caption(no);
    view.QuestionPage = &page;
}

}  // namespace

// The order of creation counts: the view comes first because every button needs its handle, and
// the panel comes after the open button so that it covers it.
game::SaveDataView& BuildSaveDataScreens(GameObject& root) {
    GameObject& keeper = Node(root, "SaveDataKeeper", 0, 0, 0, 0);
    auto& view = keeper.AddComponent<game::SaveDataView>();
    view.gameVersion = BuildVersion();
    engine::Handle<game::SaveDataView> h(&view);

    // Beside the sound switches, clear of the pity box and the wish buttons.
    auto& open = MakeButton(root, "OpenSaveData", 570, 978, 200, 72, kPanelLight, Tr("SaveData", "Save data"), 26);
    // If the translated text is empty, the button has no caption object and the handle is empty,
    // hence the check.
    if (auto* t = Caption(open).get()) {
        t->wrap = false;
        t->bestFit = true;
        t->minSize = 14;
    }
    OnTap(open, h, [](game::SaveDataView& v) { v.Open(); });

    auto& dim = Panel(root, "SaveData", 0, 0, 1920, 1080, Color{0.01f, 0.02f, 0.05f, 0.72f});
    GameObject& panel = dim.gameObject();
    auto& card = Panel(panel, "Card", kCardX, kCardY, kCardW, kCardH, kCardColour, 32);
    GameObject& c = card.gameObject();
    auto& head = Panel(c, "Header", 0, 0, kCardW, 96, Color{0.17f, 0.20f, 0.31f, 1.0f}, 32);
    head.raycastTarget = false;
    Label(c, "Title", 40, 0, kCardW - 200, 96, Tr("SaveData", "Save data"), 36, kInk, TextAnchor::MiddleLeft, true);
    BuildMenu(c, view, h);
    BuildList(c, view, h);
    BuildQuestion(c, view, h);
    // Belongs to the card rather than to a page, so a message stays visible across page changes.
    // It ends at 680, just above the pages' lower buttons, which start at 96 + 594 = 690 on the
    // card.
    auto& status = Label(c, "SaveStatus", 60, 600, kCardW - 120, 80, "", 24, kInkDark, TextAnchor::MiddleCenter);
    status.bestFit = true;
    status.minSize = 14;
    view.StatusTxt = &status;
    auto& close = MakeButton(c, "CloseSaveData", kCardW - 110, 14, 68, 68, kCardColour, "X", 30, kInkDark);
    OnTap(close, h, [](game::SaveDataView& v) { v.Close(); });
    view.CloseBtn = &close;
    view.Panel = &panel;
    // Only the panel is hidden. The keeper object and the open button remain active.
    panel.SetActive(false);
    return view;
}

}  // namespace app
