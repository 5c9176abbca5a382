#pragma once
// Diagnostics: plain concatenated English lines at one of three levels.
// Where they go is the output's business: by default every line goes to
// the log file (once one is open) and only warnings and errors to the
// console, unless the console is asked for everything. Tests capture the
// lines through a sink to check that a rule logged what it should.

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

class Log {
public:
    enum class Level { Info, Warning, Error };
    using Sink = std::function<void(std::string_view line)>;

    static void Write(std::string_view line) { Write(Level::Info, line); }
    static void Write(Level level, std::string_view line);

    // What the game did: the log file only, unless the console is verbose.
    template <typename... Parts>
    static void Line(const Parts&... parts) {
        Write(Level::Info, Join(parts...));
    }
    // Something did not work and the game went on without it.
    template <typename... Parts>
    static void Warn(const Parts&... parts) {
        Write(Level::Warning, Join(parts...));
    }
    // Something failed that the player will notice.
    template <typename... Parts>
    static void Error(const Parts&... parts) {
        Write(Level::Error, Join(parts...));
    }

    // Replaces where lines go, whatever their level; returns the previous
    // sink, which restores the routing it stood for when set back.
    static Sink SetSink(Sink sink);

    // Console: warnings and errors only unless `verbose` (then every line).
    static void SetConsoleVerbose(bool verbose);

    // Every line, with its time and level, goes to `path` from now on; the
    // lines written before it opened are added first. When the file would
    // pass `maxBytes` it is renamed to `<path>.1` (older ones move up to
    // `<path>.<keepOld>`, the oldest is dropped) and a new one started.
    // False with a reason when the file cannot be opened; the console then
    // stays the only output.
    static bool OpenFile(const std::string& path, std::uintmax_t maxBytes, int keepOld, std::string& error);
    // Closes the file; lines written afterwards are kept for the next one.
    static void CloseFile();

private:
    template <typename... Parts>
    static std::string Join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }
};

}  // namespace engine
