// Pointer input through the real hit test: what a press reaches, and why a
// programmatic click refuses to land.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/input/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using namespace engine;
using uitest::UiTest;

class InputClickTest : public UiTest {};

TEST_F(InputClickTest, ClickLandsOnAVisibleButtonAndThroughItsLabel) {
    int clicks = 0;
    Button& b = MakeButton("Ok", 100, 100, 300, 100, clicks);
    GameObject& label = b.gameObject().AddChild("Label");
    label.Stretch();
    // Makes the label the topmost hit, so the click has to find its way up to the Button.
    label.AddComponent<Text>("OK").raycastTarget = true;  // a label that catches the pointer itself

    EXPECT_TRUE(events().Click(b.gameObject()));
    EXPECT_TRUE(events().Click(label)) << "the label's press belongs to its button";
    EXPECT_EQ(clicks, 2);
    // The point is the middle of the button: 100 + 300 / 2 and 100 + 100 / 2.
    EXPECT_EQ(events().HitTest({250, 150}), &label) << "children are on top of their parent";
}

TEST_F(InputClickTest, ClickThatCannotLandSaysWhy) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas cannot capture and get the scene and the button
        // as arguments.
        void (*arrange)(Scene&, Button&);
        const char* reason;
    };
    const Case cases[] = {
        {"covered by a full-screen blocker",
         [](Scene& s, Button&) {
             GameObject& blocker = s.CreateObject("UIBlocker");
             blocker.Stretch();
             // Fully transparent, yet it still catches the pointer: blocking does not depend on
             // being seen.
             blocker.AddComponent<Image>().color = Color::Clear();
         },
         "is covered by 'UIBlocker'"},
        {"hidden itself", [](Scene&, Button& b) { b.gameObject().SetActive(false); }, "is hidden (inactive)"},
        {"hidden parent", [](Scene&, Button& b) { b.gameObject().parent()->SetActive(false); }, "its parent 'Panel' is inactive"},
        {"not interactable", [](Scene&, Button& b) { b.interactable = false; }, "is not interactable"},
        {"group not interactable",
         [](Scene&, Button& b) { b.gameObject().parent()->AddComponent<CanvasGroup>().interactable = false; },
         "a CanvasGroup above it is not"},
        {"clipped away",
         [](Scene&, Button& b) {
             b.gameObject().parent()->AddComponent<RectMask>();
             // The panel is 1920 wide, so a button starting at x = 2000 lies wholly outside its
             // mask.
             b.gameObject().SetRect(2000, 0, 100, 100);
         },
         "outside the visible area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test, so each builds a fresh host; otherwise the blocker of the
        // first case would still cover the button in the next.
        host.reset();
        SetUp();
        int clicks = 0;
        GameObject& panel = Box("Panel", 0, 0, 1920, 1080);
        Button& b = MakeButton("Ok", 100, 100, 300, 100, clicks, &panel);
        c.arrange(scene(), b);
        host->Frames(1);
        const ClickResult r = events().Click(b.gameObject());
        EXPECT_FALSE(r.ok);
        // Only part of the reason is compared, because the full text may say more around it.
        EXPECT_NE(r.reason.find(c.reason), std::string::npos) << r.reason;
        // A real press at the same spot must not click either.
        events().PointerDown({250, 150});
        // Press and release at one point would count as a click if the button could be reached.
        events().PointerUp({250, 150});
        EXPECT_EQ(clicks, 0);
    }
}

