// Routine timing in frames and in scaled seconds, nesting, and stopping.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Routine;
using engine::Time;
using enginetest::EngineTest;

// Owns routines for the tests; records the frame of each step.
struct Host : Component {
    std::vector<std::int64_t> frames;
    void Mark() { frames.push_back(Time::FrameCount()); }
};

// Sets a flag when the routine's frame is destroyed (stopped or finished).
struct Guard {
    bool* flag;
    ~Guard() { *flag = true; }
};

class RoutineTest : public EngineTest {
protected:
    // Routines still running when a test ends write to these as their frames
    // are destroyed, so they live in the fixture and everything stops first.
    ~RoutineTest() override { scene.routines().StopEverything(); }

    GameObject& object = scene.CreateObject("Host");
    Host& host = object.AddComponent<Host>();
    bool gone = false, otherGone = false;
    int steps = 0, otherSteps = 0;
};

Routine Frames3(Host& h) {
    h.Mark();
    for (int i = 0; i < 3; ++i) {
        co_await engine::NextFrame();
        h.Mark();
    }
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    Frames(1);
    host.StartRoutine(Frames3(host));  // the body runs at once up to its first wait
    EXPECT_EQ(host.frames, (std::vector<std::int64_t>{1}));
    Frames(5);
    EXPECT_EQ(host.frames, (std::vector<std::int64_t>{1, 2, 3, 4}));
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

Routine WaitThenMark(Host& h, float seconds, bool realtime = false) {
    if (realtime) co_await engine::WaitSecondsRealtime{seconds};
    else co_await engine::WaitSeconds{seconds};
    h.Mark();
}

TEST_F(RoutineTest, WaitSecondsCountsScaledTime) {
    struct Case {
        float seconds;
        float dt;
        float timeScale;
        bool realtime;
        std::int64_t frame;  // frame in which it resumes, started at frame 0
    };
    const Case cases[] = {
        {1.0f, 0.25f, 1.0f, false, 4},
        {1.0f, 0.25f, 0.5f, false, 8},   // half speed: twice the frames
        {1.0f, 0.25f, 0.5f, true, 4},    // real time ignores the scale
        {0.3f, 0.1f, 1.0f, false, 3},    // float steps that do not add up exactly
        {0.0f, 0.25f, 1.0f, false, 1},   // still waits for the next frame
        {0.6f, 0.25f, 1.0f, false, 3},   // the first frame at or past the time
    };
    for (const Case& c : cases) {
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        host.frames.clear();
        host.StartRoutine(WaitThenMark(host, c.seconds, c.realtime));
        loop.RunFrames(12, c.dt);
        EXPECT_EQ(host.frames, (std::vector<std::int64_t>{c.frame})) << c.seconds << "s at dt " << c.dt << " x" << c.timeScale;
    }
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaits) {
    Time::SetTimeScale(0.0f);
    host.StartRoutine(WaitThenMark(host, 0.5f));
    Frames(10);
    EXPECT_TRUE(host.frames.empty());
    Time::SetTimeScale(1.0f);
    Frames(2);
    EXPECT_EQ(host.frames, (std::vector<std::int64_t>{12}));
}

TEST_F(RoutineTest, WaitUntilAndWhileCheckOncePerFrame) {
    bool open = false;
    int checks = 0;
    auto body = [&]() -> Routine {
        co_await engine::WaitUntil{[&] { return true; }};  // already true: no wait at all
        host.Mark();
        co_await engine::WaitUntil{[&] {
            ++checks;
            return open;
        }};
        host.Mark();
        co_await engine::WaitWhile{[&] { return open; }};
        host.Mark();
    };
    host.StartRoutine(body());
    EXPECT_EQ(host.frames, (std::vector<std::int64_t>{0}));
    Frames(3);
    EXPECT_EQ(checks, 4);  // once when awaited, then once per frame
    // Opened during the updates of frame 4: seen by that frame's routines.
    struct Opener : Component {
        bool* flag;
        explicit Opener(bool* f) : flag(f) {}
        void Update() override {
            if (Time::FrameCount() == 4) *flag = true;
            if (Time::FrameCount() == 6) *flag = false;
        }
    };
    scene.CreateObject("Opener").AddComponent<Opener>(&open);
    Frames(4);
    EXPECT_EQ(host.frames, (std::vector<std::int64_t>{0, 4, 6}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterTheRender) {
    std::vector<std::string> order;
    loop.SetRenderHook([&] { order.push_back("render " + std::to_string(Time::FrameCount())); });
    auto body = [&]() -> Routine {
        co_await engine::EndOfFrame();
        order.push_back("capture " + std::to_string(Time::FrameCount()));
        co_await engine::EndOfFrame();  // awaited at the end of a frame: the next one
        order.push_back("capture " + std::to_string(Time::FrameCount()));
    };
    host.StartRoutine(body());
    Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"render 1", "capture 1", "render 2", "capture 2"}));
}

Routine Child(std::vector<std::string>& log) {
    log.push_back("child start");
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    log.push_back("child end " + std::to_string(Time::FrameCount()));
}

