// The software renderer draws stretched pictures from a copy made at the
// drawn size. The copy must look like the direct draw, keep the picture's
// transparency and tint, and must not disturb the clip in force.

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>

#include "engine/render/ImageDecode.h"
#include "engine/render/Renderer.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;

struct Px {
    int r, g, b, a;
};

class ScaledDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = Renderer::CreateOffscreen(error);
        ASSERT_TRUE(renderer) << error;
    }

    // 2x2 picture: opaque red, opaque green / opaque blue, fully transparent.
    std::shared_ptr<engine::Texture> Quad(bool allOpaque) {
        engine::DecodedImage img;
        img.width = 2;
        img.height = 2;
        img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, allOpaque ? std::uint8_t{255} : std::uint8_t{0}};
        std::string error;
        auto t = renderer->Upload(img, error);
        EXPECT_TRUE(t) << error;
        return t;
    }

    Px At(int x, int y) {
        std::vector<std::uint8_t> rgba;
        std::string error;
        EXPECT_TRUE(renderer->ReadPixels(rgba, error)) << error;
        const std::size_t i = (static_cast<std::size_t>(y) * Renderer::kCanvasWidth + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }

    void Frame(const std::shared_ptr<engine::Texture>& t, const Rect& dst, Color tint = Color::White()) {
        renderer->BeginFrame(Color(0, 0, 0, 1));
        renderer->DrawTexture(*t, nullptr, dst, tint);
        renderer->EndFrame();
    }

    std::unique_ptr<Renderer> renderer;
};

TEST_F(ScaledDrawTest, StretchedPictureKeepsColoursTransparencyAndTintFrameAfterFrame) {
    auto t = Quad(false);
    const Rect dst{100, 100, 400, 400};
    for (int frame = 0; frame < 3; ++frame) {  // the first frame makes the copy, the next ones reuse it
        Frame(t, dst);
        const Px red = At(150, 150), green = At(450, 150), blue = At(150, 450), hole = At(450, 450);
        EXPECT_GT(red.r, 200) << "frame " << frame;
        EXPECT_LT(red.g, 40);
        EXPECT_GT(green.g, 200);
        EXPECT_GT(blue.b, 200);
        EXPECT_LT(hole.r + hole.g + hole.b, 40) << "the transparent corner shows the black background";
        EXPECT_EQ(At(90, 90).r, 0) << "nothing drawn outside the rectangle";
    }
    Frame(t, dst, Color(1, 1, 1, 0.5f));
    const Px half = At(150, 150);
    EXPECT_GT(half.r, 100);
    EXPECT_LT(half.r, 160) << "the alpha tint still applies to the copy";
}

TEST_F(ScaledDrawTest, OpaquePictureDrawnWithoutBlendingStillHonoursATranslucentTint) {
    auto t = Quad(true);
    Frame(t, {0, 0, 200, 200});
    EXPECT_GT(At(150, 150).r + At(150, 150).g + At(150, 150).b, 600) << "the white corner, drawn as is";
    Frame(t, {0, 0, 200, 200}, Color(1, 1, 1, 0.5f));
    const Px half = At(150, 150);
    EXPECT_GT(half.r, 100);
    EXPECT_LT(half.r, 160);
}

TEST_F(ScaledDrawTest, MakingACopyKeepsTheClipInForce) {
    auto t = Quad(true);
    renderer->BeginFrame(Color(0, 0, 0, 1));
    renderer->PushClip({0, 0, 300, 300});
    renderer->DrawTexture(*t, nullptr, {0, 0, 200, 200}, Color::White());  // makes a copy here
    renderer->FillRect({0, 0, 1000, 1000}, Color(1, 1, 0, 1));
    renderer->PopClip();
    renderer->EndFrame();
    EXPECT_GT(At(250, 250).r, 200) << "inside the clip";
    EXPECT_EQ(At(400, 400).r, 0) << "the fill after the copy must still be clipped";
}