TEST_F(InputClickTest, GroupsAndRaycastFlagsDecideWhatThePointerSees) {
    int clicks = 0;
    Button& b = MakeButton("Under", 100, 100, 300, 100, clicks);
    GameObject& overlay = Box("Overlay", 0, 0, 1920, 1080);
    auto& img = overlay.AddComponent<Image>();
    auto& group = overlay.AddComponent<CanvasGroup>();

    EXPECT_FALSE(events().Click(b.gameObject()).ok);
    group.blocksRaycasts = false;
    EXPECT_TRUE(events().Click(b.gameObject()).ok) << "a group that lets the pointer through";
    // Blocking is turned on again so that the last click depends on the image's own flag alone.
    group.blocksRaycasts = true;
    img.raycastTarget = false;
    EXPECT_TRUE(events().Click(b.gameObject()).ok) << "an image that is not a pointer target";
    // Only the two clicks that landed are counted; the refused one never reached the handler.
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputClickTest, PressReleasedElsewhereOrDraggedAwayIsNoClick) {
    int clicks = 0;
    MakeButton("A", 100, 100, 300, 100, clicks);
    events().PointerDown({150, 150});
    events().PointerUp({1500, 900});
    EXPECT_EQ(clicks, 0) << "released off the button";

    events().PointerDown({150, 150});
    // A move of 10 across and 2 down stays on the button and is too short to count as a drag.
    events().PointerMove({160, 152});
    events().PointerUp({160, 152});
    EXPECT_EQ(clicks, 1) << "a small wobble is still a tap";
}

TEST_F(InputClickTest, DraggingAListCancelsThePressOfTheButtonInIt) {
    GameObject& view = Box("View", 0, 0, 600, 400);
    view.AddComponent<Image>();
    auto& scroll = view.AddComponent<ScrollRect>();
    // The content is 1200 high in a view of 400, so it can scroll by 800 at most.
    GameObject& content = Box("Content", 0, 0, 600, 1200, &view);
    scroll.content = &content;
    int clicks = 0;
    MakeButton("Row", 0, 100, 600, 100, clicks, &content);
    host->Frames(1);

    events().PointerDown({300, 150});
    events().PointerMove({300, 100});
    events().PointerMove({300, 50});
    events().PointerUp({300, 50});
    // The row has moved up with the finger and now spans y 0 to 100, so the release at y = 50 is
    // still over it. The click is missing because the drag cancelled the press, not because the
    // finger left the button.
    EXPECT_EQ(clicks, 0);
    // The finger went from y = 150 to 50, and the content moved by the full 100.
    EXPECT_FLOAT_EQ(content.WorldRect().y, -100.0f) << "the content followed the finger";

    events().Scroll({300, 200}, {0, 1});  // wheel up: back towards the top
    // One wheel step moves the content by 60, from -100 to -40.
    EXPECT_FLOAT_EQ(content.WorldRect().y, -40.0f);
    events().Scroll({300, 200}, {0, 5});
    // Five steps would give -40 + 300 = 260, so the position is held at 0.
    EXPECT_FLOAT_EQ(content.WorldRect().y, 0.0f) << "never past the top edge";
    events().Scroll({300, 200}, {0, -100});
    // The lower limit is the view height less the content height: 400 - 1200 = -800.
    EXPECT_FLOAT_EQ(content.WorldRect().y, -800.0f) << "never past the bottom edge";
    // The normalised position is 0 at the bottom of the content.
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.0f);
}

TEST_F(InputClickTest, EscapeRaisesTheBackEvent) {
    int escapes = 0;
    events().onEscape.AddListener([&] { ++escapes; });
    events().KeyDown(Key::Escape);
    EXPECT_EQ(escapes, 1);
}

TEST_F(InputClickTest, InactiveObjectsAreNeitherHitNorDrawn) {
    GameObject& top = Box("Top", 0, 0, 200, 200);
    top.AddComponent<Image>().color = Color(1, 0, 0, 1);
    EXPECT_EQ(events().HitTest({100, 100}), &top);
    auto before = Render();
    EXPECT_EQ(before.At(100, 100).r, 255);
    top.SetActive(false);
    EXPECT_EQ(events().HitTest({100, 100}), nullptr);
    auto after = Render();
    // The limit leaves room for a dark background, whose exact colour does not matter here.
    EXPECT_LT(after.At(100, 100).r, 40);
}

