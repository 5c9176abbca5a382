// What the off-screen canvas keeps between frames so that a steady screen
// costs little: scaled copies of a picture at every size it is drawn at,
// copies made ahead for tiles about to scroll in, and a doll's layers drawn
// as one picture. Each must leave the canvas looking as drawing afresh does.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageDecode.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayerCache.h"
#include "tests/engine/UiTestSupport.h"

namespace {

using namespace engine;
using uitest::UiTest;

class PictureCacheTest : public UiTest {
protected:
    // w x h: an opaque disc in `rgb`, a translucent ring round it, clear corners.
    std::shared_ptr<Texture> Disc(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        DecodedImage img;
        img.width = w;
        img.height = h;
        img.rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(w) - 0.5f;
                const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(h) - 0.5f;
                const float d = dx * dx + dy * dy;
                const std::uint8_t a = d < 0.09f ? 255 : d < 0.2f ? 120 : 0;
                const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
                img.rgba[i] = r;
                img.rgba[i + 1] = g;
                img.rgba[i + 2] = b;
                img.rgba[i + 3] = a;
            }
        std::string error;
        auto t = host->renderer().Upload(img, error);
        EXPECT_TRUE(t) << error;
        return t;
    }

    Image& Picture(const std::string& name, float x, float y, float w, float h, const std::shared_ptr<Texture>& t,
                   GameObject* parent) {
        auto& img = Box(name, x, y, w, h, parent).AddComponent<Image>();
        img.sprite = std::make_shared<Sprite>();
        img.sprite->texture = t;
        return img;
    }

    // The largest difference of any channel between two areas of the same size.
    static int Largest(const Pixels& a, int ax, int ay, const Pixels& b, int bx, int by, int w, int h) {
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto p = a.At(ax + x, ay + y), q = b.At(bx + x, by + y);
                worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            }
        return worst;
    }

    std::uint64_t Stretches() { return host->renderer().DirectStretches(); }
    std::uint64_t Copies() { return host->renderer().ScaledCopiesMade(); }
};

// ---- scaled copies ------------------------------------------------------------------------

TEST_F(PictureCacheTest, EachSteadySizeGetsItsCopyAndOnlyAnAnimationKeepsStretching) {
    auto disc = Disc(64, 64, 250, 20, 20);
    Renderer& r = host->renderer();
    struct Case {
        const char* name;
        int (*sizeA)(int frame);  // two draws of the one picture per frame
        int (*sizeB)(int frame);
        bool stretchesStop;       // none after the first frames
        std::uint64_t mostCopies;
    };
    const Case cases[] = {
        {"two steady sizes", [](int) { return 100; }, [](int) { return 260; }, true, 2},
        {"a tween that settles", [](int f) { return f < 12 ? 100 + 9 * f : 300; }, [](int) { return 160; }, true, 3},
        {"a size new every frame", [](int f) { return 100 + 7 * f; }, [](int) { return 160; }, false, 2},
    };
    for (const Case& c : cases) {
        auto fresh = Disc(64, 64, 250, 20, 20);  // no copies carried over from the case before
        const std::uint64_t copies0 = Copies();
        std::uint64_t stretchesAt20 = 0;
        for (int frame = 0; frame < 40; ++frame) {
            r.BeginFrame(Color(0, 0, 0, 1));
            const float a = static_cast<float>(c.sizeA(frame)), b = static_cast<float>(c.sizeB(frame));
            r.DrawTexture(*fresh, nullptr, {100, 100, a, a}, Color::White());
            r.DrawTexture(*fresh, nullptr, {800, 100, b, b}, Color::White());
            r.EndFrame();
            if (frame == 20) stretchesAt20 = Stretches();
        }
        if (c.stretchesStop) EXPECT_EQ(Stretches(), stretchesAt20) << c.name << ": still stretching on the spot";
        else EXPECT_GT(Stretches(), stretchesAt20 + 15) << c.name << ": an animation must not get a copy per frame";
        EXPECT_LE(Copies() - copies0, c.mostCopies) << c.name;
    }
    // Drawn from copies at two sizes, both show the disc and its clear corners.
    for (int frame = 0; frame < 3; ++frame) {
        r.BeginFrame(Color(0, 0, 0, 1));
        r.DrawTexture(*disc, nullptr, {100, 100, 100, 100}, Color::White());
        r.DrawTexture(*disc, nullptr, {800, 100, 260, 260}, Color::White());
        r.EndFrame();
    }
    std::vector<std::uint8_t> rgba;
    std::string error;
    ASSERT_TRUE(r.ReadPixels(rgba, error)) << error;
    auto red = [&rgba](int x, int y) { return rgba[(static_cast<std::size_t>(y) * Renderer::kCanvasWidth + static_cast<std::size_t>(x)) * 4]; };
    EXPECT_GT(red(150, 150), 240);
    EXPECT_GT(red(930, 230), 240);
    EXPECT_LT(red(102, 102), 10) << "a clear corner of the small one";
    EXPECT_LT(red(803, 103), 10) << "a clear corner of the large one";
}

