// The generated clips: the stated length, not silent, clean ends, seamless
// music loops, and they play through SDL's mixer on the disk audio driver.
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/Generator.h"
#include "tools/assetgen/Sound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kAudio = fs::path(GLIMMER_BUILD_ASSET_DIR) / "Assets/Audio";

struct Wav {
    int channels = 0, rate = 0, bits = 0, format = 0;
    std::vector<std::int16_t> samples;
};

std::uint32_t U32(const std::string& s, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

std::vector<std::int16_t> Samples(const std::string& bytes, std::size_t from, std::size_t count) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[from + 2 * i]) |
                                                                      static_cast<unsigned char>(bytes[from + 2 * i + 1]) << 8));
    return out;
}

Wav ReadWav(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string b = ss.str();
    Wav w;
    if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = U32(b, at + 4);
        if (id == "fmt ") {
            w.format = static_cast<unsigned char>(b[at + 8]) | static_cast<unsigned char>(b[at + 9]) << 8;
            w.channels = static_cast<unsigned char>(b[at + 10]);
            w.rate = static_cast<int>(U32(b, at + 12));
            w.bits = static_cast<unsigned char>(b[at + 22]);
        } else if (id == "data") {
            w.samples = Samples(b, at + 8, std::min<std::size_t>(size, b.size() - at - 8) / 2);
        }
        at += 8 + size + (size & 1);
    }
    return w;
}

double Rms(const std::vector<std::int16_t>& s) {
    double sum = 0;
    for (auto v : s) sum += static_cast<double>(v) * v;
    return s.empty() ? 0 : std::sqrt(sum / static_cast<double>(s.size())) / 32768.0;
}

TEST(SoundClipsTest, EveryClipHasItsStatedLengthAndIsAudible) {
    ASSERT_EQ(assetgen::SoundClips().size(), 14u);
    for (const auto& c : assetgen::SoundClips()) {
        SCOPED_TRACE(c.name);
        Wav w = ReadWav(kAudio / (std::string(c.name) + ".wav"));
        ASSERT_EQ(w.format, 1) << "PCM";
        EXPECT_EQ(w.channels, 1);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.rate, assetgen::kSampleRate);
        EXPECT_EQ(w.samples.size(), static_cast<std::size_t>(std::llround(c.seconds * assetgen::kSampleRate)));
        EXPECT_GT(Rms(w.samples), 0.02) << "silent or nearly so";
        const auto peak = *std::max_element(w.samples.begin(), w.samples.end(),
                                            [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_LT(std::abs(peak), 32767) << "clipped";
        if (!c.loop) {
            EXPECT_EQ(w.samples.back(), 0) << "a one-shot ends in silence, with no click";
        }
    }
}

TEST(SoundClipsTest, MusicLoopsRunOnFromTheirLastSampleIntoTheirFirst) {
    for (const char* name : {"BGM_Ambient", "BGM_Blue"}) {
        SCOPED_TRACE(name);
        Wav w = ReadWav(kAudio / (std::string(name) + ".wav"));
        ASSERT_GT(w.samples.size(), 1000u);
        // The jump across the loop point must look like any other step of the
        // music, not like a cut: no larger than the 99.9th percentile step.
        std::vector<int> steps;
        for (std::size_t i = 1; i < w.samples.size(); ++i) steps.push_back(std::abs(w.samples[i] - w.samples[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int typical = steps[steps.size() * 999 / 1000];
        EXPECT_LE(std::abs(w.samples.front() - w.samples.back()), typical);
        EXPECT_GT(Rms(std::vector<std::int16_t>(w.samples.begin(), w.samples.begin() + 4410)), 0.005)
            << "the loop starts mid-music, not from silence";
    }
}

TEST(SoundClipsTest, VoiceLinesAreShortAudibleSpeech) {
    if (!assetgen::HaveEspeak()) GTEST_SKIP() << "espeak-ng is not installed, so the build made no voice lines";
    const auto records = assetgen::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
    int characters = 0, voiced = 0;
    for (const auto& r : records) {
        if (r.IsWeapon()) continue;
        ++characters;
        bool both = true;
        for (const char* tail : {"_ENG.wav", "_CN.wav"}) {
            const fs::path p = fs::path(GLIMMER_BUILD_ASSET_DIR) / ("Assets/Audio/Voice/" + std::to_string(r.id) + tail);
            if (!fs::exists(p)) {
                both = false;
                continue;
            }
            Wav w = ReadWav(p);
            ASSERT_EQ(w.format, 1) << p;
            ASSERT_GT(w.rate, 8000) << p;
            const double seconds = static_cast<double>(w.samples.size()) / w.rate;
            EXPECT_GT(seconds, 0.8) << p;
            EXPECT_LT(seconds, 8.0) << p;
            EXPECT_GT(Rms(w.samples), 0.01) << p;
        }
        voiced += both;
    }
    EXPECT_GE(voiced * 3, characters) << "at least a third of the characters speak in both languages";
}

TEST(SoundClipsTest, ClipsPlayThroughTheMixerOnTheDiskDriver) {
    const fs::path out = fs::temp_directory_path() / ("glimmer_disk_audio_" + std::to_string(getpid()) + ".raw");
    fs::remove(out);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(assetgen::kSampleRate, AUDIO_S16LSB, 1, 1024), 0) << Mix_GetError();
    double expectedSeconds = 0;
    for (const char* name : {"confirm", "sfx5star", "sfxPetQ"}) {
        Mix_Chunk* chunk = Mix_LoadWAV((kAudio / (std::string(name) + ".wav")).c_str());
        ASSERT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        for (const auto& c : assetgen::SoundClips())
            if (std::string(c.name) == name) expectedSeconds += c.seconds;
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        ASSERT_GE(channel, 0) << Mix_GetError();
        while (Mix_Playing(channel)) SDL_Delay(1);
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);

    std::ifstream in(out, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string bytes = ss.str();
    fs::remove(out);
    const auto samples = Samples(bytes, 0, bytes.size() / 2);
    std::size_t audible = 0;
    for (auto v : samples) audible += std::abs(v) > 64;
    EXPECT_GT(Rms(samples), 0.005) << "the driver received silence";
    // Played one after another, the three clips fill at least most of their
    // stated length with sound, and the driver wrote at least that much.
    EXPECT_GE(samples.size(), static_cast<std::size_t>(expectedSeconds * assetgen::kSampleRate));
    EXPECT_GT(audible, static_cast<std::size_t>(expectedSeconds * assetgen::kSampleRate * 0.3));
}

}  // namespace
