/*
 * Tracks player state without sound; LoadClip caches one clip per address, with null data so that
 * Loaded() stays false.
 */
#include "platform/audio/SilentAudio.h"

#include <algorithm>

namespace platform::audio {

AudioClipRef SilentAudio::LoadClip(const std::string& name, const std::string& address) {
    auto& slot = clips_[address];
    if (!slot) {
        slot = std::make_shared<AudioClip>();
        slot->name = name;
        slot->address = address;
    }
    return slot;
}

void SilentAudio::Player::SetVolume(float volume) { volume_ = std::clamp(volume, 0.0f, 1.0f); }

void SilentAudio::Player::Play() {
    // Needs only a clip, loaded or not, to count as playing.
    playing_ = clip_ != nullptr;
    paused_ = false;
}

}  // namespace platform::audio