// ---- copies made ahead --------------------------------------------------------------------

TEST_F(PictureCacheTest, TilesJustOutsideTheClipGetTheirCopiesAheadAndScrollInWithoutStretching) {
    GameObject& view = Box("View", 100, 100, 400, 400);
    view.AddComponent<RectMask>();
    GameObject& content = Box("Content", 0, 0, 400, 400, &view);
    // A column of tiles below the view, each its own picture at 400 x 400
    // (a 160 000-pixel copy): more than one frame's share of copies.
    for (int i = 0; i < 3; ++i) {
        GameObject& tile = Box("Tile" + std::to_string(i), 0, 420.0f + 410.0f * static_cast<float>(i), 400, 400, &content);
        tile.AddComponent<RectMask>();
        Picture("Art", 0, 0, 400, 400, Disc(64, 64, 20, 240, 20), &tile);
    }
    GameObject& far = Box("Far", 0, 9000, 400, 400, &content);
    far.AddComponent<RectMask>();
    Picture("Art", 0, 0, 400, 400, Disc(64, 64, 20, 20, 240), &far);

    const std::uint64_t copies0 = Copies();
    Render();
    EXPECT_EQ(Copies() - copies0, 2u) << "the next tiles are got ready, a share of a frame at a time";
    for (int i = 0; i < 5; ++i) Render();
    EXPECT_EQ(Copies() - copies0, 3u) << "all three; the far one is left alone";

    const std::uint64_t copies1 = Copies(), stretches1 = Stretches();
    content.rect().anchoredPosition.y -= 420;  // the first tile scrolls into view, the second's top too
    const auto px = Render();
    EXPECT_EQ(Copies(), copies1) << "their copies were there";
    EXPECT_EQ(Stretches(), stretches1);
    EXPECT_GT(px.At(300, 300).g, 230) << "the first tile shows its picture";
    EXPECT_LT(px.At(103, 103).g, 30) << "with its clear corner";
    content.rect().anchoredPosition.y -= 410;
    EXPECT_GT(Render().At(300, 300).g, 230) << "and so does the second";
    EXPECT_EQ(Copies(), copies1);
}

// ---- a stack drawn as one -----------------------------------------------------------------

// Two dolls of the same three layers side by side, the left one cached: a
// base, a tinted translucent picture, and one in a half-faded group.
class LayerCacheTest : public PictureCacheTest {
protected:
    void SetUp() override {
        PictureCacheTest::SetUp();
        base = Disc(64, 96, 240, 200, 160);
        cloth = Disc(48, 48, 40, 90, 230);
        eye = Disc(16, 16, 250, 250, 250);
        for (int i = 0; i < 2; ++i) {
            GameObject& doll = Box(i == 0 ? "Cached" : "Plain", 100.0f + 600.0f * static_cast<float>(i), 100, 300, 450);
            if (i == 0) cache = &doll.AddComponent<LayerCache>();
            Picture("Base", 0, 0, 300, 450, base, &doll);
            auto& c = Picture("Cloth", 40, 200, 220, 220, cloth, &doll);
            c.color = Color(1, 0.8f, 0.8f, 0.7f);
            GameObject& gaze = Box("Gaze", 100, 80, 100, 100, &doll);
            gaze.AddComponent<CanvasGroup>().alpha = 0.5f;
            eyes[i] = &Picture("Eye", 10, 10, 40, 40, eye, &gaze);
            dolls[i] = &doll;
        }
    }

    // Both dolls drawn, each compared with the other over its whole area.
    int Mismatch() {
        const auto px = Render();
        return Largest(px, 60, 60, px, 660, 60, 400, 560);
    }

    std::shared_ptr<Texture> base, cloth, eye;
    LayerCache* cache = nullptr;
    GameObject* dolls[2] = {};
    Image* eyes[2] = {};
};

