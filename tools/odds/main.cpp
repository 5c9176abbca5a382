// glimmerfold-odds: what a wish plan is likely to bring, played out on the
// game's own pull rules and catalogue pools. See OddsUsage() for the commands.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <unistd.h>

#include "game/catalogue/CatalogueLoader.h"
#include "tools/odds/OddsCommand.h"
#include "tools/odds/OddsSaveReader.h"
#include "tools/odds/Plot.h"

namespace fs = std::filesystem;

namespace {

bool HasCatalogue(const fs::path& dir) {
    std::error_code ec;
    return fs::is_regular_file(dir / "CharData.json", ec);
}

// GLIMMER_ASSET_DIR, then the asset folder beside the program (installed or
// in a build tree), then the source tree it was built from.
std::string FindCatalogue(const char* argv0) {
    if (const char* env = std::getenv("GLIMMER_ASSET_DIR"); env && *env) return game::CatalogueFolderUnder(env);
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
        const fs::path candidate = dir / "assets" / "catalogue";
        if (HasCatalogue(candidate)) return candidate.string();
    }
    return GLIMMER_SOURCE_CATALOGUE;
}

}  // namespace

int main(int argc, char** argv) {
    game::odds::OddsEnv env;
    env.catalogueFolder = FindCatalogue(argv[0]);
    env.plot = odds_tool::WritePlot;
    env.readSave = [](const std::string& dir, game::pulls::BannerKind kind, float latest, game::pulls::PullState& state,
                      std::string& error) { return game::odds::ReadPullStateFromSave(dir, kind, latest, state, error); };
    env.defaultThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    env.progressBar = isatty(STDERR_FILENO) != 0;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return game::odds::RunOdds(args, std::cout, std::cerr, env);
}
