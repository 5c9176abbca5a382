#include "platform/audio/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/assets/AssetSystem.h"

namespace platform::audio {

namespace {
constexpr int kMusicChannel = 0;
constexpr int kEffectsChannel = 1;
constexpr int kReserved = 2;

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

Mix_Chunk* ChunkOf(const AudioClipRef& clip) {
    return clip && clip->data ? static_cast<Mix_Chunk*>(clip->data.get()) : nullptr;
}

extern "C" void SayNothing(const char*, int, const char*, int, const char*, ...) {}

// The system's sound library prints every step of a failed device search
// to the console (a dozen lines on a machine without a sound card) through
// its own error handler. SDL loads that library at run time, so the game
// loads the same one first and gives it a handler that says nothing; the
// one line that matters is the game's own below. Without the library
// (another sound system) there is nothing to quieten.
void QuietenSystemSoundLibrary() {
    static const bool done = [] {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) return false;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        using SetHandler = int (*)(Handler);
        auto* set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
        if (set == nullptr) return false;
        set(SayNothing);
        // Kept loaded: the handler lives inside it for the rest of the run.
        return true;
    }();
    (void)done;
}

void SoundOff(const char* why) {
    engine::Log::Warn("No sound device: playing silently.");
    engine::Log::Line("audio off: ", why);
}
}  // namespace

SdlMixerAudio::SdlMixerAudio(std::string assetRoot)
    : root_(std::move(assetRoot)), music_(*this, kMusicChannel), effects_(*this, kEffectsChannel) {
    oneShotOwner_.fill(-1);
    oneShotVolume_.fill(0.0f);
    QuietenSystemSoundLibrary();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SoundOff(SDL_GetError());
        return;
    }
    ownsAudio_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SoundOff(Mix_GetError());
        return;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kReserved);  // one-shots (channel -1) never take the players' own channels
    open_ = true;
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        // Clips may outlive the service (records hold them); they free their
        // chunks themselves, which is safe once the device is closed.
        Mix_CloseAudio();
    }
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

AudioClipRef SdlMixerAudio::LoadClip(const std::string& name, const std::string& address) {
    auto found = clips_.find(address);
    if (found != clips_.end()) return found->second;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->address = address;
    const auto relative = assets::RelativePathFor(address);
    if (!relative) {
        engine::Log::Warn("refused sound address ", address);
    } else if (open_) {
        const std::string path = root_ + "/" + *relative;
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            int freq = 0;
            Uint16 format = 0;
            int channels = 0;
            Mix_QuerySpec(&freq, &format, &channels);
            const int bytesPerSample = (format & 0xFF) / 8;
            if (freq > 0 && channels > 0 && bytesPerSample > 0)
                clip->lengthSeconds = static_cast<float>(chunk->alen) /
                                      static_cast<float>(freq * channels * bytesPerSample);
            clip->data = std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
        } else {
            engine::Log::Warn("cannot load sound ", address, ": ", Mix_GetError());
        }
    }
    clips_[address] = clip;
    return clip;
}

// ---- Player ---------------------------------------------------------------

void SdlMixerAudio::Player::ApplyVolume() {
    if (!owner_.open_) return;
    Mix_Volume(channel_, MixVolume(muted_ ? 0.0f : volume_));
    for (int ch = kReserved; ch < kChannels; ++ch)
        if (owner_.oneShotOwner_[ch] == channel_)
            Mix_Volume(ch, MixVolume(muted_ ? 0.0f : owner_.oneShotVolume_[ch]));
}

void SdlMixerAudio::Player::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    ApplyVolume();
}

void SdlMixerAudio::Player::Play() {
    paused_ = false;
    if (!owner_.open_) return;
    Mix_HaltChannel(channel_);
    Mix_Chunk* chunk = ChunkOf(clip_);
    if (chunk == nullptr) return;
    Mix_Volume(channel_, MixVolume(muted_ ? 0.0f : volume_));
    Mix_PlayChannel(channel_, chunk, loop_ ? -1 : 0);
}

void SdlMixerAudio::Player::PlayOneShot(const AudioClipRef& clip, float volume) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (!owner_.open_ || chunk == nullptr) return;
    const int ch = Mix_PlayChannel(-1, chunk, 0);
    if (ch < kReserved || ch >= kChannels) return;  // every channel busy: the sound is dropped
    owner_.oneShotOwner_[ch] = channel_;
    owner_.oneShotVolume_[ch] = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(ch, MixVolume(muted_ ? 0.0f : owner_.oneShotVolume_[ch]));
}

void SdlMixerAudio::Player::Pause() {
    paused_ = true;
    if (owner_.open_) Mix_Pause(channel_);
}

void SdlMixerAudio::Player::Resume() {
    paused_ = false;
    if (owner_.open_) Mix_Resume(channel_);
}

void SdlMixerAudio::Player::Stop() {
    paused_ = false;
    if (!owner_.open_) return;
    Mix_HaltChannel(channel_);
    for (int ch = kReserved; ch < kChannels; ++ch)
        if (owner_.oneShotOwner_[ch] == channel_) {
            Mix_HaltChannel(ch);
            owner_.oneShotOwner_[ch] = -1;
        }
}

bool SdlMixerAudio::Player::IsPlaying() const {
    if (!owner_.open_) return false;
    // Our own flag, not Mix_Paused: the mixer records a pause as the tick it
    // happened at, so a pause in the first millisecond after start reads as
    // "not paused".
    return !paused_ && Mix_Playing(channel_) != 0;
}

bool SdlMixerAudio::Player::IsPaused() const { return paused_; }

void SdlMixerAudio::Player::SetMuted(bool muted) {
    muted_ = muted;
    ApplyVolume();
}

}  // namespace platform::audio
