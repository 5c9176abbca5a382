// The player card drawn as a player sees it, pictures and all, written to
// PNG files (into GLIMMER_SHOWCASE_CAPTURE_DIR when set, to look at them).

#include <filesystem>

#include "tests/app/showcase/ShowcaseFixture.h"

namespace glimmer_test {
namespace {

class PlayerCardCaptureTest : public ShowcaseTest {
protected:
    std::string Capture(const std::string& name) {
        // Pictures arrive over a few frames (decoded off the main loop).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        do {
            host->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (app::SpriteStreamer::Pending() > 0 && std::chrono::steady_clock::now() < until);
        EXPECT_EQ(app::SpriteStreamer::Pending(), 0u) << "pictures still on their way";
        const char* env = std::getenv("GLIMMER_SHOWCASE_CAPTURE_DIR");
        const std::filesystem::path folder = env && *env ? std::filesystem::path(env) : dir.path();
        const std::string path = (folder / ("h15-" + name + ".png")).string();
        std::string error;
        EXPECT_TRUE(host->Screenshot(path, error)) << error;
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << path;
        return path;
    }
};

TEST_F(PlayerCardCaptureTest, TheCardOfEachShowcasedCharacter) {
    Build();
    Char(29)->CopiesOwned = 1;
    Capture("lookup-empty");
    LookUpAndWait(kFullId);
    ASSERT_TRUE(Visible("PlayerCardView"));
    EXPECT_TRUE(SpriteAt("charSplash")->Loaded() || app::SpriteStreamer::Pending() > 0);
    Capture("card-first");
    EXPECT_TRUE(SpriteAt("charSplash")->Loaded());
    EXPECT_TRUE(SpriteAt("WeaponCard/WepIcon")->Loaded());
    Tap("CharBtn1");
    Capture("card-second");
    Tap("CharBtn2");
    Capture("card-third");
    Tap("ClosePlayerCard");
    Tap("CloseShowcase");
    ASSERT_TRUE(app::OpenShowcase(host->scene()));
    Capture("lookup-remembered");
    LookUpAndWait("612345678");
    Capture("lookup-private");
}

}  // namespace
}  // namespace glimmer_test
