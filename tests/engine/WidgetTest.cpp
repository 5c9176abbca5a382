// Controls driven the way a player drives them: through pointer and key
// events of the event system, on the headless host.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Slider.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using namespace engine;
using uitest::UiTest;

// Drives drop-downs, sliders, input fields, layout groups and buttons on a headless host and
// checks their values, events and placement. Each test builds its objects in the fixture's scene,
// wires the parts a control needs and, where events matter, records them in local variables. Input
// goes through the event system, so hit testing and focus take part. Values are mostly read right
// after the input, while a frame is run first where a control has to pick up changed fields or
// refresh what it shows. Layout is instead rebuilt on demand.
class WidgetTest : public UiTest {};

TEST_F(WidgetTest, DropdownOpensAListAndAPressedOptionBecomesTheValue) {
    GameObject& o = Box("Lang", 100, 100, 400, 80);
    o.AddComponent<Image>();
    auto& dd = o.AddComponent<Dropdown>();
    GameObject& cap = o.AddChild("Caption");
    cap.Stretch();
    dd.captionText = &cap.AddComponent<Text>();
    dd.AddOptions({"English", "Deutsch", "日本語"});
    std::vector<int> changes;
    dd.onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    host->Frames(1);
    EXPECT_EQ(dd.captionText->text, "English");

    ASSERT_TRUE(events().Click(o));
    ASSERT_TRUE(dd.expanded());
    // Items exist while the list is open, so the pointer is fetched after the click and not used
    // once the choice has closed the list.
    GameObject* item = dd.ListItem(2);
    ASSERT_NE(item, nullptr);
    // The box starts at y 100 and is 80 high, so its lower edge is at 180.
    EXPECT_GE(item->WorldRect().y, 180.0f) << "the list opens below the drop-down";
    ASSERT_TRUE(events().Click(*item));
    EXPECT_FALSE(dd.expanded());
    EXPECT_EQ(dd.value(), 2);
    EXPECT_EQ(dd.captionText->text, "日本語");
    EXPECT_EQ(changes, std::vector<int>{2});

    // Moves the value off 2 silently. Otherwise the clamped 99 would land on the value already set
    // and raise no event, and the clamp could not be told from a call that did nothing.
    dd.SetValueWithoutNotify(1);
    dd.SetValue(1);  // no change, no event
    dd.SetValue(99);  // clamped to the last option
    EXPECT_EQ(dd.value(), 2);
    EXPECT_EQ(changes, (std::vector<int>{2, 2}));
    EXPECT_EQ(dd.captionText->text, "日本語");

    // While open, the list covers the rest of the screen: a press elsewhere
    // closes it and reaches nothing below.
    int clicks = 0;
    MakeButton("Behind", 1200, 600, 200, 100, clicks);
    ASSERT_TRUE(events().Click(o));
    host->Frames(1);
    // Click reports failure because the open list covers the button. The raw press that follows
    // hits the button's centre, (1300, 650), and must close the list without counting a click.
    const ClickResult r = events().Click(*scene().Find("Behind"));
    EXPECT_FALSE(r.ok);
    events().PointerDown({1300, 650});
    events().PointerUp({1300, 650});
    EXPECT_FALSE(dd.expanded());
    EXPECT_EQ(clicks, 0);

    // Left open on purpose: tearing the scene down must close it cleanly.
    ASSERT_TRUE(events().Click(o));
    EXPECT_TRUE(dd.expanded());
}

TEST_F(WidgetTest, DropdownListBesideOnTheLeftStaysOnTheCanvasAndClearOfWhatIsAbove) {
    // A right-edge dropdown low on the screen: a long list beside it, wider
    // than the dropdown, bottom level with it; one too tall stops at the top.
    struct Case {
        int options;
        float expectTop;
    };
    // The box ends at 720 + 80 = 800. Eight items of 50 plus 8 make 408, so the list starts at
    // 392. Forty items would need 2008 and start far above the canvas, so the top is held at 0.
    for (const Case c : {Case{8, 800.0f - 8 * 50 - 8}, Case{40, 0.0f}}) {
        GameObject& o = Box("Side", 1700, 720, 180, 80);
        o.AddComponent<Image>();
        auto& dd = o.AddComponent<Dropdown>();
        dd.itemHeight = 50;
        // Large enough for forty items of 50, so it is the canvas that limits the tall list and
        // not this setting.
        dd.maxListHeight = 2000;
        dd.listWidth = 300;
        dd.listSide = Dropdown::ListSide::Left;
        for (int i = 0; i < c.options; ++i) dd.options.push_back({"Option " + std::to_string(i), {}});
        host->Frames(1);
        ASSERT_TRUE(events().Click(o));
        // Three parents up from an item is the list's outer rectangle, whose edges are what the
        // placement rules speak of. A change in how the list nests its objects must be followed
        // here.
        const Rect list = dd.ListItem(0)->parent()->parent()->parent()->WorldRect();
        // The list's right edge keeps a gap of 8 from the drop-down's left edge at 1700, and its
        // 300 width extends to the left from there.
        EXPECT_NEAR(list.x + list.w, 1700 - 8, 0.5f) << c.options;
        EXPECT_NEAR(list.w, 300, 0.5f);
        EXPECT_NEAR(list.y, c.expectTop, 0.5f) << c.options;
        EXPECT_LE(list.y + list.h, 800.5f);
        EXPECT_GE(dd.ListItem(0)->WorldRect().w, 300 - 8 - 0.5f) << "items take the list's width";
        dd.Hide();
        // The next case puts a new box on the same spot, so the old one is closed, destroyed and
        // given a frame to go away first.
        o.Destroy();
        host->Frames(1);
    }
}

