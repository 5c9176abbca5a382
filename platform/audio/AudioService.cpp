/*
 * Keeps the one audio service in a function-local static that is never null; installing another
 * destroys the old one, ending references from Shared().
 */
#include "platform/audio/AudioService.h"

#include "platform/audio/SilentAudio.h"

namespace platform::audio {

namespace {
std::unique_ptr<AudioService>& Slot() {
    static std::unique_ptr<AudioService> service = std::make_unique<SilentAudio>();
    return service;
}
}  // namespace

AudioService& Shared() { return *Slot(); }

void SetShared(std::unique_ptr<AudioService> service) {
    Slot() = service ? std::move(service) : std::make_unique<SilentAudio>();
}

}  // namespace platform::audio
