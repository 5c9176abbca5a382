// The engine core's share of a frame: 1,000 objects in panels, with
// components updating every frame, tweens, routines and animators running,
// and no rendering. The whole-frame figure with widgets and the off-screen
// renderer lives in the widget benchmark.

#include <benchmark/benchmark.h>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Time.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

// Times a single FrameLoop tick over a fixed scene. BM_CoreFrame parses the clip once, fills ten
// panels with items, runs a few untimed frames and then measures Tick alone. Every item carries a
// Ticker, whose Update and LateUpdate give each frame its basic load; some items also run its
// Pulse routine, a tween or an animator. Pulse loops forever, so its load does not fade as
// iterations add up.
struct Ticker : Component {
    int frames = 0;
    void Update() override { ++frames; }
    void LateUpdate() override { gameObject().rect().anchoredPosition.y += 0.0f; }
    Routine Pulse() {
        for (;;) {
            co_await WaitSeconds{0.1f};
            co_await NextFrame();
        }
    }
};

constexpr const char* kClip = R"({"states": [{"name": "Pulse", "duration": 0.8, "loop": true, "tracks": [
  {"property": "scale", "keys": [{"t": 0, "v": [1, 1], "ease": "InOutCirc"}, {"t": 0.4, "v": [1.1, 1.1]}, {"t": 0.8, "v": [1, 1]}]},
  {"property": "position", "keys": [{"t": 0, "v": [0, 0]}, {"t": 0.8, "v": [0, 10]}]}]}]})";

void BM_CoreFrame(benchmark::State& state) {
    // The library may call this function several times while settling the iteration count; the
    // reset starts each call from the same clock.
    Time::Reset();
    Scene scene;
    FrameLoop loop(scene);
    auto clip = AnimatorController::Parse(kClip, nullptr);
    int made = 0;
    for (int p = 0; p < 10 && made < 1000; ++p) {
        GameObject& panel = scene.CreateObject("Panel");
        ++made;
        // Each panel and its 99 items make 100 objects, so ten panels reach exactly 1,000.
        for (int i = 0; i < 99 && made < 1000; ++i, ++made) {
            GameObject& o = panel.AddChild("Item");
            o.SetRect(static_cast<float>(i % 10) * 90, static_cast<float>(i / 10) * 90, 80, 80);
            Ticker& t = o.AddComponent<Ticker>();
            // Per panel this gives 10 routines, 20 tweens and 5 animators, or 100, 200 and 50 in
            // all; the remainders never pick the same item twice.
            if (i % 10 == 0) t.StartRoutine(t.Pulse());
            if (i % 5 == 1) tween::MoveX(o, 500.0f, 2.0f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutCirc);
            if (i % 20 == 2) o.AddComponent<Animator>(clip);
        }
    }
    loop.RunFrames(3, 1.0f / 60);
    for (auto _ : state) loop.Tick(1.0f / 60);
    state.counters["objects"] = made;
}
BENCHMARK(BM_CoreFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