TEST_F(WidgetTest, SliderFollowsPressAndDragWithinItsRange) {
    GameObject& o = Box("Volume", 100, 100, 1000, 50);
    o.AddComponent<Image>();
    auto& s = o.AddComponent<Slider>();
    GameObject& fill = o.AddChild("Fill");
    fill.Stretch();
    s.fillRect = &fill;
    // Range 0 to 10 over a width of 1000 makes 100 pixels one step, counted from the box's left
    // edge at x 100.
    s.minValue = 0;
    s.maxValue = 10;
    s.wholeNumbers = true;
    std::vector<float> seen;
    s.onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    events().PointerDown({100 + 260, 125});  // 2.6 rounds to 3
    EXPECT_FLOAT_EQ(s.value(), 3);
    // 740 pixels in is 7.4, which rounds down to 7. The drag goes on to follow the pointer after
    // it has left the box, clamped at 10.
    events().PointerMove({100 + 740, 125});
    EXPECT_FLOAT_EQ(s.value(), 7);
    events().PointerMove({5000, 125});  // past the end
    events().PointerUp({5000, 125});
    EXPECT_FLOAT_EQ(s.value(), 10);
    // One event per change of value: the release at the same point as the last move adds none.
    EXPECT_EQ(seen, (std::vector<float>{3, 7, 10}));
    // The fill's width follows the value's share of the range, so at 10 of 10 it spans the whole
    // box.
    EXPECT_FLOAT_EQ(fill.WorldRect().w, 1000.0f);

    // The silent setter still applies the whole-number rule: 2.4 becomes 2.
    s.SetValueWithoutNotify(2.4f);
    EXPECT_FLOAT_EQ(s.value(), 2);
    EXPECT_EQ(seen.size(), 3u) << "set without notify raises nothing";
}

TEST_F(WidgetTest, InputFieldTakesTypedTextWithinItsRules) {
    GameObject& o = Box("Uid", 100, 100, 600, 80);
    o.AddComponent<Image>();
    auto& f = o.AddComponent<InputField>();
    GameObject& shown = o.AddChild("Text");
    shown.Stretch();
    f.textComponent = &shown.AddComponent<Text>();
    GameObject& hint = o.AddChild("Placeholder");
    hint.Stretch();
    hint.AddComponent<Text>("Enter UID");
    f.placeholder = &hint;
    f.characterLimit = 9;
    f.contentType = InputField::ContentType::IntegerNumber;
    std::vector<std::string> ended;
    std::vector<std::string> submitted;
    f.onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
    f.onSubmit.AddListener([&](const std::string& t) { submitted.push_back(t); });

    events().TextInput("123");
    EXPECT_EQ(f.text(), "") << "nothing reaches a field without focus";
    ASSERT_TRUE(events().Click(o));
    EXPECT_TRUE(f.isFocused());
    // Ten digits remain after the letter and the minus are dropped; the limit of nine then cuts
    // the final 0. Rejected characters do not use up the limit.
    events().TextInput("12a3-4567890");
    EXPECT_EQ(f.text(), "123456789") << "letters and a late minus dropped, cut at nine";
    events().KeyDown(Key::Backspace);
    EXPECT_EQ(f.text(), "12345678");
    // The frame lets the field refresh its text object and hide the placeholder. Just the first
    // eight characters are compared, so anything shown after the typed text does not matter.
    host->Frames(1);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_EQ(f.textComponent->text.substr(0, 8), "12345678");

    // Enter raises both events with the same text and gives up focus, so the next typing needs
    // another click.
    events().KeyDown(Key::Enter);
    EXPECT_EQ(submitted, std::vector<std::string>{"12345678"});
    EXPECT_EQ(ended, std::vector<std::string>{"12345678"});
    EXPECT_FALSE(f.isFocused());

    // Focusing again selects the text: the first keystroke replaces it.
    ASSERT_TRUE(events().Click(o));
    events().TextInput("7");
    EXPECT_EQ(f.text(), "7");
    // A press elsewhere ends editing; Escape with focus leaves the field, not the game.
    int escapes = 0;
    events().onEscape.AddListener([&] { ++escapes; });
    // The first Escape is used up by the focused field, which ends the edit with its text. With no
    // field focused, the second one reaches the listener.
    events().KeyDown(Key::Escape);
    EXPECT_EQ(escapes, 0);
    EXPECT_FALSE(f.isFocused());
    EXPECT_EQ(ended.back(), "7");
    events().KeyDown(Key::Escape);
    EXPECT_EQ(escapes, 1);

    // Multi-byte text counts characters, and Backspace removes a whole one.
    f.contentType = InputField::ContentType::Standard;
    f.characterLimit = 3;
    f.SetText("");
    ASSERT_TRUE(events().Click(o));
    // Four characters are typed against a limit of three. In UTF-8 the first three take 1 + 2 + 3
    // = 6 bytes, so a limit counted in bytes would have stopped after the second, and Backspace
    // has to remove three bytes at once.
    events().TextInput("añ日本");
    EXPECT_EQ(f.text(), "añ日");
    events().KeyDown(Key::Backspace);
    EXPECT_EQ(f.text(), "añ");
    // The scene's teardown ends the edit; the listeners' vectors must still live.
    host.reset();
    EXPECT_EQ(ended.back(), "añ");
}

