#pragma once
// The game's command line:
//
//   glimmerfold [--data-dir DIR] [--seed S] [--showcase-url URL]   the window
//   glimmerfold --headless [--frames N] [--screenshot FILE]   off-screen
//   glimmerfold --headless --script FILE                      scripted run
//   glimmerfold --export FILE | --import FILE [--yes] | --export-history FILE.csv
//                                                             the save as a file, no window
//
// --frames, --screenshot and --script also work with the window (a capture
// of the real window path); the run then ends by itself too.
//
// Every flag has a row in Flags(): the parser refuses what has none, and
// --help prints the rows, so a new flag is one row and one branch.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/Settings.h"

namespace app {

struct CommandLine {
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    std::string script;
    bool help = false;
    bool version = false;
    bool verbose = false;

    // Save files: one of these runs instead of the game.
    std::string exportFile;         // --export FILE
    std::string importFile;         // --import FILE
    std::string exportHistoryFile;  // --export-history FILE.csv
    bool yes = false;               // --yes: import without asking
    bool SaveCommand() const { return !exportFile.empty() || !importFile.empty() || !exportHistoryFile.empty(); }
};

struct FlagHelp {
    const char* name;   // "--data-dir"
    const char* value;  // "DIR", or "" for a switch
    const char* help;   // one line
};
std::span<const FlagHelp> Flags();

// Applies --data-dir, --seed and --showcase-url to `settings`. False with a one-line reason
// on anything it does not understand.
bool ParseCommandLine(int argc, const char* const* argv, CommandLine& out, Settings& settings, std::string& error);
bool ParseSeed(const std::string& text, std::uint64_t& out);

const char* Usage();
// What --help prints: every flag and script command with one line each,
// and where this run's data folder and log file are.
std::string HelpText(const std::string& dataDir, const std::string& logFile);
// What --version prints.
std::string VersionText();

}  // namespace app