TEST_F(ScaledDrawTest, APictureThatOutlivesItsRendererStillFreesItsCopy) {
    // A picture held past the renderer's end (a cache emptied after the
    // window closed) must not leave its copy's pixels behind.
    auto round = [] {
        std::string error;
        auto r = Renderer::CreateOffscreen(error);
        ASSERT_TRUE(r) << error;
        engine::DecodedImage img;
        img.width = img.height = 2;
        img.rgba.assign(16, 200);
        auto t = r->Upload(img, error);
        ASSERT_TRUE(t) << error;
        r->BeginFrame(Color(0, 0, 0, 1));
        r->DrawTexture(*t, nullptr, {0, 0, 300, 300}, Color::White());
        r->EndFrame();
        r.reset();
        t.reset();
    };
    round();  // SDL's own first-use allocations happen here
    const int before = SDL_GetNumAllocations();
    round();
    EXPECT_EQ(SDL_GetNumAllocations(), before);
}

TEST_F(ScaledDrawTest, TheFramesClearColourShowsWhereverNothingOpaqueCoversIt) {
    // Off-screen the clear is left out under a first draw that covers the
    // whole canvas opaquely; anything less must still show the clear colour
    // (and never the previous frame).
    auto opaque = Quad(true);
    auto holed = Quad(false);
    const Rect canvas{0, 0, Renderer::kCanvasWidth, Renderer::kCanvasHeight};
    struct Case {
        const char* name;
        std::shared_ptr<engine::Texture>* picture;
        float alpha;
        bool clipLeftHalf;
        Color clear;
        int x, y;  // a point where the clear colour must show (x < 0: nothing drawn)
        Px want;
    };
    const Case cases[] = {
        {"nothing drawn", nullptr, 1, false, Color(0, 0, 1, 1), -1, 0, {0, 0, 255, 255}},
        {"opaque picture covering all", &opaque, 1, false, Color(1, 0, 0, 1), 1900, 1060, {255, 255, 255, 255}},
        {"opaque picture under a clip", &opaque, 1, true, Color(0, 0, 1, 1), 1500, 100, {0, 0, 255, 255}},
        {"faded picture covering all", &opaque, 0.5f, false, Color(0, 0, 0, 1), 100, 100, {128, 0, 0, 255}},
        {"picture with a hole", &holed, 1, false, Color(0, 0, 1, 1), 1900, 1060, {0, 0, 255, 255}},
        {"opaque picture again", &opaque, 1, false, Color(0, 1, 0, 1), 1900, 1060, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        renderer->BeginFrame(c.clear);
        if (c.clipLeftHalf) renderer->PushClip({0, 0, 960, 1080});
        if (c.picture != nullptr) renderer->DrawTexture(**c.picture, nullptr, canvas, Color(1, 1, 1, c.alpha));
        if (c.clipLeftHalf) renderer->PopClip();
        renderer->EndFrame();
        const Px got = At(std::max(c.x, 0), c.y);
        EXPECT_EQ(got.r, c.want.r) << c.name;
        EXPECT_EQ(got.g, c.want.g) << c.name;
        EXPECT_EQ(got.b, c.want.b) << c.name;
        EXPECT_EQ(got.a, c.want.a) << c.name;
    }
    // Read before the frame ends: the clear is there too.
    renderer->BeginFrame(Color(1, 0, 1, 1));
    const Px early = At(10, 10);
    EXPECT_EQ(early.r, 255);
    EXPECT_EQ(early.g, 0);
    EXPECT_EQ(early.b, 255);
}

TEST_F(ScaledDrawTest, TheDecoderTellsOpacityAndTheUploadTrustsIt) {
    // A 2x2 picture written and read back as the asset service reads it.
    const std::string dir = ::testing::TempDir();
    struct Case {
        const char* name;
        std::uint8_t lastAlpha;
        bool opaque;
    };
    const Case cases[] = {{"every pixel opaque", 255, true}, {"one pixel see-through", 0, false}, {"one pixel faded", 254, false}};
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, c.lastAlpha};
        const std::string path = dir + "/opacity.png";
        std::string error;
        ASSERT_TRUE(engine::WriteRgbaPng(rgba.data(), 2, 2, path, error)) << error;
        engine::DecodedImage img;
        ASSERT_TRUE(engine::DecodeImageFile(path, img, error)) << error;
        ASSERT_TRUE(img.opaque.has_value()) << c.name;
        EXPECT_EQ(*img.opaque, c.opaque) << c.name;
        auto t = renderer->Upload(img, error);
        ASSERT_TRUE(t) << error;
        EXPECT_EQ(static_cast<engine::SdlTexture&>(*t).Opaque(), c.opaque) << c.name;
    }
}

