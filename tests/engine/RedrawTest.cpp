// Frames where nothing on screen changed lay out and draw nothing; any change
// (a field set by code, a tween, a routine, a picture arriving, typed text)
// is drawn by the next frame, and the canvas then shows it.

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "engine/render/Fonts.h"
#include "engine/render/ImageDecode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using engine::GameObject;

// Checks that the host draws only when the screen would look different or a draw is asked for, by
// comparing its counters before and after a change. BuildPanel sets up one panel of widgets and
// lets it settle; a test then takes a snapshot with Counts, makes a change, runs frames and looks
// at the differences. Canvas reads pixels back where counters alone cannot tell what is shown. The
// snapshot has to come after the settling frames, or their draws would be counted as the change's.
// The widget pointers are usable only once BuildPanel has run.
class RedrawTest : public uitest::UiTest {
public:
    using uitest::UiTest::Box;

    // A panel with a picture, a plain box and a label in a column.
    void BuildPanel() {
        panel = &Box("Panel", 100, 100, 800, 600);
        auto& back = panel->AddComponent<engine::Image>();
        back.color = engine::Color(0.1f, 0.1f, 0.3f, 1.0f);
        auto& column = panel->AddComponent<engine::VerticalLayoutGroup>();
        column.spacing = 10;
        column.childControlHeight = true;
        picture = &Box("Picture", 0, 0, 200, 200, panel).AddComponent<engine::Image>();
        // The sprite has to exist already: tests let the picture arrive by setting the texture on
        // this same sprite, without assigning the widget anything.
        picture->sprite = std::make_shared<engine::Sprite>();  // still loading
        box = &Box("Box", 0, 0, 200, 100, panel).AddComponent<engine::Image>();
        box->color = engine::Color(1, 0, 0, 1);
        label = &Box("Label", 0, 0, 400, 60, panel).AddComponent<engine::Text>("Steady");
        group = &panel->AddComponent<engine::CanvasGroup>();
        // Uses up the layouts and draws caused by building, so that callers start from a screen at
        // rest.
        host->Frames(3);
    }

    // Uploads a 4x4 opaque picture, 16 pixels of 4 bytes. A failed upload is reported by EXPECT
    // and then returned as null, because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<engine::Texture> Green() {
        engine::DecodedImage img;
        img.width = 4;
        img.height = 4;
        for (int i = 0; i < 16; ++i) img.rgba.insert(img.rgba.end(), {0, 255, 0, 255});
        std::string error;
        auto t = host->renderer().Upload(img, error);
        EXPECT_TRUE(t) << error;
        return t;
    }

    // The canvas as the frames left it, without drawing it again.
    Pixels Canvas() {
        Pixels p;
        std::string error;
        EXPECT_TRUE(host->renderer().ReadPixels(p.rgba, error)) << error;
        return p;
    }

    // Returned by value, so a snapshot stays put while the host counts on. Tests compare
    // differences, as building the panel has already raised the counters.
    engine::Host::DrawCounts Counts() const { return host->drawCounts(); }

    // Not owned here. Null until the first BuildPanel, which is how the loop over changes knows
    // there is no earlier panel to remove.
    GameObject* panel = nullptr;
    engine::Image* picture = nullptr;
    engine::Image* box = nullptr;
    engine::Text* label = nullptr;
    engine::CanvasGroup* group = nullptr;
};

TEST_F(RedrawTest, FramesOfASteadyScreenLayOutAndDrawNothing) {
    BuildPanel();
    const auto before = Counts();
    // The renderer's own count is compared too, so drawing that the host's counters missed would
    // still be noticed.
    const auto calls = host->renderer().DrawCalls();
    host->Frames(120);
    EXPECT_EQ(Counts().layouts, before.layouts);
    EXPECT_EQ(Counts().redraws, before.redraws);
    EXPECT_EQ(Counts().unchanged, before.unchanged + 120);
    EXPECT_EQ(host->renderer().DrawCalls(), calls);
    // What was drawn last is still there.
    const auto px = Canvas().At(250, 350);
    EXPECT_EQ(px.r, 255) << "the red box stays on the canvas";
}