TEST_F(LayerCacheTest, AStillDollIsOnePictureThatLooksLikeItsLayersAndIsRemadeOnlyWhenOneSettlesChanged) {
    EXPECT_LE(Mismatch(), 2) << "first frame: drawn layer by layer";
    EXPECT_LE(Mismatch(), 2);
    EXPECT_EQ(cache->Remakes(), 1u);
    for (int i = 0; i < 5; ++i) EXPECT_LE(Mismatch(), 2);
    EXPECT_EQ(cache->Remakes(), 1u) << "nothing changed";

    // A whole-pixel move (a scrolled grid) keeps the picture.
    for (GameObject* d : dolls) d->rect().anchoredPosition.y += 40;
    EXPECT_LE(Mismatch(), 2);
    EXPECT_EQ(cache->Remakes(), 1u);

    // A change that holds: drawn as layers the first frame, remade the next.
    for (Image* e : eyes) e->color = Color(0.2f, 1, 0.2f, 1);
    EXPECT_LE(Mismatch(), 2);
    EXPECT_EQ(cache->Remakes(), 1u);
    EXPECT_LE(Mismatch(), 2);
    EXPECT_EQ(cache->Remakes(), 2u);

    // A glance moving every frame is drawn layer by layer all along.
    for (int f = 0; f < 8; ++f) {
        for (Image* e : eyes) e->gameObject().rect().anchoredPosition.x += 3;
        EXPECT_LE(Mismatch(), 2) << "glance frame " << f;
    }
    EXPECT_EQ(cache->Remakes(), 2u);

    // A layer hidden (a blink) and shown again.
    for (Image* e : eyes) e->gameObject().SetActive(false);
    EXPECT_LE(Mismatch(), 2);
    EXPECT_LE(Mismatch(), 2);
    EXPECT_EQ(cache->Remakes(), 3u);
    for (Image* e : eyes) e->gameObject().SetActive(true);
    EXPECT_LE(Mismatch(), 2);
    EXPECT_LE(Mismatch(), 2);
    EXPECT_EQ(cache->Remakes(), 4u);
}

TEST_F(LayerCacheTest, ADollAboutToScrollInIsMadeAheadAndDrawsAsOneFromItsFirstFrameInView) {
    GameObject& view = Box("View", 0, 0, 1400, 700);
    view.AddComponent<RectMask>();
    GameObject& content = Box("Content", 0, 800, 1400, 700, &view);  // below the view
    for (GameObject* d : dolls) {
        d->SetParent(&content);
        d->AddComponent<RectMask>();  // skipped whole while out of view, as a grid's tiles are
    }
    for (int f = 0; f < 4; ++f) Render();
    EXPECT_EQ(cache->Remakes(), 1u) << "made while out of view";
    content.rect().anchoredPosition.y -= 800;
    EXPECT_LE(Mismatch(), 2) << "its first frame in view";
    EXPECT_EQ(cache->Remakes(), 1u) << "drawn from what was made ahead";
}

TEST_F(LayerCacheTest, AFadedDollOrOneWithMoreThanPicturesIsDrawnAsUsualAndLooksTheSame) {
    EXPECT_LE(Mismatch(), 2);
    EXPECT_LE(Mismatch(), 2);
    const std::uint64_t remakes = cache->Remakes();
    // Each case adds something to both dolls and takes it away again after.
    struct Case {
        const char* name;
        Component& (*apply)(GameObject& doll);
    };
    const Case cases[] = {
        {"a fading group round the doll",
         [](GameObject& d) -> Component& {
             auto& g = d.AddComponent<CanvasGroup>();
             g.alpha = 0.4f;
             return g;
         }},
        {"a plain panel among the layers",
         [](GameObject& d) -> Component& {
             GameObject& panel = d.AddChild("Panel");
             panel.SetRect(20, 20, 120, 120);
             auto& img = panel.AddComponent<Image>();
             img.color = Color(0.1f, 0.9f, 0.9f, 0.5f);
             return img;
         }},
        {"an outlined layer",
         [](GameObject& d) -> Component& {
             auto& o = d.Find("Cloth")->AddComponent<Outline>();
             o.effectDistance = {3, 3};
             return o;
         }},
        {"a mask inside", [](GameObject& d) -> Component& { return d.Find("Gaze")->AddComponent<RectMask>(); }},
    };
    for (const Case& c : cases) {
        Component* added[2] = {&c.apply(*dolls[0]), &c.apply(*dolls[1])};
        for (int f = 0; f < 3; ++f) EXPECT_LE(Mismatch(), 2) << c.name << ", frame " << f;
        EXPECT_EQ(cache->Remakes(), remakes) << c.name << ": drawn as usual";
        for (Component* a : added) a->SetEnabled(false);
        for (int f = 0; f < 2; ++f) EXPECT_LE(Mismatch(), 2) << c.name << " taken away";
    }
}

}  // namespace
