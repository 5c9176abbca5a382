// Animator: clip data, state queries, normalised time, tracks, bad data.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/scene/Routine.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using enginetest::EngineTest;
using enginetest::FakeGraphic;

// Drives an Animator through a three-state clip set and checks the pose it writes to a small
// object tree. Idle loops, Open runs once and hands over to Idle, and Hit runs once and holds.
// Play only queues a request; the next frame's animation phase applies it and poses the object at
// the asked time, and later frames advance it. Frames(n) steps 0.25 s at a time, which is why
// expected values fall on quarter seconds; tests that need another step call loop.Tick directly.
constexpr const char* kCard = R"({
  "default": "Idle",
  "states": [
    { "name": "Idle", "duration": 1.0, "loop": true, "tracks": [
        { "path": "Glow", "property": "alpha",
          "keys": [ {"t": 0, "v": 0}, {"t": 0.5, "v": 1}, {"t": 1.0, "v": 0} ] } ] },
    { "name": "Open", "duration": 0.5, "next": "Idle", "tracks": [
        { "property": "position", "keys": [ {"t": 0, "v": [0, 100], "ease": "InOutCirc"}, {"t": 0.5, "v": [0, 0]} ] },
        { "property": "scale", "keys": [ {"t": 0, "v": [0.5, 0.5]}, {"t": 0.5, "v": [1, 1]} ] },
        { "path": "Face/Icon", "property": "sprite",
          "keys": [ {"t": 0, "v": "Art/closed.png"}, {"t": 0.25, "v": "Art/open.png"} ] },
        { "path": "Face/Icon", "property": "color", "keys": [ {"t": 0, "v": "#000000"}, {"t": 0.5, "v": "#FFFFFF"} ] },
        { "path": "Sparkle", "property": "active", "keys": [ {"t": 0, "v": false}, {"t": 0.25, "v": true} ] } ] },
    { "name": "Hit", "duration": 0.25, "tracks": [] }
  ]
})";

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        std::string error;
        controller = AnimatorController::Parse(kCard, &error);
        EXPECT_NE(controller, nullptr) << error;
        // Sprites carry only their address, so sprite tracks can be checked without image files.
        Animator::SetSpriteResolver([](const std::string& address) {
            auto s = std::make_shared<engine::Sprite>();
            s->address = address;
            return s;
        });
        // The child names must match the track paths in the clip data: Glow, Face/Icon and
        // Sparkle. Tracks without a path move the card itself.
        glow = &card.AddChild("Glow").AddComponent<FakeGraphic>();
        icon = &card.AddChild("Face").AddChild("Icon").AddComponent<FakeGraphic>();
        sparkle = &card.AddChild("Sparkle");
        animator = &card.AddComponent<Animator>(controller);
    }
    // The resolver is static and would otherwise stay installed for tests that run after this
    // fixture.
    ~AnimatorTest() override { Animator::SetSpriteResolver(nullptr); }

    std::shared_ptr<const AnimatorController> controller;
    // Bound before the constructor body runs, so the body can already hang children on the card.
    GameObject& card = scene.CreateObject("Card");
    FakeGraphic* glow = nullptr;
    FakeGraphic* icon = nullptr;
    GameObject* sparkle = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndLoopsItsClip) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    // At 0.25 s the glow is halfway between the keys 0 at 0 s and 1 at 0.5 s.
    EXPECT_NEAR(glow->Alpha(), 0.5f, 1e-5f);
    Frames(9);
    // Keeps growing past 1; the integer part counts the loops done.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 2.5f);
    // Ten frames make 2.5 s, two full loops and a half; the half lands on the key at 0.5 s, the
    // peak.
    EXPECT_NEAR(glow->Alpha(), 1.0f, 1e-5f);
    EXPECT_TRUE(animator->IsInState("Idle"));
}

