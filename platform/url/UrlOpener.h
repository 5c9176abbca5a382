#pragma once
// Opening an external address (store page, chat invite) in the system's
// browser or store. The real one hands the address to SDL_OpenURL, which
// passes it to the system handler as one argument, never through a shell.

#include <memory>
#include <string>
#include <vector>

namespace platform::url {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False when the system refused the address.
    virtual bool Open(const std::string& address) = 0;
};

class SdlUrlOpener final : public UrlOpener {
public:
    bool Open(const std::string& address) override;
};

class RecordingUrlOpener final : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool Open(const std::string& address) override {
        opened.push_back(address);
        return true;
    }
};

// The game's opener (a RecordingUrlOpener until one is installed).
UrlOpener& Opener();
std::shared_ptr<UrlOpener> SetOpener(std::shared_ptr<UrlOpener> opener);
// Shorthand for Opener().Open(address).
bool OpenURL(const std::string& address);

}  // namespace platform::url
