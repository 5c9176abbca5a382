/*
 * Sends each log line to a replacement sink when one is set, otherwise to stderr by level and to a
 * size-limited file. Write picks the sink; the default one leads to Route, which appends the
 * stamped line to the open file or queues it in memory. OpenFile empties that queue into the new
 * file, and after CloseFile lines queue up again. All this state sits in one Output object, whose
 * mutex every public function here holds for its whole call.
 */
#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <mutex>
#include <utility>

namespace engine {

namespace {

// Lines written before the file opens (the start-up's first steps run
// before the data folder is known); the oldest go once there are this many.
constexpr std::size_t kMaxEarlyLines = 500;

// The routing below. A sink of this type stands for it, so that a test
// that saved and restores the default gets the levels back too.
struct DefaultRoute {
    void operator()(std::string_view line) const;
};

struct Output {
    // Recursive because Write calls the sink with the lock held: a sink that logs or swaps sinks
    // itself would deadlock on a plain mutex.
    std::recursive_mutex mutex;
    Log::Sink sink = DefaultRoute{};
    bool verbose = false;
    std::FILE* file = nullptr;
    std::string path;
    std::uintmax_t size = 0;
    std::uintmax_t maxBytes = 0;
    int keepOld = 0;
    std::deque<std::string> early;
};

// Never destroyed: worker threads and static destructors may still log
// while the program ends.
Output& Out() {
    static Output* out = new Output;
    return *out;
}

const char* LevelName(Log::Level level) {
    switch (level) {
        case Log::Level::Info: return "info";
        case Log::Level::Warning: return "warning";
        case Log::Level::Error: return "error";
    }
    return "info";
}

std::string Stamped(Log::Level level, std::string_view line) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::string out = when;
    out += ' ';
    out += LevelName(level);
    out += ' ';
    out.append(line);
    out += '\n';
    return out;
}

// Owner-only: the log describes the player's saves and settings.
std::FILE* OpenForAppend(const std::string& path, std::string& error) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open the log file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    std::FILE* f = ::fdopen(fd, "a");
    if (f == nullptr) {
        // Read errno before the close below, which may overwrite it. Once fdopen succeeds, fclose
        // also closes the descriptor.
        error = "cannot open the log file " + path + ": " + std::strerror(errno);
        ::close(fd);
    }
    return f;
}

std::string Numbered(const std::string& path, int n) { return path + "." + std::to_string(n); }

// The current file becomes <path>.1, the older ones move up one, the
// oldest kept is dropped.
void Rotate(Output& o) {
    std::fclose(o.file);
    o.file = nullptr;
    std::error_code ec;
    if (o.keepOld > 0) {
        std::filesystem::remove(Numbered(o.path, o.keepOld), ec);
        // Runs from the highest number down, since a rename replaces its target. With keepOld 3,
        // .3 is removed, .2 becomes .3, .1 becomes .2, then the current file becomes .1. Gaps are
        // normal early on, so errors in ec are ignored.
        for (int n = o.keepOld - 1; n >= 1; --n) std::filesystem::rename(Numbered(o.path, n), Numbered(o.path, n + 1), ec);
        std::filesystem::rename(o.path, Numbered(o.path, 1), ec);
    } else {
        std::filesystem::remove(o.path, ec);
    }
    std::string error;
    o.file = OpenForAppend(o.path, error);
    o.size = 0;
    if (o.file == nullptr) std::fprintf(stderr, "%s\n", error.c_str());
}

void ToFile(Output& o, const std::string& stamped) {
    if (o.file == nullptr) return;
    // A line that exactly fills the file still fits: at size 90 of 100, 10 bytes are appended and
    // 11 rotate first. An empty file takes a line of any length, so an oversized one cannot cause
    // a pointless rotation.
    if (o.size > 0 && o.size + stamped.size() > o.maxBytes) {
        Rotate(o);
        if (o.file == nullptr) return;
    }
    std::fwrite(stamped.data(), 1, stamped.size(), o.file);
    // Flushed per line, so a crash of the program does not lose lines still in the stdio buffer.
    std::fflush(o.file);
    o.size += stamped.size();
}

void Route(Log::Level level, std::string_view line) {
    Output& o = Out();
    if (level != Log::Level::Info || o.verbose)
        std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    // Stamped before queuing, so an early line keeps the time it was logged, not the time the file
    // opened.
    std::string stamped = Stamped(level, line);
    if (o.file != nullptr) {
        ToFile(o, stamped);
        return;
    }
    if (o.early.size() >= kMaxEarlyLines) o.early.pop_front();
    o.early.push_back(std::move(stamped));
}

// Runs when a saved default sink is called directly, for instance by a sink that forwards to it.
// The signature carries no level, so such lines count as Info.
void DefaultRoute::operator()(std::string_view line) const { Route(Log::Level::Info, line); }

}  // namespace

void Log::Write(Level level, std::string_view line) {
    Output& o = Out();
    const std::lock_guard lock(o.mutex);
    // An empty sink silences everything; calling it would throw.
    if (!o.sink) return;
    // The default is recognised by its stored type and bypassed, which keeps the level. Other
    // sinks get the bare text, without level or time.
    if (o.sink.target<DefaultRoute>() != nullptr) Route(level, line);
    else o.sink(line);
}

Log::Sink Log::SetSink(Sink sink) {
    Output& o = Out();
    const std::lock_guard lock(o.mutex);
    return std::exchange(o.sink, std::move(sink));
}

void Log::SetConsoleVerbose(bool verbose) {
    Output& o = Out();
    const std::lock_guard lock(o.mutex);
    o.verbose = verbose;
}

bool Log::OpenFile(const std::string& path, std::uintmax_t maxBytes, int keepOld, std::string& error) {
    Output& o = Out();
    const std::lock_guard lock(o.mutex);
    if (o.file != nullptr) std::fclose(o.file);
    // The previous file is already closed, so after a failure here lines go to the early queue.
    o.file = OpenForAppend(path, error);
    if (o.file == nullptr) return false;
    o.path = path;
    o.maxBytes = maxBytes;
    o.keepOld = keepOld < 0 ? 0 : keepOld;
    std::error_code ec;
    const auto existing = std::filesystem::file_size(path, ec);
    // Bytes from earlier runs count towards maxBytes, since the file is opened for appending.
    o.size = ec ? 0 : existing;
    while (!o.early.empty()) {
        ToFile(o, o.early.front());
        o.early.pop_front();
    }
    return true;
}

void Log::CloseFile() {
    Output& o = Out();
    const std::lock_guard lock(o.mutex);
    if (o.file != nullptr) std::fclose(o.file);
    o.file = nullptr;
}

}  // namespace engine