TEST_F(AnimatorTest, PlayIsAppliedInTheAnimationPhaseAtTheAskedTime) {
    Frames(1);
    // The second argument is a fraction of the clip, not seconds: 0.5 of Open's 0.5 s is 0.25 s.
    animator->Play("Open", 0.5f);
    // Not applied yet: the previous state still answers.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);  // posed there, not advanced
    EXPECT_NEAR(card.rect().anchoredPosition.y, 50.0f, 1e-4f);  // InOutCirc midpoint
    EXPECT_NEAR(card.rect().localScale.x, 0.75f, 1e-5f);
    ASSERT_NE(icon->sprite, nullptr);
    // Sprite and active tracks do not blend; they hold a key's value from its time on, that time
    // included. At exactly 0.25 s the second key already applies, here and for Sparkle below.
    EXPECT_EQ(icon->sprite->address, "Art/open.png");
    EXPECT_NEAR(icon->tint.r, 0.5f, 1e-5f);
    EXPECT_TRUE(sparkle->activeSelf());

    animator->Play("Hit");
    // Open is already the current state at its midpoint, yet asking for it again restarts it. The
    // checks below find the values of its first keys.
    animator->Play("Open");  // the last request of the frame wins
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_EQ(icon->sprite->address, "Art/closed.png");
    EXPECT_FALSE(sparkle->activeSelf());
    EXPECT_NEAR(card.rect().anchoredPosition.y, 100.0f, 1e-4f);
    // Earlier poses have set the sprite already, so only the difference counts. The next frame
    // moves from 0 to 0.25 s and crosses one sprite key.
    const int swaps = icon->spriteSets;
    Frames(1);
    EXPECT_EQ(icon->sprite->address, "Art/open.png");
    EXPECT_EQ(icon->spriteSets, swaps + 1);  // swapped when the key changes, not every frame
}

TEST_F(AnimatorTest, NonLoopingClipHandsOverToItsNextState) {
    animator->Play("Open");
    // This frame only applies the request at time 0; the two after it bring the clip to its full
    // 0.5 s.
    Frames(1);
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // ended exactly at 0.5 s
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);
    // Idle has no position track, so nothing moves the card away from Open's last key.
    EXPECT_EQ(card.rect().anchoredPosition, (engine::Vec2{0, 0}));  // the end pose stays
    Frames(1);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, NonLoopingClipWithoutNextHoldsAndCountsOn) {
    animator->Play("Hit");
    // One frame applies Hit and three advance it: 3 * 0.25 s over a 0.25 s clip gives 3.0. Without
    // a next state the time is neither capped nor wrapped.
    Frames(4);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 3.0f);
}

TEST_F(AnimatorTest, WaitingForTheClipToEndTheWayScreensDo) {
    // Play; wait while the state is the one asked for (the first test comes
    // before the request is applied); then wait while the fractional part of
    // the normalised time is below 0.99.
    struct Waiter : engine::Component {
        Animator* animator = nullptr;
        std::int64_t doneAt = -1;
        bool firstTestSawOldState = false;
        engine::Routine PlayAndWait() {
            animator->Play("Hit", 0.0f);
            // The request is only queued here, so the state is still Idle and the first wait loop
            // ends at once. The second then reads Idle's time, 0.062, and keeps waiting until Hit
            // has taken over.
            firstTestSawOldState = animator->CurrentStateName() != "Hit";
            while (animator->CurrentStateName() == "Hit") co_await engine::NextFrame();
            while (std::fmod(animator->NormalizedTime(), 1.0f) < 0.99f) co_await engine::NextFrame();
            doneAt = engine::Time::FrameCount();
        }
    };
    auto& w = card.AddComponent<Waiter>();
    w.animator = animator;
    // The step must not divide the clip evenly. With 0.0625 s the times would be 0.25, 0.5, 0.75
    // and 1.0, whose fractional parts never reach 0.99, and the wait would not end.
    loop.Tick(0.062f);  // Idle at 0.062
    w.StartRoutine(w.PlayAndWait());
    // Routines run before animators: frame 2 applies Hit at 0, frames 3-6
    // advance it by 0.248 each, and frame 7's routine sees 0.992.
    for (int i = 0; i < 20 && w.doneAt < 0; ++i) loop.Tick(0.062f);
    EXPECT_TRUE(w.firstTestSawOldState);
    EXPECT_EQ(w.doneAt, 7);
    EXPECT_NEAR(animator->NormalizedTime(), 1.24f, 1e-4f);  // frame 7 advanced it once more
}

