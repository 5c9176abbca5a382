// A steady frame allocates nothing: counts global allocations while busy
// frames run (updates, routines waiting, tweens, animators, events).

#include <cstdlib>
#include <new>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "tests/engine/EngineTestSupport.h"

namespace {

bool g_counting = false;
long g_allocations = 0;

}  // namespace

// Under AddressSanitizer the allocator belongs to the sanitizer, so the count
// is taken in the plain builds only.
#ifndef __SANITIZE_ADDRESS__
#define GLIMMER_COUNT_ALLOCATIONS 1
// Replaces the global allocator for this test program only to count calls.
void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// GCC pairs the inlined free() with the new-expression and warns; the pair is
// ours on both sides (malloc above, free here), so the warning does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace {

using engine::GameObject;
using enginetest::EngineTest;

struct Busy : engine::Component {
    engine::Event<int>* clicked = nullptr;
    int updates = 0;
    void Update() override {
        ++updates;
        if (clicked && updates % 7 == 0) clicked->Invoke(updates);
    }
    void LateUpdate() override { gameObject().rect().anchoredPosition.x += 0.0f; }
    engine::Routine Pulse() {
        for (;;) {
            co_await engine::NextFrame();
            co_await engine::WaitSeconds{0.05f};
            co_await engine::EndOfFrame();
        }
    }
};

constexpr const char* kPulse = R"({"states": [{"name": "Pulse", "duration": 0.5, "loop": true, "tracks": [
  {"property": "scale", "keys": [{"t": 0, "v": [1, 1], "ease": "InOutCirc"}, {"t": 0.25, "v": [1.2, 1.2]}, {"t": 0.5, "v": [1, 1]}]},
  {"path": "Icon", "property": "alpha", "keys": [{"t": 0, "v": 0}, {"t": 0.5, "v": 1}]}]}]})";

TEST_F(EngineTest, SteadyFramesDoNotAllocate) {
#ifndef GLIMMER_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are the sanitizer's here";
#endif
    engine::Event<int> clicked;
    int clicks = 0;
    clicked.AddListener([&](int) { ++clicks; });
    auto controller = engine::AnimatorController::Parse(kPulse, nullptr);
    ASSERT_NE(controller, nullptr);

    GameObject& root = scene.CreateObject("Root");
    for (int i = 0; i < 300; ++i) {
        GameObject& tile = root.AddChild("Tile");
        tile.AddChild("Icon").AddComponent<enginetest::FakeGraphic>();
        Busy& busy = tile.AddComponent<Busy>();
        busy.clicked = &clicked;
        if (i % 3 == 0) busy.StartRoutine(busy.Pulse());
        if (i % 3 == 1) engine::tween::MoveX(tile, 100.0f, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
        if (i % 3 == 2) tile.AddComponent<engine::Animator>(controller);
    }
    Frames(5, 1.0f / 60);

    g_allocations = 0;
    g_counting = true;
    Frames(60, 1.0f / 60);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(clicks, 0);
}

}  // namespace
