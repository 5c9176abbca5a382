#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

namespace app {

const char* Usage() {
    return "usage: glimmerfold [--data-dir DIR] [--seed S] [--showcase-url URL] [--headless [--frames N] [--screenshot FILE] [--script FILE]]\n"
           "       glimmerfold [--data-dir DIR] --export FILE | --import FILE [--yes] | --export-history FILE.csv";
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, Settings& settings, std::string& error) {
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string value;
        bool inlineValue = false;
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = std::string(arg.substr(eq + 1));
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        auto take = [&](const char* what) {
            if (inlineValue) return true;
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs " + what;
                return false;
            }
            value = argv[++i];
            return true;
        };
        // A switch takes no value: "--headless=no" must not mean yes.
        auto noValue = [&] {
            if (!inlineValue) return true;
            error = std::string(arg) + " takes no value, not \"" + value + "\"";
            return false;
        };
        // An empty file name ("--script=") names nothing.
        auto nonEmpty = [&](const char* what) {
            if (!value.empty()) return true;
            error = std::string(arg) + " needs " + what;
            return false;
        };
        if (arg == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (arg == "--frames") {
            if (!take("a frame count")) return false;
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            if (ec != std::errc() || end != value.data() + value.size() || n < 0) {
                error = "--frames needs a whole number of frames, not \"" + value + "\"";
                return false;
            }
            out.frames = n;
        } else if (arg == "--screenshot") {
            if (!take("a file name") || !nonEmpty("a file name")) return false;
            out.screenshot = value;
        } else if (arg == "--script") {
            if (!take("a script file") || !nonEmpty("a script file")) return false;
            out.script = value;
        } else if (arg == "--data-dir") {
            if (!take("a folder") || !nonEmpty("a folder")) return false;
            settings.dataDir = value;
        } else if (arg == "--showcase-url") {
            if (!take("an address")) return false;
            if (value.empty()) {
                error = "--showcase-url needs an address";
                return false;
            }
            settings.showcaseUrlFlag = value;
        } else if (arg == "--export" || arg == "--import" || arg == "--export-history") {
            if (!take("a file name") || !nonEmpty("a file name")) return false;
            std::string& slot = arg == "--export" ? out.exportFile : arg == "--import" ? out.importFile : out.exportHistoryFile;
            slot = value;
        } else if (arg == "--yes") {
            if (!noValue()) return false;
            out.yes = true;
        } else if (arg == "--seed") {
            if (!take("a number")) return false;
            std::uint64_t s = 0;
            if (!ParseSeed(value, s)) {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + value + "\"";
                return false;
            }
            settings.seed = s;
        } else {
            error = "unknown argument \"" + std::string(arg) + "\"";
            return false;
        }
    }
    const int saveCommands = !out.exportFile.empty() + !out.importFile.empty() + !out.exportHistoryFile.empty();
    if (saveCommands > 1) {
        error = "--export, --import and --export-history go one at a time";
        return false;
    }
    if (out.yes && out.importFile.empty()) {
        error = "--yes goes with --import";
        return false;
    }
    if (saveCommands == 1 && (out.headless || out.frames > 0 || !out.screenshot.empty() || !out.script.empty())) {
        error = "a save file command runs without the game: leave out --headless, --frames, --screenshot and --script";
        return false;
    }
    return true;
}

}  // namespace app
