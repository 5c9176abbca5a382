#pragma once
// The save file commands of the command line, run instead of the game:
//
//   --export FILE              the whole save as one file
//   --import FILE [--yes]      replace the save with a file's, after a
//                              summary of both and a question (none with --yes)
//   --export-history FILE.csv  every stored pull, one row each
//
// They open the save files as the game does (and are refused while a copy of
// the game has the folder open). Returns the exit status: 0 done, 1 refused
// or failed, with one plain line on `err`. Their log lines go where the
// game's go (the log file; warnings also to the console).

#include <iosfwd>
#include <string>

namespace app {

struct CommandLine;
struct GameServicesOptions;

int RunSaveCommand(const CommandLine& cl, const GameServicesOptions& options, std::istream& in, std::ostream& out,
                   std::ostream& err);

}  // namespace app