TEST_F(RedrawTest, EachKindOfChangeIsDrawnByTheNextFrameAndOnlyThat) {
    struct Case {
        const char* what;
        std::function<void(RedrawTest&)> change;
    };
    // Each change reads the widget pointers from the test when it is called, so it acts on the
    // panel built for its own case.
    const std::vector<Case> cases = {
        {"a colour", [](RedrawTest& t) { t.box->color = engine::Color(0, 0, 1, 1); }},
        {"a state tint", [](RedrawTest& t) { t.box->SetStateTint(engine::Color(0.5f, 0.5f, 0.5f, 1)); }},
        {"a text", [](RedrawTest& t) { t.label->text = "Changed"; }},
        {"a font size", [](RedrawTest& t) { t.label->fontSize = 40; }},
        {"a position", [](RedrawTest& t) { t.panel->rect().anchoredPosition.x += 1; }},
        {"a scale", [](RedrawTest& t) { t.box->gameObject().rect().localScale = {0.5f, 0.5f}; }},
        {"a hidden child", [](RedrawTest& t) { t.box->gameObject().SetActive(false); }},
        {"a disabled widget", [](RedrawTest& t) { t.box->SetEnabled(false); }},
        {"a group's alpha", [](RedrawTest& t) { t.group->alpha = 0.5f; }},
        {"a fill", [](RedrawTest& t) {
             // Two fields are set before one frame runs, and together they must cost a single
             // redraw.
             t.box->type = engine::Image::Type::Filled;
             t.box->fillAmount = 0.25f;
         }},
        {"a picture arriving", [](RedrawTest& t) { t.picture->sprite->texture = t.Green(); }},
        {"a sprite swapped", [](RedrawTest& t) { t.box->sprite = std::make_shared<engine::Sprite>(); }},
        {"a layout setting", [](RedrawTest& t) { t.panel->GetComponent<engine::VerticalLayoutGroup>()->spacing = 30; }},
        {"a sibling order", [](RedrawTest& t) { t.box->gameObject().SetAsFirstSibling(); }},
        {"a new child", [](RedrawTest& t) { t.Box("Extra", 0, 0, 10, 10, t.panel).AddComponent<engine::Image>(); }},
        {"a destroyed child", [](RedrawTest& t) { t.box->gameObject().Destroy(); }},
        {"an outline added", [](RedrawTest& t) { t.label->gameObject().AddComponent<engine::Outline>(); }},
        {"the Han variant", [](RedrawTest&) {
             // No widget is touched here: the change is in the shared font library alone. An even
             // generation picks variant 0, an odd one variant 1.
             auto& fonts = engine::FontLibrary::Shared();
             fonts.SetCjkVariant(fonts.generation() % 2 == 0 ? 0 : 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the panel is used for the clean-up, since the case before may have destroyed the
        // box.
        if (panel != nullptr) {
            panel->Destroy();
            host->Frames(1);
        }
        BuildPanel();
        host->Frames(2);
        const auto before = Counts();
        c.change(*this);
        host->Frames(1);
        EXPECT_EQ(Counts().redraws, before.redraws + 1);
        // Once drawn (and laid out again to see that it rests), it stays.
        host->Frames(10);
        EXPECT_EQ(Counts().redraws, before.redraws + 1);
        // An upper bound, because some changes, such as a colour, need no layout pass.
        EXPECT_LE(Counts().layouts, before.layouts + 2);
    }
    // The font library outlives this test, so without this line the variant of the last case would
    // carry over into later ones.
    engine::FontLibrary::Shared().SetCjkVariant(2);
}

TEST_F(RedrawTest, TheCanvasShowsAChangeWithoutBeingAskedToDraw) {
    BuildPanel();
    EXPECT_EQ(Canvas().At(250, 350).r, 255);
    box->color = engine::Color(0, 0, 1, 1);
    host->Frames(1);
    const auto px = Canvas().At(250, 350);
    EXPECT_EQ(px.r, 0);
    EXPECT_EQ(px.b, 255);
    // A picture that arrives between frames, as the asset worker's do.
    EXPECT_NE(Canvas().At(200, 150).g, 255);
    picture->sprite->texture = Green();
    host->Frames(1);
    EXPECT_EQ(Canvas().At(200, 150).g, 255);
}

TEST_F(RedrawTest, APictureOrBoxThatChangesIsDrawnAgainOnlyWhereItIs) {
    BuildPanel();
    // Something drawn far from the box: a partial frame leaves it as it is.
    auto& far = Box("Far", 1500, 900, 100, 100).AddComponent<engine::Image>();
    far.color = engine::Color(1, 1, 0, 1);
    host->Frames(2);
    const auto before = Counts();
    box->color = engine::Color(0, 1, 0, 1);
    host->Frames(1);
    EXPECT_EQ(Counts().partial, before.partial + 1);
    EXPECT_EQ(Canvas().At(250, 350).g, 255) << "the box is drawn again";
    EXPECT_EQ(Canvas().At(1550, 950).r, 255) << "the rest is kept";

    // Moved: drawn where it is now and cleared where it was.
    box->gameObject().rect().localScale = {0.5f, 1.0f};
    host->Frames(1);
    EXPECT_EQ(Counts().partial, before.partial + 2);
    // The scale cuts the width from 200 to 100: x = 150 is still inside the box, x = 280 no longer
    // is.
    EXPECT_EQ(Canvas().At(150, 350).g, 255);
    EXPECT_NE(Canvas().At(280, 350).g, 255) << "where the box no longer is";

    // A label's picture may overflow its box: the whole canvas is drawn.
    label->text = "Changed";
    host->Frames(1);
    // Partial draws count as redraws too: colour, scale and text make three, of which only the
    // first two were partial.
    EXPECT_EQ(Counts().redraws, before.redraws + 3);
    EXPECT_EQ(Counts().partial, before.partial + 2);
}

TEST_F(RedrawTest, OnlyWhatALayoutReadsRunsALayoutPass) {
    BuildPanel();
    struct Case {
        const char* what;
        std::function<void(RedrawTest&)> change;
        bool laidOut;
    };
    // The panel is not rebuilt between cases, so changes add up and are mostly relative, such as a
    // spacing of 10 becoming 15. Hiding the picture comes last because an earlier case needs it
    // visible.
    const std::vector<Case> cases = {
        {"a colour", [](RedrawTest& t) { t.box->color.g += 0.5f; }, false},
        {"a scale", [](RedrawTest& t) { t.box->gameObject().rect().localScale.x *= 0.5f; }, false},
        {"a picture", [](RedrawTest& t) { t.picture->sprite->texture = t.Green(); }, false},
        {"a text", [](RedrawTest& t) { t.label->text += "!"; }, true},
        {"a size", [](RedrawTest& t) { t.box->gameObject().rect().sizeDelta.y += 20; }, true},
        {"a group's spacing", [](RedrawTest& t) { t.panel->GetComponent<engine::VerticalLayoutGroup>()->spacing += 5; }, true},
        {"a child hidden", [](RedrawTest& t) { t.picture->gameObject().SetActive(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host->Frames(3);
        const auto before = Counts();
        c.change(*this);
        host->Frames(1);
        // Any number of passes counts as laid out; the redraw below is expected either way.
        EXPECT_EQ(Counts().layouts > before.layouts, c.laidOut);
        EXPECT_EQ(Counts().redraws, before.redraws + 1);
    }
}

TEST_F(RedrawTest, ADriftSmallerThanAPixelWaitsUntilItShows) {
    BuildPanel();
    const auto before = Counts();
    for (int i = 0; i < 4; ++i) {
        panel->rect().anchoredPosition.x += 0.1f;
        host->Frames(1);
    }
    EXPECT_EQ(Counts().redraws, before.redraws) << "four tenths of a pixel";
    // No single step of 0.1 is enough to show; the sum is what counts. It reaches 0.4 above and
    // 0.7 here, so the redraw falls somewhere within these three frames.
    for (int i = 0; i < 3; ++i) {
        panel->rect().anchoredPosition.x += 0.1f;
        host->Frames(1);
    }
    EXPECT_GT(Counts().redraws, before.redraws) << "past half a pixel, it moves on the canvas";
}

TEST_F(RedrawTest, TweensAndRoutinesRedrawWhileTheyMoveThingsAndNoLonger) {
    BuildPanel();
    auto before = Counts();
    engine::tween::Fade(box->gameObject(), 0.0f, 0.5f);  // 30 frames of 1/60 s
    // Ten frames more than the fade needs, which must draw nothing. The bounds of 29 and 31 leave
    // one frame of slack on either side.
    host->Frames(40);
    EXPECT_GE(Counts().redraws, before.redraws + 29);
    EXPECT_LE(Counts().redraws, before.redraws + 31);

    // A routine that waits, then changes a label once.
    struct Later final : engine::Component {
        engine::Text* label = nullptr;
        void Start() override { StartRoutine(Run()); }
        engine::Routine Run() {
            co_await engine::WaitSeconds{1.0f};
            label->text = "Later";
        }
    };
    auto& later = panel->AddComponent<Later>();
    // Set in time although the component is already added, because the routine reads the label
    // only after its wait.
    later.label = label;
    host->Frames(1);
    before = Counts();
    // One second is 60 frames: 51 have run after this line, so the routine still waits, and 71
    // after the next 20, so it has changed the label.
    host->Frames(50);
    EXPECT_EQ(Counts().redraws, before.redraws) << "waiting draws nothing";
    host->Frames(20);
    EXPECT_EQ(Counts().redraws, before.redraws + 1);
    EXPECT_EQ(label->text, "Later");
}

TEST_F(RedrawTest, TypedTextIsDrawn) {
    GameObject& o = Box("Field", 100, 100, 600, 80);
    o.AddComponent<engine::Image>();
    auto& field = o.AddComponent<engine::InputField>();
    GameObject& shown = o.AddChild("Text");
    shown.Stretch();
    field.textComponent = &shown.AddComponent<engine::Text>();
    host->Frames(3);
    // Typing goes through the event system, not to the field directly, so the test ends here if
    // the click is not taken.
    ASSERT_TRUE(events().Click(o));
    host->Frames(3);
    const auto before = Counts();
    events().TextInput("42");
    host->Frames(1);
    EXPECT_EQ(Counts().redraws, before.redraws + 1);
    // Compares the first two characters only, so anything shown behind the typed text does not
    // matter.
    EXPECT_EQ(field.textComponent->text.substr(0, 2), "42");
}

TEST_F(RedrawTest, AskedDrawsHappenWhateverTheStamp) {
    BuildPanel();
    const auto before = Counts();
    host->ForceRedraw();
    host->Frames(1);
    EXPECT_EQ(Counts().redraws, before.redraws + 1);
    // Draws at once, without a frame, whereas ForceRedraw above waits for the next one. Neither
    // request lasts: the five frames that follow add nothing.
    host->RenderNow();
    EXPECT_EQ(Counts().redraws, before.redraws + 2);
    host->Frames(5);
    EXPECT_EQ(Counts().redraws, before.redraws + 2);
}

}  // namespace
