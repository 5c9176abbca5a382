/*
 * Hands a finished file to a started program, to a list that records the call, or to a refusal
 * that names the path. The desktop kind spawns its opener, notes the pid under the path, and
 * leaves a detached thread to wait for the exit and drop the note. Shared() gives the process-wide
 * sheet held in Slot(), which begins as the refusing kind.
 */
#include "platform/share/ShareSheet.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

extern char** environ;

namespace platform::share {

// Each waiting thread holds its own shared_ptr to this, so the mutex and map outlive a sheet
// destroyed while a program still runs.
struct DesktopShareSheet::Viewers {
    std::mutex mutex;
    std::map<std::string, pid_t> running;  // file -> the program showing it
};

DesktopShareSheet::DesktopShareSheet(std::string opener)
    : opener_(std::move(opener)), viewers_(std::make_shared<Viewers>()) {}

bool DesktopShareSheet::ViewerOpen(const std::string& path) const {
    std::lock_guard lock(viewers_->mutex);
    return viewers_->running.contains(path);
}

bool DesktopShareSheet::ShareFile(const std::string& path, const std::string& /*mimeType*/, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "nothing to share at " + path;
        return false;
    }
    // Held from the lookup to the insert, so two threads sharing one file cannot both start a
    // program.
    std::lock_guard lock(viewers_->mutex);
    if (viewers_->running.contains(path)) return true;
    // The argument vector takes non-const char pointers, hence the writable copies.
    std::string program = opener_;
    std::string file = path;
    char* argv[] = {program.data(), file.data(), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message uses rc and not errno.
    const int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        error = "cannot start " + opener_ + ": " + std::strerror(rc);
        return false;
    }
    viewers_->running[path] = pid;
    // The opener may live on (a viewer) or hand the file on and exit; reap it
    // off the main loop so it never lingers, and let the next share of the
    // file start a new one once it is gone.
    std::thread([viewers = viewers_, path, pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        std::lock_guard done(viewers->mutex);
        if (auto it = viewers->running.find(path); it != viewers->running.end() && it->second == pid)
            viewers->running.erase(it);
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

bool NoShareSheet::ShareFile(const std::string& path, const std::string& /*mimeType*/, std::string& error) {
    error = "no share sheet here; the picture is at " + path;
    return false;
}

namespace {
std::unique_ptr<ShareSheet>& Slot() {
    static std::unique_ptr<ShareSheet> sheet = std::make_unique<NoShareSheet>();
    return sheet;
}
}  // namespace

ShareSheet& Shared() { return *Slot(); }
// Installing a sheet destroys the previous one, so a reference taken from Shared() earlier must
// not be used afterwards.
void SetShared(std::unique_ptr<ShareSheet> sheet) { Slot() = sheet ? std::move(sheet) : std::make_unique<NoShareSheet>(); }

}  // namespace platform::share
