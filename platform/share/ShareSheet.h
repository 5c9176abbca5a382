#pragma once
// The share sheet: hands one finished file to whatever the platform offers
// for sharing. On the desktop that is the system's handler for the file type,
// started with an argument vector (the path is one argument, never parsed by
// a shell). Tests use RecordingShareSheet.

#include <memory>
#include <string>
#include <vector>

namespace platform::share {

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // False with a reason when the file could not be handed over.
    virtual bool ShareFile(const std::string& path, const std::string& mimeType, std::string& error) = 0;
};

// Opens the file with a program ("xdg-open" by default), not waiting for it.
class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    bool ShareFile(const std::string& path, const std::string& mimeType, std::string& error) override;

private:
    std::string opener_;
};

class RecordingShareSheet final : public ShareSheet {
public:
    struct Call {
        std::string path;
        std::string mimeType;
        bool fileExisted = false;
    };
    bool ShareFile(const std::string& path, const std::string& mimeType, std::string& error) override;
    const std::vector<Call>& Calls() const { return calls_; }

private:
    std::vector<Call> calls_;
};

// The game's share sheet; the app installs one, tests their own.
ShareSheet* Shared();
void SetShared(std::unique_ptr<ShareSheet> sheet);

}  // namespace platform::share
