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
// The picture is replaced in place on every share, so while the program it
// started for a file is still running, sharing that file again starts no
// second one: the open viewer already has it.
class DesktopShareSheet final : public ShareSheet {
public:
    explicit DesktopShareSheet(std::string opener = "xdg-open");
    bool ShareFile(const std::string& path, const std::string& mimeType, std::string& error) override;
    // Whether the program started for `path` is still running.
    bool ViewerOpen(const std::string& path) const;

private:
    struct Viewers;  // shared with the threads that wait for the programs
    std::string opener_;
    std::shared_ptr<Viewers> viewers_;
};

// Where the platform offers no share sheet: nothing is handed over, and the
// caller learns where the file stays.
class NoShareSheet final : public ShareSheet {
public:
    bool ShareFile(const std::string& path, const std::string& mimeType, std::string& error) override;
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

// The game's share sheet; the app installs one, tests their own. A
// NoShareSheet until then, and again after installing null.
ShareSheet& Shared();
void SetShared(std::unique_ptr<ShareSheet> sheet);

}  // namespace platform::share
