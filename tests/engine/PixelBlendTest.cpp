// The off-screen canvas blends with vector code where the CPU has it. Each
// version must give exactly the bytes of the one-pixel reference, and the
// reference must be source-over rounded to the nearest byte.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/render/ImageDecode.h"
#include "engine/render/PixelBlend.h"
#include "engine/render/Renderer.h"

namespace {

using engine::pixels::Kernel;
using engine::pixels::Kernels;
using engine::pixels::Tint;

// The four values go in as they are, with no masking, so each must lie in 0..255; a larger one
// would spill into the channel above it. Argb(128, 128, 0, 64) gives 0x80800040.
std::uint32_t Argb(int a, int r, int g, int b) {
    return (static_cast<std::uint32_t>(a) << 24) | (static_cast<std::uint32_t>(r) << 16) |
           (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

// Pixels are compared as text so that a failed assertion prints AARRGGBB rather than a decimal
// number. Eight digits and the terminator fit easily in the buffer.
std::string Hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

TEST(PixelBlendTest, ReferenceIsSourceOverRoundedToTheNearestByte) {
    // One channel against every source value, canvas value and alpha: the
    // exact result never lies on a half, so rounding has one answer.
    std::vector<std::uint32_t> canvas(256), source(256);
    // 255 is odd, so no whole number divided by it ends in exactly one half. For s=200, d=100,
    // a=128 the sum is 25600 + 12700 = 38300, and 38300 / 255 = 150.2, so the byte must be 150.
    for (int a = 0; a < 256; ++a) {
        for (int s = 0; s < 256; ++s) {
            for (int d = 0; d < 256; ++d) {
                // The index doubles as the canvas value, so one row of 256 tries each d at once.
                // The canvas has to be refilled for each s because the blend writes its result
                // over it.
                canvas[static_cast<std::size_t>(d)] = Argb(255, d, 0, 0);
                source[static_cast<std::size_t>(d)] = Argb(a, s, 0, 0);
            }
            engine::pixels::BlendRowReference(canvas.data(), source.data(), 256, Tint{});
            for (int d = 0; d < 256; ++d) {
                const auto want = static_cast<std::uint32_t>(std::lround((s * a + d * (255 - a)) / 255.0));
                ASSERT_EQ((canvas[static_cast<std::size_t>(d)] >> 16) & 0xFF, want) << "s=" << s << " d=" << d << " a=" << a;
            }
        }
    }
    // A tint scales the colour and the alpha; a translucent canvas grows
    // towards opaque.
    std::uint32_t px = Argb(0, 0, 0, 0);
    const std::uint32_t white = Argb(255, 255, 255, 255);
    // Alpha is 255 x 128 / 255 = 128. Blue is first tinted to 128 and then weighted by that alpha,
    // 128 x 128 / 255 = 64.25, so 64. Over a clear canvas the stored colour is therefore already
    // scaled by alpha.
    engine::pixels::BlendRowReference(&px, &white, 1, Tint{255, 0, 128, 128});
    EXPECT_EQ(px, Argb(128, 128, 0, 64));
    px = Argb(100, 10, 20, 30);
    engine::pixels::FillRowReference(&px, 1, Tint{200, 100, 0, 0});
    EXPECT_EQ(px, Argb(100, 10, 20, 30)) << "a clear colour leaves the canvas alone";
    // At full alpha nothing of the canvas remains: its alpha of 100 becomes 255 and its colour is
    // replaced outright.
    engine::pixels::FillRowReference(&px, 1, Tint{200, 100, 0, 255});
    EXPECT_EQ(px, Argb(255, 200, 100, 0));
}

// What the source row is made of: the vector code takes shortcuts on
// groups of transparent or opaque pixels, so rows mix them in runs.
enum class Source { Random, Opaque, Transparent, Runs };

struct Case {
    const char* name;
    Tint tint;
    Source source;
};

// Plain white at full alpha leaves the source as it is; the other rows change the colour, the
// alpha or both, down to the limits of alpha 0 and 1. The fill check uses only the tint, so there
// the source kind makes no difference.
const Case kCases[] = {
    {"plain", {255, 255, 255, 255}, Source::Random},
    {"plain over opaque picture", {255, 255, 255, 255}, Source::Opaque},
    {"plain over transparent picture", {255, 255, 255, 255}, Source::Transparent},
    {"plain over runs", {255, 255, 255, 255}, Source::Runs},
    {"invisible", {255, 255, 255, 0}, Source::Random},
    {"half faded", {255, 255, 255, 128}, Source::Runs},
    {"faded opaque picture", {255, 255, 255, 179}, Source::Opaque},
    {"coloured", {63, 169, 245, 255}, Source::Random},
    {"coloured opaque picture", {143, 107, 194, 255}, Source::Opaque},
    {"coloured and faded", {63, 169, 245, 179}, Source::Runs},
    {"black shadow", {0, 0, 0, 89}, Source::Runs},
    {"barely there", {255, 1, 254, 1}, Source::Random},
};

// The generator is taken by reference, so each call moves it on and no two rows repeat the same
// draws. A count of zero gives an empty row.
std::vector<std::uint32_t> MakeSource(Source kind, int n, std::mt19937& rng) {
    std::uniform_int_distribution<std::uint32_t> any;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(n));
    int run = 0;
    std::uint32_t runAlpha = 0;
    for (auto& p : px) {
        const std::uint32_t colour = any(rng) & 0x00FFFFFFu;
        switch (kind) {
            case Source::Random: p = any(rng); break;
            case Source::Opaque: p = 0xFF000000u | colour; break;
            case Source::Transparent: p = colour; break;  // colour bits under zero alpha must not show
            case Source::Runs:
                // The count is tested before it is lowered, so a drawn value of 3 covers this
                // pixel and three more. Values 0..11 thus give runs of 1 to 12 pixels, both
                // shorter and longer than a group of four or eight. Starting from 0 makes the
                // first pixel choose a run.
                if (run-- <= 0) {
                    run = static_cast<int>(any(rng) % 12);
                    const std::uint32_t pick = any(rng) % 3;
                    // The third choice lies in 1..254, so a translucent run can never turn out
                    // fully clear or fully opaque.
                    runAlpha = pick == 0 ? 0u : pick == 1 ? 255u : (any(rng) % 254) + 1;
                }
                p = (runAlpha << 24) | colour;
                break;
        }
    }
    return px;
}

TEST(PixelBlendTest, EveryKernelGivesTheReferenceBytes) {
    const auto kernels = Kernels();
    ASSERT_FALSE(kernels.empty());
    // The loop below skips the first entry, so the reference must be the one in front or a real
    // kernel would go untested. Where the CPU offers no other kernel, the loop has nothing to do
    // and the test passes.
    ASSERT_STREQ(kernels.front().name, "reference");
    // A fixed seed makes a failing width, offset and pixel come back on the next run of the same
    // build.
    std::mt19937 rng(20261222);
    std::uniform_int_distribution<std::uint32_t> any;
    for (const Kernel& k : kernels.subspan(1)) {
        for (const Case& c : kCases) {
            // Widths across the vector sizes and their tails, at every start
            // offset within a vector, so loads and stores are misaligned too.
            for (int width : {0, 1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 64, 67, 250}) {
                for (int offset = 0; offset < 8; ++offset) {
                    const auto src = MakeSource(c.source, width + offset, rng);
                    // The row is longer than what the kernels are asked to write: `offset` pixels
                    // in front and eight behind must stay untouched. The comparisons run over the
                    // whole row, so a store that strays past either end shows up as a mismatch.
                    std::vector<std::uint32_t> want(static_cast<std::size_t>(width + offset + 8));
                    for (auto& p : want) p = any(rng);
                    // Of the widths listed this picks 0, 3, 9, 15 and 33; the others keep random
                    // canvas alpha, so both kinds of canvas are met.
                    if (width % 3 == 0)
                        for (auto& p : want) p |= 0xFF000000u;  // an opaque canvas, as the game's usually is
                    // Copied before the reference runs, since both blends work in place and must
                    // start from the same canvas.
                    auto got = want;
                    engine::pixels::BlendRowReference(want.data() + offset, src.data() + offset, width, c.tint);
                    k.blend(got.data() + offset, src.data() + offset, width, c.tint);
                    for (std::size_t i = 0; i < want.size(); ++i)
                        ASSERT_EQ(Hex(got[i]), Hex(want[i])) << k.name << " blend, " << c.name << ", width " << width
                                                             << ", offset " << offset << ", pixel " << i;

                    // Fill and cover each start from the blended row, which has just been shown
                    // equal for both sides. Each gets its own copies, so one operation's result
                    // doesn't feed the next.
                    auto fillWant = want;
                    auto fillGot = want;
                    engine::pixels::FillRowReference(fillWant.data() + offset, width, c.tint);
                    k.fill(fillGot.data() + offset, width, c.tint);
                    for (std::size_t i = 0; i < fillWant.size(); ++i)
                        ASSERT_EQ(Hex(fillGot[i]), Hex(fillWant[i])) << k.name << " fill, " << c.name << ", width "
                                                                     << width << ", offset " << offset << ", pixel " << i;

                    // Corner coverage: the source's alpha bytes as a mask.
                    std::vector<std::uint8_t> coverage(src.size());
                    // Taking the mask from the source's alpha carries its runs over: an opaque
                    // source gives a mask of 255s, a transparent one a mask of 0s.
                    for (std::size_t i = 0; i < src.size(); ++i) coverage[i] = static_cast<std::uint8_t>(src[i] >> 24);
                    auto coverWant = want;
                    auto coverGot = want;
                    engine::pixels::CoverRowReference(coverWant.data() + offset, coverage.data() + offset, width, c.tint);
                    k.cover(coverGot.data() + offset, coverage.data() + offset, width, c.tint);
                    for (std::size_t i = 0; i < coverWant.size(); ++i)
                        ASSERT_EQ(Hex(coverGot[i]), Hex(coverWant[i])) << k.name << " cover, " << c.name << ", width "
                                                                       << width << ", offset " << offset << ", pixel " << i;
                }
            }
        }
    }
}

// Rounded corners were copied by SDL as tinted white quarter discs; drawn
// by our loop they must come out exactly as SDL's copy made them.
TEST(PixelBlendTest, CoverageRowsGiveWhatSdlsCopyOfATintedMaskGives) {
    constexpr int kSize = 64;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(canvas && mask) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(canvas);
    ASSERT_TRUE(sdl) << SDL_GetError();
    std::mt19937 rng(99);
    std::uniform_int_distribution<std::uint32_t> any;
    // Every coverage value appears, in rows that also hold 0 and 255 runs.
    std::vector<std::uint8_t> coverage(kSize * kSize);
    // The first 256 entries, four rows of 64, hold each value from 0 to 255 once. After that a
    // pattern of five repeats: 260 gets 0, 261 gets 255 and the next three are random.
    for (std::size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = static_cast<std::uint8_t>(i < 256 ? i : (i % 5 == 0 ? 0 : i % 5 == 1 ? 255 : any(rng) % 256));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            static_cast<std::uint32_t*>(mask->pixels)[y * mask->pitch / 4 + x] =
                (std::uint32_t{coverage[static_cast<std::size_t>(y * kSize + x)]} << 24) | 0x00FFFFFFu;
    SDL_Texture* disc = SDL_CreateTextureFromSurface(sdl, mask);
    ASSERT_TRUE(disc) << SDL_GetError();
    // This is SDL's source-over mode, the sum that the coverage loop is held to.
    SDL_SetTextureBlendMode(disc, SDL_BLENDMODE_BLEND);

    const Tint tints[] = {{255, 255, 255, 255}, {255, 255, 255, 140}, {255, 255, 255, 0}, {46, 51, 71, 255},
                          {8, 10, 23, 140},     {255, 0, 128, 1},     {200, 100, 50, 254}};
    // Here the reference is tested too, because the standard is SDL's own output and not one of
    // our kernels.
    for (const Kernel& k : Kernels()) {
        for (const Tint& t : tints) {
            for (bool opaqueCanvas : {true, false}) {
                auto* px = static_cast<std::uint32_t*>(canvas->pixels);
                std::vector<std::uint32_t> want(kSize * kSize);
                // Both canvases get the same pixels. They are addressed as one flat run, which
                // relies on the surface having no padding: 64 pixels of 4 bytes, a pitch of 256.
                for (std::size_t i = 0; i < want.size(); ++i) {
                    want[i] = any(rng) | (opaqueCanvas ? 0xFF000000u : 0u);
                    px[i] = want[i];
                }
                // The mask is white, so the colour mod alone decides the colour, while the alpha
                // mod scales the coverage. These are the two jobs the tint does in `cover`.
                SDL_SetTextureColorMod(disc, t.r, t.g, t.b);
                SDL_SetTextureAlphaMod(disc, t.a);
                const SDL_Rect all{0, 0, kSize, kSize};
                SDL_RenderCopy(sdl, disc, nullptr, &all);
                // SDL may only queue the copy. The flush makes it draw now, before the surface's
                // pixels are read directly below and overwritten in the next round.
                SDL_RenderFlush(sdl);
                for (int y = 0; y < kSize; ++y) k.cover(want.data() + y * kSize, coverage.data() + y * kSize, kSize, t);
                for (std::size_t i = 0; i < want.size(); ++i)
                    ASSERT_EQ(Hex(px[i]), Hex(want[i])) << k.name << ", tint " << int{t.r} << "," << int{t.g} << ","
                                                        << int{t.b} << "," << int{t.a}
                                                        << (opaqueCanvas ? " on opaque" : " on translucent") << ", coverage "
                                                        << int{coverage[i]} << ", pixel " << i;
            }
        }
    }
    // Destroying the renderer also frees its texture, so `disc` needs no call of its own. The
    // renderer goes first because it draws into the canvas surface.
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(mask);
    SDL_FreeSurface(canvas);
}

// The renderer's own path: a picture drawn at its size, partly outside a
// clip and the canvas, lands exactly as the reference blends its visible part.
TEST(PixelBlendTest, ClippedPictureOnTheCanvasMatchesTheReference) {
    std::string error;
    auto renderer = engine::Renderer::CreateOffscreen(error);
    ASSERT_TRUE(renderer) << error;
    constexpr int kW = 37, kH = 23;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> byte(0, 255);
    engine::DecodedImage img;
    img.width = kW;
    img.height = kH;
    img.rgba.resize(kW * kH * 4);
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) img.rgba[i + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(byte(rng));
        const int kind = byte(rng) % 3;  // transparent, opaque or between
        img.rgba[i + 3] = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : byte(rng));
    }
    auto picture = renderer->Upload(img, error);
    ASSERT_TRUE(picture) << error;

    struct Placement {
        const char* name;
        int x, y;
        engine::Rect clip;
    };
    // The first clip cuts 4 columns off the left, 10 off the right, 4 rows off the top and 8 off
    // the bottom. The canvas edges leave 28 x 18 pixels of the second picture and 21 x 10 of the
    // third.
    const Placement placements[] = {
        {"inside a clip cutting every edge", 101, 203, {105, 207, 23, 11}},
        {"hanging off the canvas's top-left", -9, -5, {0, 0, 1920, 1080}},
        {"hanging off the canvas's bottom-right", 1899, 1070, {0, 0, 1920, 1080}},
    };
    const engine::Color tint(0.8f, 0.5f, 1.0f, 0.6f);
    const Tint t8{engine::Color::ToByte(tint.r), engine::Color::ToByte(tint.g), engine::Color::ToByte(tint.b),
                  engine::Color::ToByte(tint.a)};
    const engine::Color background(0.2f, 0.3f, 0.4f, 1.0f);
    const std::uint32_t bg = Argb(255, engine::Color::ToByte(background.r), engine::Color::ToByte(background.g),
                                  engine::Color::ToByte(background.b));
    for (const Placement& p : placements) {
        for (int frame = 0; frame < 2; ++frame) {  // the first draw makes the copy, the second reuses it
            renderer->BeginFrame(background);
            renderer->PushClip(p.clip);
            renderer->DrawTexture(*picture, nullptr, {static_cast<float>(p.x), static_cast<float>(p.y), kW, kH}, tint);
            renderer->PopClip();
            renderer->EndFrame();
            std::vector<std::uint8_t> rgba;
            ASSERT_TRUE(renderer->ReadPixels(rgba, error)) << error;
            // A border of two pixels round the picture is checked as well, so that anything drawn
            // past its edges is caught.
            for (int y = p.y - 2; y < p.y + kH + 2; ++y) {
                for (int x = p.x - 2; x < p.x + kW + 2; ++x) {
                    // Must come before the index is worked out: a negative coordinate would become
                    // a huge one when cast to an unsigned type.
                    if (x < 0 || y < 0 || x >= 1920 || y >= 1080) continue;
                    std::uint32_t want = bg;
                    // The clip is asked about the pixel's centre. With a clip from 105 to 128,
                    // column 105 (centre 105.5) is in and column 128 (centre 128.5) is out.
                    const bool visible = x >= p.x && x < p.x + kW && y >= p.y && y < p.y + kH &&
                                         p.clip.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f});
                    if (visible) {
                        // Maps back from canvas to picture. With the picture at -9, -5, canvas
                        // pixel 0,0 shows picture pixel 9,5, at byte (5 x 37 + 9) x 4 = 776.
                        const std::size_t i = (static_cast<std::size_t>(y - p.y) * kW + static_cast<std::size_t>(x - p.x)) * 4;
                        const std::uint32_t src = Argb(img.rgba[i + 3], img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]);
                        engine::pixels::BlendRowReference(&want, &src, 1, t8);
                    }
                    const std::size_t o = (static_cast<std::size_t>(y) * 1920 + static_cast<std::size_t>(x)) * 4;
                    const std::uint32_t got = Argb(rgba[o + 3], rgba[o], rgba[o + 1], rgba[o + 2]);
                    ASSERT_EQ(Hex(got), Hex(want)) << p.name << ", frame " << frame << ", at " << x << "," << y;
                }
            }
        }
    }
}

