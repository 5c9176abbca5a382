// Before the app installs its services, and after a test removes its own,
// the shared audio, share sheet and asset system are quiet stand-ins that
// answer every call the way a real service answers "nothing here".

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetSystem.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/share/ShareSheet.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/TempDir.h"

namespace {

TEST(DefaultServices, SilentAudioKeepsEveryPlayersStateAndLoadsEachClipOnce) {
    platform::audio::SetShared(std::make_unique<platform::audio::RecordingAudio>());
    platform::audio::SetShared(nullptr);
    platform::audio::AudioService& audio = platform::audio::Shared();
    auto clip = audio.LoadClip("popIn", "Assets/Audio/popIn.wav");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name, "popIn");
    EXPECT_FALSE(clip->Loaded()) << "there is nothing to decode it for";
    EXPECT_EQ(audio.LoadClip("popIn", "Assets/Audio/popIn.wav"), clip);

    for (platform::audio::AudioPlayer* player : {&audio.Music(), &audio.Effects()}) {
        player->SetClip(clip);
        player->SetVolume(1.5f);
        player->SetLoop(true);
        player->SetMuted(true);
        player->Play();
        player->PlayOneShot(clip, 0.5f);
        EXPECT_EQ(player->Clip(), clip);
        EXPECT_EQ(player->Volume(), 1.0f);
        EXPECT_TRUE(player->Loop());
        EXPECT_TRUE(player->Muted());
        EXPECT_TRUE(player->IsPlaying());
        player->Pause();
        EXPECT_TRUE(player->IsPaused());
        EXPECT_FALSE(player->IsPlaying());
        player->Resume();
        EXPECT_TRUE(player->IsPlaying());
        player->Stop();
        EXPECT_FALSE(player->IsPlaying());
        EXPECT_FALSE(player->IsPaused());
    }
    EXPECT_NE(&audio.Music(), &audio.Effects());
}

TEST(DefaultServices, WithoutAShareSheetNothingIsHandedOverAndTheCallerLearnsWhere) {
    platform::share::SetShared(std::make_unique<platform::share::RecordingShareSheet>());
    platform::share::SetShared(nullptr);
    std::string error;
    EXPECT_FALSE(platform::share::Shared().ShareFile("/tmp/cache/glimmerfold.png", "image/png", error));
    EXPECT_NE(error.find("/tmp/cache/glimmerfold.png"), std::string::npos) << error;
}

// The empty asset system has no folder: it must not read what happens to
// lie in the working folder under the same address.
TEST(DefaultServices, TheEmptyAssetSystemFindsNothingAndAnswersThroughPump) {
    glimmer_test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Text");
    std::ofstream(dir.path() / "Text" / "artifactSetNameEn.json") << "{\"1\": \"Ring\"}";
    std::ofstream(dir.path() / "logo.png") << "not really a picture";
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());

    platform::assets::SetShared(nullptr);
    platform::assets::AssetSystem& assets = platform::assets::Shared();
    EXPECT_FALSE(assets.HasFiles());
    EXPECT_TRUE(assets.Root().empty());
    EXPECT_FALSE(assets.LoadText("Text/artifactSetNameEn").has_value());

    int located = 0, loaded = 0;
    assets.LocateAsync("logo.png", [&](std::vector<std::string> where) {
        EXPECT_TRUE(where.empty());
        ++located;
    });
    assets.LoadTextureAsync("logo.png", [&](platform::assets::TexturePtr texture) {
        EXPECT_EQ(texture, nullptr);
        ++loaded;
    });
    EXPECT_EQ(located + loaded, 0) << "answers come on the main loop's pump, never inside the call";
    EXPECT_FALSE(assets.Idle());
    EXPECT_EQ(assets.Pump(), 2);
    EXPECT_EQ(located, 1);
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(assets.Idle());
    std::filesystem::current_path(before);
}

// Preferences get no stand-in: a default read before the files are open
// would be written back over the player's saves a frame later, so that
// start-up order fault stops the game where it happens.
TEST(DefaultServices, PreferencesBeforeTheSaveFilesAreOpenStopTheGame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    platform::storage::SetShared(nullptr);
    EXPECT_DEATH(platform::storage::Prefs().GetInt("PlayerFates", 180), "preferences used before the save files were opened");
}

}  // namespace
