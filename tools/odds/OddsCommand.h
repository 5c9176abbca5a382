#pragma once
// The command line of glimmerfold-odds, runnable in-process so tests drive
// exactly what a player types. The tool's main() supplies what needs the
// machine: the catalogue folder, the PNG plotter and the save reader.
//
//   simulate  --banner limited|weapon|standard [--banner-id N] [--course 0|1|2]
//             --wishes N --size 1|10 --seed S [--threads T] [--json] [--from-save [--data-dir D]]
//   chance    --banner ... --target featured|course|any5 --copies K --budget F
//             [--pity P] [--guaranteed] [--fate-points N] [--course 0|1|2]
//             [--trials T] [--seed S] [--threads T] [--json] [--from-save] [--plot out.png]
//   quantiles the same as chance, without --budget

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "game/wish/OddsSim.h"

namespace game::odds {

struct PlotData {
    std::string title;
    std::string xLabel;
    std::string yLabel;
    std::vector<double> cumulative;  // y in [0, 1] for x = 0, 1, ...
    std::vector<std::pair<double, std::string>> markers;  // vertical lines at x with a label
};

struct OddsEnv {
    std::string catalogueFolder;
    // Writes the PNG; false with `error` set on failure.
    std::function<bool(const std::string& path, const PlotData& data, std::string& error)> plot;
    // Fills the counters of `kind` from the player's save in `dataDir` (empty:
    // the game's own data folder); false with `error`.
    std::function<bool(const std::string& dataDir, pulls::BannerKind kind, float latestBanner, pulls::PullState& state,
                       std::string& error)>
        readSave;
    int defaultThreads = 1;
    bool progressBar = true;
};

// Returns the process exit code: 0 done, 2 bad arguments or data.
int RunOdds(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const OddsEnv& env);

std::string OddsUsage();

}  // namespace game::odds
