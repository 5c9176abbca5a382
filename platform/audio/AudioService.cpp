#include "platform/audio/AudioService.h"

namespace platform::audio {

namespace {
std::unique_ptr<AudioService>& Slot() {
    static std::unique_ptr<AudioService> service;
    return service;
}
}  // namespace

AudioService* Shared() { return Slot().get(); }

void SetShared(std::unique_ptr<AudioService> service) { Slot() = std::move(service); }

}  // namespace platform::audio