TEST_F(InputClickTest, SdlEventsBecomePointerKeyAndTextInput) {
    int clicks = 0;
    MakeButton("Tap", 0, 0, 200, 200, clicks);
    // Takes the event by value, so the tests below can change one field of the same struct and
    // send it again.
    auto send = [&](SDL_Event ev) { events().HandleSdlEvent(ev, &host->renderer()); };
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.x = 100;
    ev.button.y = 100;
    send(ev);
    ev.type = SDL_MOUSEBUTTONUP;
    send(ev);
    EXPECT_EQ(clicks, 1);

    // The mouse events SDL makes up from touches are ignored: the finger
    // events themselves count, once.
    ev.button.which = SDL_TOUCH_MOUSEID;
    ev.type = SDL_MOUSEBUTTONDOWN;
    send(ev);
    ev.type = SDL_MOUSEBUTTONUP;
    send(ev);
    EXPECT_EQ(clicks, 1);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // Scaled back by the canvas width this is x = 50, inside the 200 wide button. The finger-up
    // event reuses the same position.
    f.tfinger.x = 50.0f / 1920.0f;  // normalised to the canvas when there is no window
    f.tfinger.y = 50.0f / 1080.0f;
    send(f);
    f.type = SDL_FINGERUP;
    send(f);
    EXPECT_EQ(clicks, 2);

    GameObject& field = Box("Field", 400, 0, 300, 80);
    field.AddComponent<Image>();
    auto& input = field.AddComponent<InputField>();
    // The click gives the field the focus; the text and keys sent next depend on it.
    ASSERT_TRUE(events().Click(field));
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    // The text holds a two-byte UTF-8 letter, which has to arrive whole; the backspace that
    // follows takes off only the last letter.
    std::snprintf(t.text.text, sizeof t.text.text, "%s", "héllo");
    send(t);
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_BACKSPACE;
    send(k);
    EXPECT_EQ(input.text(), "héll");
    int escapes = 0;
    events().onEscape.AddListener([&] { ++escapes; });
    k.key.keysym.sym = SDLK_ESCAPE;
    send(k);  // leaves the field
    send(k);  // the game's back
    // Two presses raise the event once, because the focused field used up the first.
    EXPECT_EQ(escapes, 1);
    bool quit = false;
    events().onQuit.AddListener([&] { quit = true; });
    SDL_Event q{};
    q.type = SDL_QUIT;
    send(q);
    EXPECT_TRUE(quit);
}

TEST_F(InputClickTest, KeysAndTextBetweenFramesDeferAReloadTheyCause) {
    int builds = 0;
    std::vector<std::string> submitted;
    scene().SetBuilder([&](Scene&) {
        ++builds;
        GameObject& o = Box("Uid", 100, 100, 400, 80);
        o.AddComponent<Image>();
        auto& f = o.AddComponent<InputField>();
        // Submitting restarts the screen, and the field still ends its edit after.
        f.onSubmit.AddListener([&](const std::string& t) {
            submitted.push_back(t);
            scene().Reload();
        });
        f.onValueChanged.AddListener([&](const std::string& t) {
            // Compares the whole text, so typing "123" in the first round does not reload.
            if (t == "again") scene().Reload();
        });
    });
    scene().Reload();
    ASSERT_TRUE(events().Click(*scene().Find("Uid")));
    events().TextInput("123");
    // Enter calls the submit handler, which asks for a reload while the field is still handling
    // the key. Rebuilding right there would destroy the field under its own code, so the reload
    // waits until the key is done.
    events().KeyDown(Key::Enter);
    EXPECT_EQ(submitted, std::vector<std::string>{"123"});
    EXPECT_EQ(builds, 2);
    // Looked up again, since the reload replaced the object that was clicked before.
    ASSERT_TRUE(events().Click(*scene().Find("Uid")));
    // The text arrives in one piece, so the handler sees "again" complete and reloads once,
    // bringing the builds to 3.
    events().TextInput("again");
    EXPECT_EQ(builds, 3);
    // Focus left on the old field would point at an object that the reload destroyed.
    EXPECT_EQ(events().focused(), nullptr) << "the rebuilt field is not focused";
}

}  // namespace
