#include "platform/share/ShareSheet.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace platform::share {

bool DesktopShareSheet::ShareFile(const std::string& path, const std::string& /*mimeType*/, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "nothing to share at " + path;
        return false;
    }
    std::string program = opener_;
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "cannot start " + opener_ + ": " + std::strerror(rc);
        return false;
    }
    // The opener may live on (some hand the file to a running viewer and
    // exit, others stay); reap it off the main loop so it never lingers.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool RecordingShareSheet::ShareFile(const std::string& path, const std::string& mimeType, std::string& error) {
    std::error_code ec;
    Call call{path, mimeType, std::filesystem::is_regular_file(path, ec)};
    calls_.push_back(call);
    if (!call.fileExisted) {
        error = "nothing to share at " + path;
        return false;
    }
    return true;
}

namespace {
std::unique_ptr<ShareSheet>& Slot() {
    static std::unique_ptr<ShareSheet> sheet;
    return sheet;
}
}  // namespace

ShareSheet* Shared() { return Slot().get(); }
void SetShared(std::unique_ptr<ShareSheet> sheet) { Slot() = std::move(sheet); }

}  // namespace platform::share
