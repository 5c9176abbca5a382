/*
 * Exercises the picture cache and the item names of the live DBLocal against an asset folder
 * written to disk for each test. The fixture puts one small PNG and one text resource into a
 * second temp folder and hands the asset system over it to the instance. Picture requests are
 * answered through callbacks, so the tests ask first, then pump the asset system until the answers
 * are in, and only then check.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/assets/AssetSystem.h"
#include "tests/game/persistence/PersistenceFixture.h"
#include "tests/support/Workers.h"

using game::TexturePtr;

namespace {

class PicturesAndNamesTest : public glimmer_test::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        const auto file = root.path() / "Assets/Art/Doll/Rowan/37_hairFront.png";
        std::filesystem::create_directories(file.parent_path());
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
        SDL_FreeSurface(s);
        std::filesystem::create_directories(root.path() / "Text");
        std::ofstream(root.path() / "Text/artifactSetNameEn.json") << R"({"1541919827": "Lantern of Quiet Tides", "2": 7})";
        assets = std::make_unique<platform::assets::AssetSystem>(root.str());
        Db().UseAssets(assets.get());
    }
    // The instance holds the raw pointer given to UseAssets, so it is dropped before the asset
    // system is destroyed.
    void TearDown() override {
        game::DBLocal::Replace(nullptr);
        assets.reset();
        PersistenceTest::TearDown();
    }
    // Ends when the condition holds and no work is pending, or at the deadline. Running out of
    // time is not reported here, so callers check the condition again afterwards.
    template <typename Pred>
    void PumpUntil(Pred done) {
        const auto giveUp = std::chrono::steady_clock::now() + glimmer_test::kWorkerLimit;
        while (!(done() && assets->Idle()) && std::chrono::steady_clock::now() < giveUp) {
            assets->WaitForWorker(giveUp - std::chrono::steady_clock::now());
            assets->Pump();
        }
    }

    glimmer_test::TempDir root;
    std::unique_ptr<platform::assets::AssetSystem> assets;
};

TEST_F(PicturesAndNamesTest, PicturesLoadOnceAndComeFromTheCacheAtOnce) {
    int calls = 0;
    TexturePtr first, second;
    // Two overlapping requests for one key both load; the first to finish fills the cache.
    Db().getPath("Doll/Rowan/", "37_hairFront", [&](TexturePtr t) { first = t; ++calls; });
    Db().getPath("Doll/Rowan/", "37_hairFront", [&](TexturePtr t) { second = t; ++calls; });
    EXPECT_EQ(calls, 0);
    PumpUntil([&] { return calls == 2; });
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(Db().texList.size(), 1u);
    EXPECT_EQ(Db().texList.at("Doll/Rowan/37_hairFront"), first);

    TexturePtr cached;
    Db().getPath("Doll/Rowan/", "37_hairFront", [&](TexturePtr t) { cached = t; });
    EXPECT_EQ(cached, first) << "a cached picture is handed over before getPath returns";
    EXPECT_EQ(cached->Width(), 4);
}

TEST_F(PicturesAndNamesTest, MissingPictureAnswersNoneAndIsNotCached) {
    bool called = false;
    // Starts as a real texture, so the null seen later must have come from the callback.
    TexturePtr got = std::make_shared<platform::assets::PixelTexture>(platform::assets::DecodedImage{});
    Db().getPath("Doll/Nobody/", "1_eyes", [&](TexturePtr t) { got = t; called = true; });
    PumpUntil([&] { return called; });
    EXPECT_TRUE(called);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(Db().texList.empty());
}

TEST_F(PicturesAndNamesTest, ItemNamesFromTheTextResourceWithAFallback) {
    EXPECT_EQ(Db().getItemNameById("1541919827"), "Lantern of Quiet Tides");
    EXPECT_EQ(Db().getItemNameById("2"), "Item#2");  // not a name
    EXPECT_EQ(Db().getItemNameById("999"), "Item#999");
    // Only the usable name is kept: neither the number stored under "2" nor the fallback text for
    // "999" gets an entry.
    EXPECT_EQ(Db().itemDict.size(), 1u);
}

}  // namespace