TEST_F(AnimatorTest, UnknownStateIsLoggedAndChangesNothing) {
    enginetest::LogCapture log;
    animator->Play("Open", 0.25f);
    // The unknown name must not displace the request queued just before it, so Open at 0.25 is
    // still applied by the next tick.
    animator->Play("Closed");
    EXPECT_TRUE(log.Has("has no state Closed"));
    // A tick of zero length is enough to apply a queued request.
    loop.Tick(0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, ShownAgainItRestartsAndPlayWhileHiddenWaits) {
    animator->Play("Open");
    Frames(1);
    card.SetActive(false);
    Frames(4);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.0f);  // hidden: not advanced
    card.SetActive(true);
    // No frame has run since the card was shown, so the return to the default state does not wait
    // for the animation phase.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");  // back to the default state

    card.SetActive(false);
    // The request outlives both the hidden frames and the reset to Idle on showing, and is applied
    // in the first visible frame.
    animator->Play("Hit", 0.5f);
    Frames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    card.SetActive(true);
    Frames(1);
    EXPECT_EQ(animator->CurrentStateName(), "Hit");
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f);
}

TEST_F(AnimatorTest, DestroyedChildIsNotTouchedAndARebuiltOneIsFound) {
    GameObject* glowObject = card.Find("Glow");
    glowObject->Destroy();
    Frames(1);
    EXPECT_EQ(card.Find("Glow"), nullptr);
    Frames(1);  // samples without the child
    FakeGraphic& again = card.AddChild("Glow").AddComponent<FakeGraphic>();
    // A value Idle would not produce here, so reading 0.5 afterwards proves that the new child was
    // found and written. At 0.75 s the glow is halfway down from 1 to 0.
    again.SetAlpha(0.123f);
    Frames(1);  // t = 0.75 s into Idle
    EXPECT_NEAR(again.Alpha(), 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, BadClipDataSaysWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each entry pairs bad data with a fragment of the message it must give. Messages locate the
    // error by state name, or by index when the name is missing, then by track and key.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {R"({"states": []})", "non-empty \"states\""},
        {R"({"states": [{"duration": 1}]})", "state 0: needs a \"name\""},
        {R"({"states": [{"name": "A", "duration": 0}]})", "state \"A\": \"duration\" must be a number above 0"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "appears twice"},
        {R"({"states": [{"name": "A", "next": "B"}]})", "\"next\" names no state: B"},
        {R"({"default": "B", "states": [{"name": "A"}]})", "\"default\" names no state"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "spin", "keys": [{"t": 0, "v": 1}]}]}]})",
         "state \"A\", track 0: \"property\" must be"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": []}]}]})", "non-empty \"keys\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "position", "keys": [{"t": 0, "v": 3}]}]}]})",
         "track 0, key 0: \"v\" needs [x, y]"},
        {R"({"states": [{"name": "A", "tracks": [{"property": "color", "keys": [{"t": 0, "v": "#12"}]}]}]})",
         "key 0: \"v\" needs \"#RRGGBB\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1, "ease": "Wobbly"}]}]}]})",
         "unknown \"ease\""},
        {R"({"states": [{"name": "A", "tracks": [{"property": "alpha", "keys": [{"t": -1, "v": 1}]}]}]})",
         "needs a time \"t\""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_EQ(AnimatorController::Parse(c.json, &error), nullptr) << c.json;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.json << " gave: " << error;
    }
}

TEST_F(AnimatorTest, LoadsClipsFromAFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "glimmer_animator_test.json";
    {
        // The inner block closes the stream, which flushes the text to disk before the file is
        // loaded.
        std::ofstream out(path);
        out << kCard;
    }
    std::string error;
    auto loaded = AnimatorController::LoadFile(path.string(), &error);
    // Removed before the assertion, so a failed load leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_NE(loaded, nullptr) << error;
    EXPECT_EQ(loaded->states().size(), 3u);
    EXPECT_EQ(loaded->defaultState(), "Idle");
    // A missing file gives null and a message, the same way as bad data does.
    EXPECT_EQ(AnimatorController::LoadFile((path.string() + ".missing"), &error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
