/*
 * Builds the rich text that tells a player the chances of one banner kind and where they stand on
 * it. Lines collect in a list: first the base, pity and overall chances shared by the kinds, then
 * a switch adds the featured rules of this kind, then a second switch describes the player's
 * stored counters. The list is joined with newlines at the end, so the order of the pushes is the
 * order on screen. Figures come from the pull rules' own constants and the exact rates.
 */
#include "game/wish/OddsText.h"

#include <vector>

#include "game/wish/ExactRates.h"
#include "platform/localization/Localization.h"
#include "platform/localization/NumberText.h"

namespace game {

using pulls::BannerKind;

namespace {

constexpr const char* kHeadingColour = "<color=#EDC26B>";
constexpr const char* kStateColour = "<color=#9FD3FF>";

std::string Text(const char* key, const std::vector<std::string>& args) { return platform::Loc().Format(key, args); }

std::string Heading(const char* key, const char* english) {
    return std::string(kHeadingColour) + "<b>" + platform::Loc().Get(key, english) + "</b></color>";
}

}  // namespace

std::string OddsDisclosure(const OddsFacts& f) {
    const BannerKind kind = f.kind;
    const auto& rates = pulls::exact::ConsolidatedRates(kind);
    const pulls::PullState& s = f.state;
    std::vector<std::string> lines;

    lines.push_back(Heading("Odds_Heading", "Chances"));
    lines.push_back(Text("Odds_Base", {platform::PercentText(pulls::kBase5, 3), platform::PercentText(pulls::kBase4, 3)}));
    // Both thresholds depend on the kind: 75 and 90, but 65 and 80 for weapons.
    lines.push_back(Text("Odds_Pity5", {std::to_string(pulls::SoftPity(kind)), platform::PercentText(pulls::kSoft5, 3),
                                        std::to_string(pulls::HardPity(kind))}));
    lines.push_back(Text("Odds_Pity4", {std::to_string(pulls::kSoftPity4), platform::PercentText(pulls::kSoft4, 3),
                                        std::to_string(pulls::kHardPity4)}));
    // The reciprocal turns a share into average wishes per 5-star: 0.016 would give 62.5.
    lines.push_back(Text("Odds_Overall5", {platform::PercentText(rates.five, 3), platform::DecimalText(1.0 / rates.five, 2)}));
    lines.push_back(Text("Odds_Overall4", {platform::PercentText(rates.fourSingle, 2), platform::PercentText(rates.fourTen, 2)}));

    switch (kind) {
        case BannerKind::Limited:
            // The plain 2/3 follows from 1.5 five-stars on average per featured one: half the time
            // one, half the time two.
            if (f.latestBanner >= pulls::kRescueBanner)
                lines.push_back(Text("Odds_Limited5", {platform::PercentText(pulls::kRescueChance, 2),
                                                       platform::PercentText(pulls::exact::kLimitedFeatured, 2)}));
            else
                // Without the rescue: featured 1 in 2, else the next one is (2/3 overall).
                lines.push_back(Text("Odds_Limited5Plain", {platform::PercentText(2.0 / 3.0, 2)}));
            lines.push_back(Text("Odds_Featured4", {platform::PercentText(pulls::exact::kFourOnBanner, 2)}));
            break;
        case BannerKind::Weapon:
            lines.push_back(Text("Odds_Weapon5", {platform::PercentText(pulls::exact::kWeaponFeaturedChance, 2),
                                                  platform::PercentText(pulls::exact::kWeaponFeaturedNoCourse, 2)}));
            lines.push_back(Text("Odds_Course", {std::to_string(pulls::CoursePointsNeeded(f.latestBanner)),
                                                 platform::PercentText(pulls::exact::kWeaponCourseShare, 2)}));
            lines.push_back(Text("Odds_Featured4", {platform::PercentText(pulls::exact::kFourOnBanner, 2)}));
            break;
        case BannerKind::Standard:
            lines.push_back(Text("Odds_Standard5", {}));
            break;
    }

    // An empty entry becomes a blank line once joined.
    lines.emplace_back();
    lines.push_back(Heading("Odds_YourHeading", "Your wishes on this banner"));
    // This colour tag stays open across the lines appended below, so they form one entry, closed
    // after the switch.
    std::string state = kStateColour;
    state += Text("Odds_YourPity", {std::to_string(s.pity5), std::to_string(s.pity4)});
    switch (kind) {
        case BannerKind::Limited:
            // Only a stored loss guarantees the featured character; Unset and Win both leave the
            // coin open.
            state += "\n" + Text(s.last5star == pulls::Last5::Lost ? "Odds_NextFeatured" : "Odds_Next5050", {});
            break;
        case BannerKind::Weapon: {
            const int needed = pulls::CoursePointsNeeded(f.latestBanner);
            const bool course = s.selectedWep == 1 || s.selectedWep == 2;
            if (course)
                state += "\n" + Text("Odds_CourseNow", {f.courseWeapon, std::to_string(s.fatePoints),
                                                        std::to_string(needed)});
            else
                state += "\n" + Text("Odds_NoCourse", {});
            // Full points are tested first because they promise the chosen weapon itself, while a
            // stored loss promises only one of the two featured. With 1 point needed and 1 held,
            // the course line shows even after a loss.
            if (course && s.fatePoints >= needed)
                state += "\n" + Text("Odds_NextCourse", {f.courseWeapon});
            else if (s.last5starWep == pulls::Last5::Lost)
                state += "\n" + Text("Odds_NextWepFeatured", {});
            else
                state += "\n" + Text("Odds_NextWepOpen", {platform::PercentText(pulls::exact::kWeaponFeaturedChance, 2)});
            break;
        }
        case BannerKind::Standard:
            break;
    }
    state += "</color>";
    lines.push_back(state);

    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The separator precedes every entry but the first, so the text has no trailing newline.
        if (i) out += "\n";
        out += lines[i];
    }
    return out;
}

}  // namespace game
