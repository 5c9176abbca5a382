#pragma once
// The cumulative-chance chart of glimmerfold-odds, drawn with cairo.

#include <string>

#include "tools/odds/OddsCommand.h"

namespace odds_tool {

bool WritePlot(const std::string& path, const game::odds::PlotData& data, std::string& error);

}  // namespace odds_tool
