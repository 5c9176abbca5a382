#pragma once
// The game's sound clips, made by a small synthesiser and written as 16-bit
// mono PCM WAV at 44100 Hz.

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

struct ClipInfo {
    const char* name;   // the clip's name, also its file name under Assets/Audio/
    double seconds;     // exact length
    bool loop;          // music: the last sample runs on into the first
};

const std::vector<ClipInfo>& SoundClips();
void MakeSound(const std::string& name, const std::string& path);

// Writes mono 16-bit samples; throws std::runtime_error naming the path on failure.
void WriteWav(const std::string& path, const std::vector<float>& samples, int sampleRate = kSampleRate);

// Voice lines through the espeak-ng program (argument vector, no shell).
void MakeVoice(const std::string& text, bool pinyin, const std::string& path);
std::string VoiceLineEnglish(const std::string& name, int element, int id);
std::string VoiceLinePinyin(const std::string& name, int element, int id);

}  // namespace assetgen
