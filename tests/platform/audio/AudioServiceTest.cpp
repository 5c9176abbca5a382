// The SDL2_mixer service on SDL's dummy audio driver (no device needed) and
// the recording service the screen tests rely on.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/audio/SdlMixerAudio.h"
#include "tests/platform/storage/TempDir.h"

namespace {

// A short mono 16-bit tone, written as a plain RIFF file.
void WriteWav(const std::filesystem::path& path, int samples) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    // Both helpers write the bytes as they lie in memory. RIFF fields are little-endian, so this
    // relies on a little-endian host.
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t bytes = static_cast<std::uint32_t>(samples) * 2;
    out.write("RIFF", 4);
    // The RIFF size counts everything after itself: 4 bytes for "WAVE", 24 for the format chunk, 8
    // for the data chunk's header, then the samples. For 11,025 samples that is 36 + 22,050 =
    // 22,086.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM, followed by one channel, the sample rate, bytes per second, bytes per
    // sample frame and bits per sample. These must agree with each other and with the 2 bytes per
    // sample used above.
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    // A square wave with a period of 50 samples, which is 441 Hz at this rate. The cast keeps the
    // bit pattern of -3000, which a reader takes back as a signed sample.
    for (int i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 50) < 25 ? 3000 : -3000));
}

class MixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before a test opens the mixer, as SDL picks its driver when audio starts.
        // The final 1 replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // 11,025 samples at 22,050 per second last half a second, the length the first test
        // expects.
        WriteWav(dir.path() / "Assets/Audio/popIn.wav", 22050 / 2);
        previous = engine::Log::SetSink([this](std::string_view l) { lines.emplace_back(l); });
    }
    // The sink captures this fixture, so it must be taken out before the fixture and its lines are
    // destroyed.
    void TearDown() override { engine::Log::SetSink(previous); }
    bool LoggedContaining(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    glimmer_test::TempDir dir;
    std::vector<std::string> lines;
    engine::Log::Sink previous;
};

TEST_F(MixerTest, PlaysPausesResumesAndStopsTheMusicClip) {
    platform::audio::SdlMixerAudio audio(dir.str());
    ASSERT_TRUE(audio.Open()) << "the dummy driver should always open";
    auto clip = audio.LoadClip("popIn", "Assets/Audio/popIn.wav");
    ASSERT_TRUE(clip->Loaded());
    EXPECT_NEAR(clip->lengthSeconds, 0.5f, 0.05f);
    // Compares pointers: the second load must return the same clip object, not an equal one.
    EXPECT_EQ(audio.LoadClip("popIn", "Assets/Audio/popIn.wav"), clip) << "one clip per address";

    auto& music = audio.Music();
    music.SetClip(clip);
    music.SetLoop(true);
    // Volume is held to at most 1, so 1.5 reads back as 1.0.
    music.SetVolume(1.5f);
    EXPECT_FLOAT_EQ(music.Volume(), 1.0f);
    music.Play();
    EXPECT_TRUE(music.IsPlaying());
    music.Pause();
    // Paused and playing exclude each other, so a caller has to ask IsPaused to tell a pause from
    // a stop.
    EXPECT_TRUE(music.IsPaused());
    EXPECT_FALSE(music.IsPlaying());
    music.Resume();
    EXPECT_TRUE(music.IsPlaying());
    music.SetMuted(true);
    EXPECT_TRUE(music.Muted());
    EXPECT_FLOAT_EQ(music.Volume(), 1.0f) << "muting keeps the game's volume";
    EXPECT_TRUE(music.IsPlaying()) << "muted music keeps its place";
    music.Stop();
    EXPECT_FALSE(music.IsPlaying());
    // The effects player is a separate channel: the music never stopped it.
    // Looped, as the music is: the mixer plays in real time on its own
    // thread, and a busy machine could let a half-second clip end before
    // the check below runs.
    audio.Effects().SetClip(clip);
    audio.Effects().SetLoop(true);
    audio.Effects().Play();
    EXPECT_TRUE(audio.Effects().IsPlaying());
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(MixerTest, UnreadableOrUnsafeAddressesGiveSilentClips) {
    platform::audio::SdlMixerAudio audio(dir.str());
    // Nothing was written at this address. The caller still gets a clip object, so it needs no
    // null check, and the reason goes to the log.
    auto missing = audio.LoadClip("sfx5star", "Assets/Audio/sfx5star.wav");
    EXPECT_FALSE(missing->Loaded());
    EXPECT_TRUE(LoggedContaining("cannot load sound Assets/Audio/sfx5star.wav"));
    // An address that climbs out of the root is logged as refused, in other words than a file that
    // could not be loaded, so the log tells the two apart.
    auto escaping = audio.LoadClip("x", "../outside.wav");
    EXPECT_FALSE(escaping->Loaded());
    EXPECT_TRUE(LoggedContaining("refused sound address ../outside.wav"));
    // Players take such clips and stay quiet instead of failing.
    audio.Effects().SetClip(missing);
    audio.Effects().Play();
    audio.Effects().PlayOneShot(escaping, 1.0f);
    EXPECT_FALSE(audio.Effects().IsPlaying());
}

TEST(RecordingAudio, LogsEveryCallInOrderPerPlayer) {
    // Both players write to one log, so the order of calls across them can be checked too. Loading
    // a clip leaves no entry.
    platform::audio::RecordingAudio audio;
    auto jingle = audio.LoadClip("sfx4star", "Assets/Audio/sfx4star.wav");
    audio.Music().Pause();
    audio.Effects().Stop();
    audio.Effects().SetClip(jingle);
    audio.Effects().Play();
    audio.Effects().PlayOneShot(jingle, 0.25f);
    audio.Music().Resume();
    EXPECT_EQ(audio.Log(), (std::vector<std::string>{"music pause", "effects stop", "effects clip sfx4star",
                                                     "effects play", "effects once sfx4star 0.25", "music resume"}));
    // LogOf keeps one player's entries in order and drops the player's name from them.
    EXPECT_EQ(audio.LogOf("music"), (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
