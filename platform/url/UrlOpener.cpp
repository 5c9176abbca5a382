#include "platform/url/UrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace platform::url {

namespace {
std::shared_ptr<UrlOpener>& Slot() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    return opener;
}

// Only addresses a browser or store would take; anything else (a local
// file, a control character) is refused before it reaches the system.
bool Acceptable(const std::string& address) {
    static const char* const kSchemes[] = {"https://", "http://", "market://"};
    bool schemeOk = false;
    for (const char* s : kSchemes)
        if (address.rfind(s, 0) == 0) schemeOk = true;
    if (!schemeOk) return false;
    for (unsigned char c : address)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}
}  // namespace

bool SdlUrlOpener::Open(const std::string& address) {
    if (!Acceptable(address)) {
        engine::Log::Warn("refusing to open address ", address);
        return false;
    }
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::Log::Warn("could not open address ", address, ": ", SDL_GetError());
        return false;
    }
    return true;
}

UrlOpener& Opener() { return *Slot(); }

std::shared_ptr<UrlOpener> SetOpener(std::shared_ptr<UrlOpener> opener) {
    if (!opener) opener = std::make_shared<RecordingUrlOpener>();
    auto previous = Slot();
    Slot() = std::move(opener);
    return previous;
}

bool OpenURL(const std::string& address) { return Opener().Open(address); }

}  // namespace platform::url
