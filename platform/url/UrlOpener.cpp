/*
 * Checks an address, starts the system's opener program on it as a child process and later
 * collects how that child ended. Open adds each started child to pending_, and TakeFailures polls
 * that list without blocking, so it has to be called regularly for failures to surface and ended
 * children to be reaped. The free functions reach whichever opener sits in one process-wide slot,
 * which starts with a recording one, so nothing is launched until SetOpener installs another.
 */
#include "platform/url/UrlOpener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

extern char** environ;

namespace platform::url {

namespace {
// Built on first use, so it works during static initialisation too. The slot is never null:
// SetOpener swaps a null argument for a recording opener.
std::shared_ptr<UrlOpener>& Slot() {
    static std::shared_ptr<UrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    return opener;
}
}  // namespace

bool Acceptable(const std::string& address) {
    static const char* const kSchemes[] = {"https://", "http://", "market://"};
    bool schemeOk = false;
    for (const char* s : kSchemes)
        if (address.rfind(s, 0) == 0) schemeOk = true;
    if (!schemeOk) return false;
    // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up pass; as signed values they
    // would be negative and fall under 0x21.
    for (unsigned char c : address)
        if (c < 0x21 || c == 0x7f) return false;
    return true;
}

SystemUrlOpener::~SystemUrlOpener() {
    // Openers still running are left to finish; only their exit status is
    // collected, so that none stays behind as a zombie of this process.
    for (const Pending& p : pending_) waitpid(p.pid, nullptr, WNOHANG);
}

bool SystemUrlOpener::Open(const std::string& address) {
    if (!Acceptable(address)) {
        engine::Log::Warn("refusing to open address ", address);
        return false;
    }
    // The opener's own messages ("no method available") would land on the
    // game's console; the game says what matters itself.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = program_;
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, which is why the message
    // below is made from rc.
    const int rc = posix_spawnp(&pid, program_.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        engine::Log::Warn("could not open address ", address, ": cannot run ", program_, " (", std::strerror(rc), ")");
        return false;
    }
    pending_.push_back({pid, address, std::chrono::steady_clock::now()});
    return true;
}

std::vector<std::string> SystemUrlOpener::TakeFailures() {
    std::vector<std::string> failed;
    // The index moves on only past a child that is still running. Erasing an entry shifts the next
    // one into place i, so advancing there as well would skip it.
    for (std::size_t i = 0; i < pending_.size();) {
        int status = 0;
        const pid_t done = waitpid(pending_[i].pid, &status, WNOHANG);
        if (done == 0) {
            ++i;
            continue;
        }
        // -1: its status went elsewhere (child signals ignored); nothing is known.
        const bool ended = done == pending_[i].pid;
        const bool ok = ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // The age is taken at this poll, not at the child's real end. Exit status 3 seen after 2
        // seconds is reported; the same status seen after 40 seconds only drops the entry.
        const bool answered = std::chrono::steady_clock::now() - pending_[i].started < kAnswerTime;
        if (ended && !ok && answered) {
            if (WIFEXITED(status))
                engine::Log::Warn("could not open address ", pending_[i].address, ": ", program_, " ended with status ",
                                  WEXITSTATUS(status));
            else
                engine::Log::Warn("could not open address ", pending_[i].address, ": ", program_, " was stopped");
            failed.push_back(std::move(pending_[i].address));
        }
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return failed;
}

UrlOpener& Opener() { return *Slot(); }

// The previous opener is handed back so that a caller can reinstall it later. If nobody keeps it,
// references obtained earlier from Opener() end with it.
std::shared_ptr<UrlOpener> SetOpener(std::shared_ptr<UrlOpener> opener) {
    if (!opener) opener = std::make_shared<RecordingUrlOpener>();
    auto previous = Slot();
    Slot() = std::move(opener);
    return previous;
}

bool OpenURL(const std::string& address) { return Opener().Open(address); }

}  // namespace platform::url