TEST_F(WidgetTest, LayoutGroupsPlaceChildrenOnRebuild) {
    GameObject& col = Box("Column", 100, 50, 400, 600);
    auto& v = col.AddComponent<VerticalLayoutGroup>();
    v.padding = {10, 10, 20, 0};
    v.spacing = 5;
    v.childAlignment = TextAnchor::UpperCenter;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(&Box("Row" + std::to_string(i), 0, 0, 100 + 50 * i, 40, &col));
    rows[1]->SetActive(false);  // hidden rows take no room
    // The rebuild places children at once, without a frame. Of the width 400, 380 is left between
    // the side paddings; row 0, 100 wide, is centred at x 110 + 140 = 250. Row 2 follows it
    // directly at y 115, as if row 1 did not exist.
    LayoutRebuilder::ForceRebuildLayoutImmediate(col);
    EXPECT_EQ(rows[0]->WorldRect(), (Rect{100 + 10 + (380 - 100) / 2.0f, 50 + 20, 100, 40}));
    EXPECT_EQ(rows[2]->WorldRect(), (Rect{100 + 10 + (380 - 200) / 2.0f, 50 + 20 + 40 + 5, 200, 40}));

    GameObject& row = Box("Row", 0, 700, 1000, 100);
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.spacing = 10;
    h.childAlignment = TextAnchor::MiddleRight;
    GameObject& a = Box("A", 0, 0, 100, 50, &row);
    GameObject& b = Box("B", 0, 0, 200, 80, &row);
    // Both children and the gap take 100 + 10 + 200 = 310, pushed against the right edge at 1000,
    // so A starts at 690. Each is centred in the height of 100 by itself: 25 above A, 10 above B.
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_EQ(a.WorldRect(), (Rect{1000 - 310, 700 + 25, 100, 50}));
    EXPECT_EQ(b.WorldRect(), (Rect{1000 - 200, 700 + 10, 200, 80}));

    GameObject& grid = Box("Grid", 0, 0, 1000, 1000);
    grid.rect().pivot = {0, 0};  // the fitter grows it downwards
    // Set again after the pivot has changed, so the box covers the intended area. With the pivot
    // in its top left corner, the fitter's new height leaves the cells' positions alone.
    grid.SetRect(0, 0, 1000, 1000);
    auto& g = grid.AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 50};
    g.spacing = {10, 20};
    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 3;
    auto& fit = grid.AddComponent<ContentSizeFitter>();
    fit.verticalFit = ContentSizeFitter::Fit::PreferredSize;
    std::vector<GameObject*> cells;
    // The 1 by 1 size is meant to be overridden by cellSize. With three columns, cell 4 is column
    // 1 of row 1, at (110, 70), and cell 6 opens row 2 at y 140; seven cells thus need three rows.
    for (int i = 0; i < 7; ++i) cells.push_back(&Box("Cell" + std::to_string(i), 0, 0, 1, 1, &grid));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_EQ(cells[4]->WorldRect(), (Rect{110, 70, 100, 50}));
    EXPECT_EQ(cells[6]->WorldRect(), (Rect{0, 140, 100, 50}));
    EXPECT_FLOAT_EQ(grid.Size().y, 3 * 50 + 2 * 20) << "the fitter sized the grid to its rows";
}

TEST_F(WidgetTest, ButtonLooksFollowItsState) {
    int clicks = 0;
    Button& b = MakeButton("B", 0, 0, 100, 100, clicks);
    auto* img = b.gameObject().GetComponent<Image>();
    host->Frames(1);
    EXPECT_EQ(img->stateTint(), b.normalColor);
    events().PointerDown({50, 50});
    // The press changes the look at once, without a frame. Setting interactable is a plain
    // assignment, so a frame must run before the disabled look appears.
    EXPECT_EQ(img->stateTint(), b.pressedColor);
    events().PointerUp({50, 50});
    b.interactable = false;
    host->Frames(1);
    EXPECT_EQ(img->stateTint(), b.disabledColor);
    // The state's tint is kept apart from the image's own colour, so changing state must not
    // overwrite a colour set by the game.
    EXPECT_EQ(img->color, Color::White()) << "the game's own colour is untouched";
    EXPECT_EQ(clicks, 1);
}

}  // namespace
