/*
 * Turns argv into a CommandLine plus overrides in Settings, and writes the usage, version and help
 * texts. One table, kFlags, serves both sides: FindFlag refuses any argument without a row, and
 * HelpText prints the rows. Parsing runs left to right, one argument at a time, and rules about
 * flags used together wait until the loop ends, so the order of flags does not matter. On failure
 * the two outputs may already hold the flags read so far, so a caller should use them only after a
 * true result.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <string_view>

#include "engine/host/ScriptRunner.h"

namespace app {

namespace {

// Rows print in this order. An empty second field marks a switch in the help only; whether the
// parser reads a value is decided by the flag's branch in ParseCommandLine, so the two must be
// changed together.
constexpr FlagHelp kFlags[] = {
    {"--data-dir", "DIR", "keep the saves, settings and log file in DIR instead of the per-user data folder"},
    {"--seed", "S", "start the random numbers from S (0 to 18446744073709551615), for a run that repeats"},
    {"--showcase-url", "URL", "the showcase service to look players up at (https://, or http:// on this computer)"},
    {"--headless", "", "run off-screen, without a window; ends by itself"},
    {"--frames", "N", "run N frames, then end"},
    {"--screenshot", "FILE", "at the end, write the canvas to the PNG FILE (after the pictures on screen load)"},
    {"--script", "FILE", "run the script FILE, one command a line (below); exit 1 at the first that fails"},
    // Save files: each runs instead of the game, then ends.
    {"--export", "FILE", "write the whole save to FILE (readable JSON with a checksum), then end"},
    {"--import", "FILE", "replace the whole save with FILE's, after showing both and asking (the current one is backed up)"},
    {"--yes", "", "with --import: replace without asking"},
    {"--export-history", "FILE", "write every stored pull to FILE as a spreadsheet (CSV), then end"},
    {"--verbose", "", "show every log line on the console too, not only warnings and errors"},
    {"--version", "", "print the version and end"},
    {"--help", "", "print this help and end (also -h)"},
};

// Matches whole names only, so a shortened "--head" finds nothing. "-h" has no row and is looked
// up as "--help". The pointer returned is into the static table, so it stays valid for the whole
// run; null means an unknown flag.
const FlagHelp* FindFlag(std::string_view name) {
    if (name == "-h") name = "--help";
    for (const FlagHelp& f : kFlags)
        if (name == f.name) return &f;
    return nullptr;
}

}  // namespace

std::span<const FlagHelp> Flags() { return kFlags; }

const char* Usage() {
    return "usage: glimmerfold [--data-dir DIR] [--seed S] [--showcase-url URL] [--headless [--frames N] [--screenshot FILE] [--script FILE]]\n"
           "       glimmerfold [--data-dir DIR] --export FILE | --import FILE [--yes] | --export-history FILE.csv";
}

std::string VersionText() {
#ifdef GLIMMER_VERSION
    // GLIMMER_VERSION has to expand to something that can be appended to a std::string, such as a
    // quoted literal.
    return std::string("glimmerfold ") + GLIMMER_VERSION;
#else
    return "glimmerfold (version unknown)";
#endif
}

std::string HelpText(const std::string& dataDir, const std::string& logFile) {
    // Pads the left column so the help texts line up. "  --seed S" has 10 characters and gets 16
    // spaces to reach 26; text of 26 or more gets two spaces instead, so it never runs into its
    // help.
    auto column = [](std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        else text += "  ";
        return text;
    };
    std::string out = VersionText() + ", a wish simulator\n" + Usage() + "\n\nOptions:\n";
    for (const FlagHelp& f : kFlags) {
        std::string left = std::string("  ") + f.name;
        if (*f.value) left += std::string(" ") + f.value;
        out += column(left, 26) + f.help + "\n";
    }
    out += "\nScript commands (--script FILE; blank lines and lines starting with # are skipped;\n"
           "PATH is an object's name or slash path, in double quotes when it holds spaces):\n";
    // The commands come from ScriptRunner's own list, so one added there shows up here without a
    // change.
    for (const engine::ScriptCommand& c : engine::ScriptRunner::Commands()) {
        std::string left = std::string("  ") + c.name;
        if (*c.arguments) left += std::string(" ") + c.arguments;
        out += column(left, 26) + c.help + "\n";
    }
    // The size and the number of old files are plain text here; the values in force are
    // kLogFileMaxBytes and kOldLogFilesKept in GameMain.cpp, so change both places together.
    out += "\nData folder: " + (dataDir.empty() ? std::string("(none: this system gives no per-user folder)") : dataDir) +
           "\nLog file:    " + (logFile.empty() ? std::string("(none)") : logFile) +
           "\n             every log line, newest last; at 1 MiB it becomes .1 and the three newest old files are kept\n";
    return out;
}

bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, Settings& settings, std::string& error) {
    // Only out starts afresh. The settings keep what the caller loaded before, in RunGame the
    // environment's values, and a flag replaces just its own field.
    out = CommandLine{};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first equals sign, so "--script=a=b" gives the flag "--script" and the
        // value "a=b". Arguments without two leading dashes are never split, which leaves "-h=x"
        // whole and therefore unknown.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            value = std::string(arg.substr(eq + 1));
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        // Fetches the value from after the equals sign or from the next argument. In the second
        // case i moves on, so that the loop does not read the value as a flag. The lambdas capture
        // arg after the split, so their errors name the bare flag.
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
        // Runs before any branch, so a flag handled below but missing from the table is still
        // refused. The last else catches the opposite slip, a row without a branch.
        if (FindFlag(arg) == nullptr) {
            error = "unknown argument \"" + std::string(arg) + "\"";
            return false;
        }
        if (arg == "--headless") {
            if (!noValue()) return false;
            out.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            if (!noValue()) return false;
            out.help = true;
        } else if (arg == "--version") {
            if (!noValue()) return false;
            out.version = true;
        } else if (arg == "--verbose") {
            if (!noValue()) return false;
            out.verbose = true;
        } else if (arg == "--frames") {
            if (!take("a frame count")) return false;
            int n = 0;
            const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole text must be the number: "5x" stops early, "" and "+5" do not parse, and a
            // value too big for int reports a range error. Zero is accepted and equals the
            // default, no set number of frames.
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
            // Picks the field for the flag just read. Repeating one flag keeps its last file name
            // and still counts as one command below.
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
            // Stored only after a successful parse. Zero is a seed like the others, because
            // RunGame tests whether a seed is present, not its value.
            settings.seed = s;
        } else {
            error = "unknown argument \"" + std::string(arg) + "\"";
            return false;
        }
    }
    // Each test adds 0 or 1. An empty string can stand for "not given" because nonEmpty has
    // refused empty file names.
    const int saveCommands = !out.exportFile.empty() + !out.importFile.empty() + !out.exportHistoryFile.empty();
    if (saveCommands > 1) {
        error = "--export, --import and --export-history go one at a time";
        return false;
    }
    // Checked after the loop so that "--yes --import FILE" works as well as the other order.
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