TEST_F(ScaledDrawTest, AnOpaquePictureLooksTheSameAtItsOwnSizeAndStretchedFromItsFirstFrame) {
    // Off-screen, an opaque picture comes with its copy for drawing at its
    // own size; a first draw at another size must not show that copy.
    engine::DecodedImage img;
    img.width = img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    img.opaque = true;
    struct Case {
        const char* name;
        Rect dst;
        int x, y;  // a point inside the green quarter; the red one is left of it
        int redX;
    };
    const Case cases[] = {
        {"stretched first", {100, 100, 400, 400}, 450, 150, 150},
        {"at its own size", {10, 10, 2, 2}, 11, 10, 10},
        {"stretched again", {100, 100, 200, 200}, 250, 150, 150},
        {"at its own size again", {10, 10, 2, 2}, 11, 10, 10},
    };
    for (bool ownSizeFirst : {false, true}) {
        std::string error;
        auto t = renderer->Upload(img, error);
        ASSERT_TRUE(t) << error;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[ownSizeFirst ? (i + 1) % std::size(cases) : i];
            Frame(t, c.dst);
            const Px green = At(c.x, c.y);
            EXPECT_GT(green.g, 200) << c.name;
            EXPECT_LT(green.r + green.b, 40) << c.name;
            const Px red = At(c.redX, c.y);
            EXPECT_GT(red.r, 200) << c.name;
            EXPECT_LT(red.g + red.b, 40) << c.name << ": the channels keep their order";
            EXPECT_EQ(At(static_cast<int>(c.dst.x + c.dst.w) + 3, c.y).g, 0) << c.name << ": nothing beyond the right edge";
        }
    }
}

TEST_F(ScaledDrawTest, AScreenSizedFillAfterClippedPicturesCoversAllOfIt) {
    // Pictures drawn inside scroll views (clipped), then a panel over the
    // whole screen: the panel must hide them wherever the clips were.
    auto t = Quad(false);
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginFrame(Color(0, 0, 0, 1));
        renderer->PushClip({50, 50, 400, 400});
        renderer->DrawTexture(*t, nullptr, {100, 100, 50, 50}, Color::White());
        renderer->PopClip();
        renderer->FillRoundedRect({0, 0, 1000, 1000}, 36, Color(0, 0, 1, 1));
        renderer->PushClip({200, 50, 400, 400});
        renderer->DrawTexture(*t, nullptr, {300, 100, 40, 40}, Color::White());
        renderer->PopClip();
        renderer->FillRoundedRect({0, 0, 1000, 1000}, 36, Color(0, 1, 0, 1));
        renderer->EndFrame();
        for (const auto& [x, y] : {std::pair{120, 120}, std::pair{320, 120}, std::pair{900, 900}}) {
            const Px p = At(x, y);
            EXPECT_EQ(p.r, 0) << "frame " << frame << " at " << x << "," << y;
            EXPECT_EQ(p.g, 255) << "frame " << frame << " at " << x << "," << y << ": the last panel is on top";
            EXPECT_EQ(p.b, 0) << "frame " << frame << " at " << x << "," << y;
        }
    }
}

TEST_F(ScaledDrawTest, ASizeThatKeepsChangingIsStillDrawnAtEverySize) {
    auto t = Quad(true);
    for (int size = 100; size <= 400; size += 30) {
        Frame(t, {0, 0, static_cast<float>(size), static_cast<float>(size)});
        EXPECT_GT(At(size / 4, size / 4).r, 200) << "size " << size;
        EXPECT_EQ(At(size + 5, size / 4).g, 0) << "size " << size << ": nothing beyond the right edge";
    }
}

}  // namespace
