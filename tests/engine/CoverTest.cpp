// A backdrop that says it covers the canvas hides what is drawn before it:
// nothing under it is drawn at all while it shows at full alpha with its
// picture, and everything is drawn again once it does not.

#include "tests/engine/UiTestSupport.h"

#include <functional>

namespace {

using namespace engine;
using uitest::UiTest;

class CountingGraphic final : public Graphic {
public:
    explicit CountingGraphic(int& draws) : draws_(draws) {}
    void Draw(Renderer&, const CanvasFrame&, float) override { ++draws_; }

private:
    int& draws_;
};

class CoverTest : public UiTest {};

TEST_F(CoverTest, WhatACoverHidesIsNotDrawn) {
    int below = 0, above = 0;
    Box("Below", 0, 0, 100, 100).AddComponent<CountingGraphic>(below);
    GameObject& coverObj = Box("Cover", 0, 0, 1920, 1080);
    auto& cover = coverObj.AddComponent<Image>();
    cover.color = Color{0.1f, 0.2f, 0.3f, 1.0f};
    cover.coversCanvas = true;
    Box("Above", 10, 10, 100, 100, &coverObj).AddComponent<CountingGraphic>(above);

    auto drawn = [&] {
        below = above = 0;
        host->RenderNow();
        return std::make_pair(below, above);
    };
    EXPECT_EQ(drawn(), std::make_pair(0, 1));
    const auto px = Render().At(500, 500);
    EXPECT_EQ(px.b, 77) << "the cover itself is drawn";

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case shown[] = {
        {"a translucent cover", [&] { cover.color.a = 0.9f; }},
        {"a cover whose picture is still loading", [&] { cover.sprite = std::make_shared<Sprite>(); }},
        {"a hidden cover", [&] { coverObj.SetActive(false); }},
        {"an image that does not say it covers", [&] { cover.coversCanvas = false; }},
    };
    for (const Case& c : shown) {
        cover.color.a = 1.0f;
        cover.sprite = nullptr;
        cover.coversCanvas = true;
        coverObj.SetActive(true);
        c.change();
        EXPECT_EQ(drawn().first, 1) << c.what;
    }
}

}  // namespace
