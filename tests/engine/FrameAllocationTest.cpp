// A steady frame allocates nothing: counts global allocations while busy
// frames run (updates, routines waiting, tweens, animators, events).

#include <cstdlib>
#include <new>

#include "engine/anim/Animator.h"
#include "engine/anim/Tween.h"
#include "engine/core/Event.h"
#include "engine/render/ImageDecode.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/UiTestSupport.h"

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

using DrawnFrameTest = uitest::UiTest;

TEST_F(DrawnFrameTest, SteadyDrawnFramesDoNotAllocate) {
#ifndef GLIMMER_COUNT_ALLOCATIONS
    GTEST_SKIP() << "allocations are the sanitizer's here";
#endif
    // What a screen draws: a stretched picture, tinted and faded; rounded
    // and plain panels, one translucent; outlined labels; all under a clip.
    engine::DecodedImage img;
    img.width = 8;
    img.height = 8;
    img.rgba.assign(8 * 8 * 4, 180);
    std::string error;
    auto picture = std::make_shared<engine::Sprite>();
    picture->texture = host->renderer().Upload(img, error);
    ASSERT_TRUE(picture->texture) << error;

    GameObject& panel = Box("Panel", 100, 100, 900, 600);
    panel.AddComponent<engine::RectMask>();
    auto& back = panel.AddComponent<engine::Image>();
    back.color = engine::Color(0.2f, 0.3f, 0.5f, 0.7f);
    back.cornerRadius = 36;
    for (int i = 0; i < 6; ++i) {
        GameObject& tile = Box("Tile", 20.0f + 150.0f * static_cast<float>(i), 40, 140, 200, &panel);
        auto& art = tile.AddComponent<engine::Image>();
        art.sprite = picture;
        art.color = engine::Color(1.0f, 0.8f, 0.6f, i % 2 == 0 ? 1.0f : 0.5f);
        tile.AddComponent<engine::Outline>().effectDistance = {4, 4};
        auto& label = Box("Label", 0, 150, 140, 50, &tile).AddComponent<engine::Text>("Tile " + std::to_string(i));
        label.fontSize = 24;
        label.gameObject().AddComponent<engine::Outline>();
        auto& pill = Box("Pill", 10, 10, 60, 24, &tile).AddComponent<engine::Image>();
        pill.cornerRadius = 12;
        pill.color = engine::Color(0.9f, 0.9f, 0.9f, 1.0f);
    }
    host->Frames(5);

    // A steady screen is drawn only when asked; every frame here asks, and
    // the frames where nothing changed must not allocate either.
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 30; ++i) {
        host->ForceRedraw();
        host->Frames(1);
    }
    host->Frames(30);
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_GT(host->renderer().DrawCalls(), 30u * 6u) << "the frames drew the screen";
}

}  // namespace