Routine Parent(std::vector<std::string>& log) {
    log.push_back("parent start");
    co_await Child(log);
    log.push_back("parent resumes " + std::to_string(Time::FrameCount()));
    co_await Child(log);
    log.push_back("parent end " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, NestedRoutinesRunInsideTheirParent) {
    std::vector<std::string> log;
    host.StartRoutine(Parent(log));
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"parent start", "child start", "child end 2", "parent resumes 2",
                                             "child start", "child end 4", "parent end 4"}));
}

Routine Forever(bool* destroyed, int* steps) {
    Guard guard{destroyed};
    for (;;) {
        co_await engine::NextFrame();
        ++*steps;
    }
}

Routine NestedForever(bool* outer, bool* inner, int* steps) {
    Guard guard{outer};
    co_await Forever(inner, steps);
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponent) {
    bool outerGone = false, innerGone = false;
    Host& other = scene.CreateObject("Other").AddComponent<Host>();
    host.StartRoutine(NestedForever(&outerGone, &innerGone, &steps));
    other.StartRoutine(Forever(&otherGone, &otherSteps));
    Frames(2);
    host.StopAllRoutines();
    EXPECT_TRUE(outerGone);
    EXPECT_TRUE(innerGone);  // the nested frame went with its parent
    Frames(2);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(otherGone);
    EXPECT_EQ(otherSteps, 4);
}

TEST_F(RoutineTest, StopOneByHandle) {
    bool& aGone = gone;
    int& a = steps;
    int& b = otherSteps;
    const engine::RoutineHandle ha = host.StartRoutine(Forever(&aGone, &a));
    host.StartRoutine(Forever(&otherGone, &b));
    EXPECT_TRUE(scene.routines().IsRunning(ha));
    host.StopRoutine(ha);
    EXPECT_FALSE(scene.routines().IsRunning(ha));
    Frames(2);
    EXPECT_TRUE(aGone);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 2);
}

TEST_F(RoutineTest, DeactivatingStopsButDisablingDoesNot) {
    host.StartRoutine(Forever(&gone, &steps));
    host.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(steps, 2);
    object.SetActive(false);
    EXPECT_TRUE(gone);
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, 2);  // not restarted
}

TEST_F(RoutineTest, DestroyingTheObjectEndsItsRoutines) {
    GameObject& child = object.AddChild("Child");
    Host& childHost = child.AddComponent<Host>();
    childHost.StartRoutine(Forever(&gone, &steps));
    object.Destroy();
    Frames(1);
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
    int after = 0;
    auto body = [&]() -> Routine {
        Guard guard{&gone};
        co_await engine::NextFrame();
        host.StopAllRoutines();  // itself included
        ++after;  // the current step still finishes
        co_await engine::NextFrame();
        ++after;
    };
    host.StartRoutine(body());
    Frames(3);
    EXPECT_TRUE(gone);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, RoutineThatHidesItsOwnObject) {
    auto body = [&]() -> Routine {
        Guard guard{&gone};
        co_await engine::NextFrame();
        object.SetActive(false);
        co_await engine::NextFrame();
        ADD_FAILURE() << "resumed after its object was hidden";
    };
    host.StartRoutine(body());
    Frames(3);
    EXPECT_TRUE(gone);
}

TEST_F(RoutineTest, ThrowingRoutineIsLoggedAndEndsAlone) {
    enginetest::LogCapture log;
    auto bad = [&]() -> Routine {
        co_await engine::NextFrame();
        throw std::runtime_error("boom");
    };
    host.StartRoutine(bad());
    host.StartRoutine(Forever(&gone, &steps));
    Frames(3);
    EXPECT_TRUE(log.Has("routine failed: boom"));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(scene.routines().RunningCount(), 1u);
}

TEST_F(RoutineTest, InactiveObjectsCannotStartRoutines) {
    enginetest::LogCapture log;
    object.SetActive(false);
    EXPECT_FALSE(host.StartRoutine(Forever(&gone, &steps)));
    EXPECT_TRUE(log.Has("is inactive"));
    object.SetActive(true);
    Frames(2);
    EXPECT_EQ(steps, 0);  // refused for good (its frame was released: ASan checks)
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
}

TEST_F(RoutineTest, DestroyHooksCannotStartRoutines) {
    enginetest::LogCapture log;
    struct LastWords : Component {
        bool* gone;
        int* steps;
        LastWords(bool* g, int* s) : gone(g), steps(s) {}
        void OnDisable() override { StartRoutine(Forever(gone, steps)); }
        void OnDestroy() override { StartRoutine(Forever(gone, steps)); }
    };
    GameObject& doomed = scene.CreateObject("Doomed");
    doomed.AddComponent<LastWords>(&otherGone, &otherSteps);
    doomed.Destroy();
    Frames(3);  // a routine left behind would run on a freed component (ASan)
    EXPECT_EQ(otherSteps, 0);
    EXPECT_EQ(scene.routines().RunningCount(), 0u);
    EXPECT_TRUE(log.Has("Doomed is being destroyed"));
}

}  // namespace