// A clip cutting through rounded corners at fractional positions: SDL
// rounded such a clip outwards to whole pixels, and the corners keep to
// that, unchanged inside it and absent outside.
TEST(PixelBlendTest, RoundedCornersUnderAFractionalClipKeepSdlsEdges) {
    std::string error;
    auto renderer = engine::Renderer::CreateOffscreen(error);
    ASSERT_TRUE(renderer) << error;
    const engine::Rect box{300, 200, 160, 120};
    const engine::Color colour(0.3f, 0.6f, 0.9f, 0.8f);
    const engine::Color background(0.1f, 0.1f, 0.1f, 1.0f);
    // A null clip draws the box whole. The read is checked with EXPECT because ASSERT returns
    // without a value, which a lambda returning the pixels can't do.
    auto draw = [&](const engine::Rect* clip) {
        renderer->BeginFrame(background);
        if (clip != nullptr) renderer->PushClip(*clip);
        renderer->FillRoundedRect(box, 24, colour);
        if (clip != nullptr) renderer->PopClip();
        renderer->EndFrame();
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer->ReadPixels(rgba, error)) << error;
        return rgba;
    };
    // The unclipped drawing is what pixels inside the clip must equal, and the empty frame what
    // those outside must equal.
    const auto whole = draw(nullptr);
    const auto blank = [&] {
        renderer->BeginFrame(background);
        renderer->EndFrame();
        std::vector<std::uint8_t> rgba;
        EXPECT_TRUE(renderer->ReadPixels(rgba, error)) << error;
        return rgba;
    }();
    // Left and top round down, right and bottom round up: 310.4 + 139.2 = 449.6 becomes 450, and
    // 209.6 + 100.7 = 310.3 becomes 311.
    const engine::Rect clip{310.4f, 209.6f, 139.2f, 100.7f};  // whole pixels 310..450 x 209..311
    const auto clipped = draw(&clip);
    // Top-left points of the four 24-pixel corner squares: the right ones start at 300 + 160 - 24
    // = 436, the lower ones at 200 + 120 - 24 = 296.
    const int corners[4][2] = {{300, 200}, {436, 200}, {300, 296}, {436, 296}};
    int inside = 0;
    for (const auto& c : corners) {
        for (int y = c[1]; y < c[1] + 24; ++y) {
            for (int x = c[0]; x < c[0] + 24; ++x) {
                const bool in = x >= 310 && x < 450 && y >= 209 && y < 311;
                inside += in;
                const std::size_t i = (static_cast<std::size_t>(y) * 1920 + static_cast<std::size_t>(x)) * 4;
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_EQ(int{clipped[i + static_cast<std::size_t>(ch)]},
                              int{(in ? whole : blank)[i + static_cast<std::size_t>(ch)]})
                        << "at " << x << "," << y << (in ? " inside" : " outside") << " the clip, channel " << ch;
            }
        }
    }
    // Columns 310..323 and 436..449 are 14 each, rows 209..223 and 296..310 are 15 each. The count
    // proves that the clip really cut through all four corners.
    EXPECT_EQ(inside, 4 * 14 * 15) << "each corner keeps 14 columns and 15 rows inside the clip";
}

}  // namespace
