/*
 * Checks how asset addresses become files, textures and text. Locate and texture requests are
 * queued, a worker does the slow part, and Pump runs the callbacks on the thread that calls it;
 * the upload function given to the constructor runs there too. Text is returned directly, without
 * Pump. The tests write their own files into a temporary root, with pixel values known in advance,
 * so a texture can be followed from the PNG to its final bytes.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/assets/AssetSystem.h"
#include "tests/platform/storage/TempDir.h"
#include "tests/support/Workers.h"

using platform::assets::AssetSystem;

namespace {

// A 3x2 picture with a distinct colour per pixel, written as PNG.
void WritePng(const std::filesystem::path& p) {
    std::filesystem::create_directories(p.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Steps by the surface's pitch, since SDL may pad a row beyond its 12 bytes of pixels.
            std::uint8_t* q = px + y * s->pitch + x * 4;
            q[0] = static_cast<std::uint8_t>(10 * x);
            q[1] = static_cast<std::uint8_t>(100 + y);
            q[2] = 200;
            // The last column is fully transparent but keeps its colour, so the check on the
            // bottom right pixel also shows that decoding leaves the colour of an invisible pixel
            // alone.
            q[3] = static_cast<std::uint8_t>(x == 2 ? 0 : 255);
        }
    }
    ASSERT_EQ(IMG_SavePNG(s, p.c_str()), 0);
    SDL_FreeSurface(s);
}

// Pumps like the frame loop until `done`, waiting for the worker between
// pumps; gives up after a wall-time bound no loaded machine reaches.
template <typename Pred>
void PumpUntil(AssetSystem& assets, Pred done) {
    const auto giveUp = std::chrono::steady_clock::now() + glimmer_test::kWorkerLimit;
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
        // Waits for what is left until the one deadline, so many short rounds cannot add up to
        // more than the limit.
        assets.WaitForWorker(giveUp - std::chrono::steady_clock::now());
        assets.Pump();
    }
}

TEST(AssetSystemTest, UnsafeAddressesNeverLeaveTheRoot) {
    // Any empty, "." or ".." segment is refused by its form, even where the path would stay inside
    // the root: "Assets/x/.." would merely mean "Assets".
    for (const char* bad : {"", "/etc/passwd", "../secret.png", "Assets/../../x", "Assets//x.png", "Assets\\x.png",
                            "Assets/./x.png", "Assets/x/.."}) {
        EXPECT_FALSE(platform::assets::RelativePathFor(bad).has_value()) << bad;
    }
    EXPECT_EQ(platform::assets::RelativePathFor("Assets/Art/UI/star.png"), "Assets/Art/UI/star.png");
}

TEST(AssetSystemTest, LocatesThenDecodesOffTheMainThreadAndUploadsOnIt) {
    glimmer_test::TempDir root;
    WritePng(root.path() / "Assets/Art/UI/dot.png");
    { std::ofstream(root.path() / "Assets/Art/UI/broken.png") << "not a picture"; }

    const auto mainThread = std::this_thread::get_id();
    int uploads = 0;
    // Stands in for the graphics upload. It counts its calls, which shows later that a picture
    // that fails to decode is not handed to it.
    AssetSystem assets(root.str(), [&](platform::assets::DecodedImage&& img) -> platform::assets::TexturePtr {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++uploads;
        return std::make_shared<platform::assets::PixelTexture>(std::move(img));
    });

    // An empty optional means no answer yet, while an empty list is the answer "not found"; a
    // plain vector could not tell them apart.
    std::optional<std::vector<std::string>> found, missing, escaping;
    assets.LocateAsync("Assets/Art/UI/dot.png", [&](std::vector<std::string> l) { found = std::move(l); });
    assets.LocateAsync("Assets/Art/UI/none.png", [&](std::vector<std::string> l) { missing = std::move(l); });
    assets.LocateAsync("../dot.png", [&](std::vector<std::string> l) { escaping = std::move(l); });
    EXPECT_FALSE(found.has_value());  // answers come through Pump, never inside the call
    PumpUntil(assets, [&] { return found && missing && escaping; });
    ASSERT_TRUE(found && missing && escaping);
    ASSERT_EQ(found->size(), 1u);
    EXPECT_TRUE(missing->empty());
    EXPECT_TRUE(escaping->empty());

    // Separate flags are needed because a null texture is a valid answer: the pointer alone would
    // not show whether the callback ran.
    bool gotDot = false, gotBroken = false;
    platform::assets::TexturePtr dot, broken;
    assets.LoadTextureAsync(found->front(), [&](platform::assets::TexturePtr t) { dot = t; gotDot = true; });
    assets.LoadTextureAsync((root.path() / "Assets/Art/UI/broken.png").string(),
                            [&](platform::assets::TexturePtr t) { broken = t; gotBroken = true; });
    // Once the worker is through, one pump delivers all it finished: what
    // tests stepping frames beside it rely on.
    ASSERT_TRUE(assets.WaitForWorker(glimmer_test::kWorkerLimit));
    EXPECT_EQ(assets.Pump(), 2);
    ASSERT_TRUE(gotDot && gotBroken);
    ASSERT_TRUE(dot);
    EXPECT_FALSE(broken);
    EXPECT_EQ(uploads, 1);
    // The cast holds because the upload function above makes nothing but PixelTexture.
    const auto& img = static_cast<platform::assets::PixelTexture&>(*dot).Image();
    ASSERT_EQ(img.width, 3);
    ASSERT_EQ(img.height, 2);
    // Rows are tightly packed here: pixel x = 2, y = 1 starts at byte (1 * 3 + 2) * 4 = 20 of 24,
    // and WritePng gave it 20, 101, 200, 0.
    const std::uint8_t* last = &img.rgba[(1 * 3 + 2) * 4];
    EXPECT_EQ(last[0], 20);
    EXPECT_EQ(last[1], 101);
    EXPECT_EQ(last[2], 200);
    EXPECT_EQ(last[3], 0);
    EXPECT_TRUE(assets.Idle());
}

TEST(AssetSystemTest, TextResourcesByAddressWithoutExtension) {
    glimmer_test::TempDir root;
    std::filesystem::create_directories(root.path() / "Text");
    { std::ofstream(root.path() / "Text/artifactSetNameEn.json") << "{\"1\":\"x\"}"; }
    AssetSystem assets(root.str());
    EXPECT_EQ(assets.LoadText("Text/artifactSetNameEn"), "{\"1\":\"x\"}");
    // A missing file and a refused address give the same empty result, so callers have one case to
    // handle.
    EXPECT_FALSE(assets.LoadText("Text/none").has_value());
    EXPECT_FALSE(assets.LoadText("../Text/artifactSetNameEn").has_value());
}

}  // namespace
