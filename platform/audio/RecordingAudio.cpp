/*
 * Stands in for a sound device by tracking player state and writing text lines. Both players
 * append to the log owned by the service, so calls on either one stay in a single order. State is
 * updated before the line is written, and LogOf later filters that log by player name.
 */
#include "platform/audio/RecordingAudio.h"

#include <algorithm>
#include <cstdio>

namespace platform::audio {

std::string VolumeText(float volume) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(volume));
    return buf;
}

RecordingAudio::RecordingAudio() : music_("music", log_), effects_("effects", log_) {}

AudioClipRef RecordingAudio::LoadClip(const std::string& name, const std::string& address) {
    // A new address inserts a null entry, filled below; loading it again under another name
    // returns the same clip with its first name.
    auto& slot = clips_[address];
    if (!slot) {
        slot = std::make_shared<AudioClip>();
        slot->name = name;
        slot->address = address;
        slot->data = std::make_shared<int>(0);  // "loaded": nothing to decode here
        slot->lengthSeconds = 1.0f;
    }
    return slot;
}

std::vector<std::string> RecordingAudio::LogOf(const std::string& player) const {
    std::vector<std::string> out;
    // The space stops a name from matching a longer one; "music pause" yields "pause" for "music".
    const std::string prefix = player + " ";
    for (const auto& line : log_)
        if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line.substr(prefix.size()));
    return out;
}

void RecordingAudio::Player::Write(const std::string& what) { log_.push_back(name_ + " " + what); }

void RecordingAudio::Player::SetClip(AudioClipRef clip) {
    clip_ = std::move(clip);
    Write("clip " + (clip_ ? clip_->name : std::string("none")));
}

void RecordingAudio::Player::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    Write("volume " + VolumeText(volume_));
}

void RecordingAudio::Player::Play() {
    // Without a clip the call is logged, but IsPlaying() stays false.
    playing_ = clip_ != nullptr;
    paused_ = false;
    Write("play");
}

void RecordingAudio::Player::PlayOneShot(const AudioClipRef& clip, float volume) {
    // The volume is logged as given, unclamped, unlike in SetVolume.
    Write("once " + (clip ? clip->name : std::string("none")) + " " + VolumeText(volume));
}

void RecordingAudio::Player::Pause() {
    if (playing_) paused_ = true;
    Write("pause");
}

void RecordingAudio::Player::Resume() {
    paused_ = false;
    Write("resume");
}

void RecordingAudio::Player::Stop() {
    playing_ = false;
    paused_ = false;
    Write("stop");
}

void RecordingAudio::Player::SetMuted(bool muted) {
    muted_ = muted;
    Write(muted ? "mute" : "unmute");
}

}  // namespace platform::audio
