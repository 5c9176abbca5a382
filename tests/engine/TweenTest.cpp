// Tween values at known times, sequences, loops, kill, and dead targets.

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Tween.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Time;
using engine::Tween;
using engine::Vec2;
using enginetest::EngineTest;
using enginetest::FakeGraphic;

// Checks what tweens write to their targets at exact moments by stepping a scene's frame loop,
// mostly in frames of 0.25 s. The fixture supplies one float with a count of its writes, so plain
// tweens can be tested without an object. Other tests tween scene objects through the
// engine::tween helpers and read back alpha, scale or position. Tweens are created first, then
// frames are run, then values, callbacks and the active count are compared. Handles tell whether a
// tween or object still lives after its reference may no longer be used.
class TweenTest : public EngineTest {
protected:
    engine::Tweens& tweens() { return scene.tweens(); }
    // The getter and setter work on the fixture's fields, so a test can change the value between
    // creation and start. The returned reference lets the caller chain ease, delay, loops and
    // callbacks before the first frame runs.
    Tween& FloatTo(float to, float duration) {
        return tweens().To([this] { return value; }, [this](float v) { value = v; ++sets; }, to, duration);
    }
    float value = 0;
    int sets = 0;
};

TEST_F(TweenTest, ValueAtKnownTimes) {
    struct Case {
        Ease ease;
        int frames;  // of 0.25 s
        float expected;
    };
    // With a 1 s length, one frame is a quarter of the way. InOutCirc at 0.25 gives (1 - sqrt(1 -
    // 0.5²)) / 2, about 0.067, so 0.67 of 10. InQuad at 0.5 gives 0.25, so 2.5. Nine frames run
    // past the end and must hold 10 while completing once.
    const Case cases[] = {
        {Ease::Linear, 1, 2.5f},   {Ease::Linear, 2, 5.0f},  {Ease::Linear, 4, 10.0f}, {Ease::Linear, 9, 10.0f},
        {Ease::InOutCirc, 2, 5.0f}, {Ease::InOutCirc, 1, 10.0f * (1.0f - std::sqrt(0.75f)) / 2},
        {Ease::InQuad, 2, 2.5f},
    };
    for (const Case& c : cases) {
        Time::Reset();
        value = 0;
        int completed = 0;
        FloatTo(10, 1.0f).SetEase(c.ease).OnComplete([&] { ++completed; });
        Frames(c.frames);
        EXPECT_NEAR(value, c.expected, 1e-4f) << engine::EaseName(c.ease) << " after " << c.frames;
        EXPECT_EQ(completed, c.frames >= 4 ? 1 : 0);
        // Cases shorter than four frames leave their tween running. It must go before the next
        // pass, because its callback refers to this pass's counter and it would go on writing the
        // shared value.
        tweens().KillAll();
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenStartsAfterItsDelay) {
    value = 100;
    FloatTo(200, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    value = 0;  // changed after creation: the tween starts from here
    Frames(1);
    EXPECT_EQ(sets, 0);  // untouched during the delay
    EXPECT_EQ(value, 0.0f);
    // Three frames make 0.75 s; less the 0.5 s delay, a quarter of the tween has run: 0 + 200 *
    // 0.25 = 50. A start value captured at creation would give 125 instead.
    Frames(2);
    EXPECT_NEAR(value, 50.0f, 1e-4f);
    Frames(10);
    EXPECT_EQ(value, 200.0f);
}

TEST_F(TweenTest, TimeScaleSlowsScaledTweensOnly) {
    Time::SetTimeScale(0.5f);
    float unscaled = 0;
    FloatTo(1, 1.0f).SetEase(Ease::Linear);
    tweens().To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetUnscaled();
    // Two frames are 0.5 s of real time but 0.25 s of scaled time, so the two tweens, alike in
    // length and end value, must drift apart.
    Frames(2);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    // The loop count includes the way back: one pass up and one pass down fill eight frames. The
    // ninth shows that the value rests at 0 once the tween is gone.
    FloatTo(4, 1.0f).SetEase(Ease::Linear).SetLoops(2, engine::LoopType::Yoyo);
    std::vector<float> seen;
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        seen.push_back(value);
    }
    EXPECT_EQ(seen, (std::vector<float>{1, 2, 3, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(tweens().ActiveCount(), 0u);

    value = 0;
    int completed = 0;
    // A count of -1 repeats without end, so the completion callback must stay silent however many
    // passes are done.
    Tween& forever = FloatTo(1, 1.0f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] { ++completed; });
    const engine::TweenHandle h = forever.handle();
    Frames(6);
    EXPECT_NEAR(value, 0.5f, 1e-5f);  // 1.5 loops
    EXPECT_TRUE(tweens().IsActive(h));
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, SequenceWithPausesAndCallbacks) {
    // Show a badge, hold it, fade it out, then remove it.
    GameObject& badge = scene.CreateObject("Badge");
    FakeGraphic& g = badge.AddComponent<FakeGraphic>();
    g.SetAlpha(0);
    std::vector<std::string> calls;
    // The steps lie on one time line: fade in 0 to 0.5 s, pause to 1.0, fade out to 2.0. Join
    // starts the scale together with the fade-out at 1.0, so it ends at 1.5 without adding length.
    // InsertCallback takes an absolute time and does not move what is appended after it.
    engine::Sequence& s = engine::tween::NewSequence(badge);
    s.Append(engine::tween::Fade(badge, 1.0f, 0.5f).SetEase(Ease::Linear));
    s.AppendInterval(0.5f);
    s.Append(engine::tween::Fade(badge, 0.0f, 1.0f).SetEase(Ease::Linear));
    s.Join(engine::tween::Scale(badge, 2.0f, 0.5f).SetEase(Ease::Linear));
    s.InsertCallback(0.75f, [&] { calls.push_back("held at " + std::to_string(Time::FrameCount())); });
    s.AppendCallback([&] {
        calls.push_back("done at " + std::to_string(Time::FrameCount()));
        badge.Destroy();
    });
    s.OnComplete([&] { calls.push_back("complete"); });
    EXPECT_FLOAT_EQ(s.duration(), 2.0f);
    engine::Handle<GameObject> handle = badge;

    // Every 0.25 s; the last frame ends with the badge destroyed.
    const float alphaAt[] = {0.5f, 1, 1, 1, 0.75f, 0.5f, 0.25f};
    const float scaleAt[] = {1, 1, 1, 1, 1.5f, 2, 2};
    // Stops one frame before the end, since the eighth frame destroys the badge and the references
    // g and badge must not be read after that.
    for (int i = 0; i < 7; ++i) {
        Frames(1);
        EXPECT_NEAR(g.Alpha(), alphaAt[i], 1e-5f) << "frame " << i + 1;
        EXPECT_NEAR(badge.rect().localScale.x, scaleAt[i], 1e-5f) << "frame " << i + 1;
    }
    Frames(1);
    // 0.75 s falls on frame 3 and 2.0 s on frame 8. The appended callback runs before OnComplete,
    // which still fires although that callback has just destroyed the sequence's target.
    EXPECT_EQ(calls, (std::vector<std::string>{"held at 3", "done at 8", "complete"}));
    EXPECT_FALSE(handle);
    Frames(3);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, RestartingSequenceReplaysCallbacks) {
    int calls = 0;
    engine::Sequence& s = tweens().NewSequence();
    // Append takes a tween that was already created on the same collection; from then on the
    // sequence's loops rewind and replay it. Each loop lasts two frames, so three loops fill the
    // six below.
    s.Append(FloatTo(1, 0.5f).SetEase(Ease::Linear));
    s.AppendCallback([&] { ++calls; });
    s.SetLoops(3);
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        Frames(1);
        seen.push_back(value);
    }
    // At a loop boundary the next loop has begun; the last one ends on 1.
    EXPECT_EQ(seen, (std::vector<float>{0.5f, 0, 0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(calls, 3);
}

TEST_F(TweenTest, KillByHandleAndByTarget) {
    int completed = 0;
    Tween& t = FloatTo(10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    const engine::TweenHandle h = t.handle();
    Frames(1);
    // Without the complete flag the value stays where the first frame left it, 10 * 0.25 = 2.5,
    // and no callback runs.
    tweens().Kill(h);
    EXPECT_FALSE(tweens().IsActive(h));
    Frames(2);
    EXPECT_NEAR(value, 2.5f, 1e-5f);
    EXPECT_EQ(completed, 0);

    // Killing with complete jumps to the end and runs the callback.
    const engine::TweenHandle h2 = FloatTo(-1, 1.0f).OnComplete([&] { ++completed; }).handle();
    Frames(1);
    tweens().Kill(h2, true);
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(completed, 1);

    GameObject& a = scene.CreateObject("A");
    GameObject& b = scene.CreateObject("B");
    engine::tween::Move(a, {100, 0}, 1.0f);
    engine::tween::Scale(a, 3.0f, 1.0f);
    engine::tween::Move(b, {100, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(1);
    // The result is the number of tweens stopped for that target, here the move and the scale. The
    // tween on b must run on: two frames of 0.25 s carry it to 50.
    EXPECT_EQ(engine::tween::Kill(a), 2);
    const Vec2 frozen = a.rect().anchoredPosition;
    Frames(1);
    EXPECT_EQ(a.rect().anchoredPosition, frozen);
    EXPECT_NEAR(b.rect().anchoredPosition.x, 50.0f, 1e-4f);
}

TEST_F(TweenTest, DestroyedTargetIsNeverTouched) {
    GameObject& o = scene.CreateObject("O");
    int touched = 0;
    int completed = 0;
    engine::tween::Float(o, [] { return 0.0f; }, [&](float) { ++touched; }, 1.0f, 1.0f).OnComplete([&] { ++completed; });
    // This sequence holds no tween of the object, just a pause and a callback, so its tie to the
    // object given here is what must stop it.
    engine::Sequence& s = engine::tween::NewSequence(o);
    s.AppendInterval(1.0f);
    s.AppendCallback([&] { ++completed; });
    Frames(1);
    EXPECT_EQ(touched, 1);
    o.Destroy();
    Frames(1);  // still alive during this frame's tween phase
    EXPECT_EQ(touched, 2);
    const int before = touched;
    // Together with the earlier frames this passes the 1 s end of both, so a callback that
    // survived the object would have been counted.
    Frames(6);
    EXPECT_EQ(touched, before);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(TweenTest, PunchScaleSwingsAndSettlesBack) {
    GameObject& o = scene.CreateObject("O");
    o.rect().localScale = {1, 1};
    engine::tween::PunchScale(o, {0.5f, 0.5f}, 1.0f, 4, 1.0f);
    float high = 1, low = 1;
    // Forty ticks of 0.025 s cover the whole second; the usual 0.25 s frames would give four
    // samples and could miss the peaks of the swing.
    for (int i = 0; i < 40; ++i) {
        loop.Tick(0.025f);
        high = std::max(high, o.rect().localScale.x);
        low = std::min(low, o.rect().localScale.x);
    }
    EXPECT_GT(high, 1.3f);
    EXPECT_LE(high, 1.5f);
    EXPECT_LT(low, 0.9f);  // elasticity 1 swings back past the start
    // Compared exactly, not nearly: the end must restore the starting scale without leftover
    // error.
    EXPECT_EQ(o.rect().localScale, (Vec2{1, 1}));
}

TEST_F(TweenTest, WidgetTweensDriveTheirInterfaces) {
    GameObject& o = scene.CreateObject("O");
    FakeGraphic& g = o.AddComponent<FakeGraphic>();
    g.fill = 0;
    engine::tween::Fill(o, 1.0f, 1.0f).SetEase(Ease::Linear);
    engine::tween::Color(o, engine::Color(1, 0, 0, 1), 1.0f).SetEase(Ease::Linear);
    engine::tween::MoveBy(o, {0, -70}, 1.0f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(g.fill, 0.5f, 1e-5f);
    EXPECT_NEAR(g.tint.g, 0.5f, 1e-5f);
    EXPECT_NEAR(o.rect().anchoredPosition.y, -35.0f, 1e-4f);
    // Starts halfway through the colour tween and ends in the same frame as it. The colour's
    // target has alpha 1, yet the alpha must finish at 0 while red stays at 1.
    engine::tween::Alpha(o, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(g.tint.a, 0.0f, 1e-5f);
    EXPECT_NEAR(g.tint.r, 1.0f, 1e-5f);

    // An object without the widget: logged, and the tween still takes its time.
    enginetest::LogCapture log;
    GameObject& bare = scene.CreateObject("Bare");
    int done = 0;
    // The message is expected at creation, before a frame has run, so the log capture has to exist
    // first. Completion still comes at the second frame, which keeps a sequence or callback that
    // waits on the fade in time.
    engine::tween::Fade(bare, 0.0f, 0.5f).OnComplete([&] { ++done; });
    EXPECT_TRUE(log.Has("Bare has no alpha"));
    Frames(1);
    EXPECT_EQ(done, 0);
    Frames(1);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, FadePrefersTheGroupAlphaOverTheGraphicsOwn) {
    // A component that fades everything below it, as FadesSubtree tells. Since the graphic is
    // added earlier, taking the first component with an alpha would pick the wrong one.
    struct Group : engine::Component, engine::Fadable {
        float alpha = 1;
        float Alpha() const override { return alpha; }
        void SetAlpha(float a) override { alpha = a; }
        bool FadesSubtree() const override { return true; }
    };
    GameObject& badge = scene.CreateObject("Badge");
    FakeGraphic& graphic = badge.AddComponent<FakeGraphic>();  // added first
    Group& group = badge.AddComponent<Group>();
    engine::tween::Fade(badge, 0.0f, 0.5f).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-5f);
    EXPECT_EQ(graphic.Alpha(), 1.0f);
}

TEST_F(TweenTest, CallbacksMayCreateAndKillTweens) {
    engine::TweenHandle second;
    // Ends in the first frame. If the tween made in its callback outlived KillAll, it would run
    // through frames two and three and leave the value at 5 instead of 1.
    FloatTo(1, 0.25f).OnComplete([&] {
        second = FloatTo(5, 0.5f).SetEase(Ease::Linear).handle();  // begins next frame
        tweens().KillAll();  // also kills the new one
    });
    Frames(3);
    EXPECT_EQ(value, 1.0f);
    EXPECT_FALSE(tweens().IsActive(second));
}

}  // namespace
