/*
 * Opens with the stated problem or, without one, with "none is set", then lists three ways to give
 * an address, falling back to a general file description when `settingsFile` is empty.
 */
#include "game/showcase/ShowcaseSettings.h"

namespace game {

std::string ShowcaseNotSetMessage(const ShowcaseSettings& settings, const std::string& settingsFile) {
    std::string out;
    if (!settings.problem.empty()) out = "The showcase address cannot be used: " + settings.problem + ". ";
    else out = "No showcase service is set. ";
    out += "Start the game with --showcase-url https://..., set GLIMMER_SHOWCASE_URL, or put "
           "{\"baseUrl\": \"https://...\"} in " +
           (settingsFile.empty() ? std::string("showcase.json in the game's data folder") : settingsFile) + ".";
    return out;
}

}  // namespace game
