#include "game/wish/PullStateStore.h"

#include <algorithm>

#include "game/persistence/PrefKeys.h"
#include "platform/storage/PrefStore.h"

namespace game {

using pulls::BannerKind;
using pulls::Last4;
using pulls::Last5;
namespace keys = PrefKeys;

namespace {

Last5 ParseLast5(const std::string& s) {
    if (s == keys::kWin) return Last5::Win;
    if (s == keys::kLost) return Last5::Lost;
    return Last5::Unset;
}

Last4 ParseLast4(const std::string& s) {
    if (s == keys::kOnBanner) return Last4::OnBanner;
    if (s == keys::kOffBanner) return Last4::OffBanner;
    return Last4::Unset;
}

std::string_view Text(Last5 v) { return v == Last5::Win ? keys::kWin : keys::kLost; }
std::string_view Text(Last4 v) { return v == Last4::OnBanner ? keys::kOnBanner : keys::kOffBanner; }

}  // namespace

std::string_view BannerTypeName(BannerKind kind) {
    switch (kind) {
        case BannerKind::Limited: return keys::kLimited;
        case BannerKind::Weapon: return keys::kWeapon;
        case BannerKind::Standard: return keys::kStandard;
    }
    return {};
}

bool BannerKindOf(std::string_view bannerType, BannerKind& kind) {
    for (BannerKind k : {BannerKind::Limited, BannerKind::Weapon, BannerKind::Standard}) {
        if (bannerType == BannerTypeName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

pulls::PullState ReadPullState(const platform::storage::PrefStore& prefs, BannerKind kind, float latestBanner) {
    const std::string_view b = BannerTypeName(kind);
    pulls::PullState s;
    // Counters edited below zero outside the game count as none.
    auto count = [&](const keys::IntKey& key) { return std::max(0, key.Get(prefs)); };
    s.pity5 = count(keys::Pity5(b));
    s.pity4 = count(keys::Pity4(b));
    s.pullsSince4StarChar = count(keys::PullsSince4StarChar(b));
    s.pullsSince4StarWep = count(keys::PullsSince4StarWep(b));
    s.last5star = ParseLast5(keys::Last5Star.Get(prefs));
    s.last5starWep = ParseLast5(keys::Last5StarWep.Get(prefs));
    s.last4star = ParseLast4(keys::Last4Star.Get(prefs));
    s.standardPullsSince5StarChar = keys::StandardPullsSince5StarChar.Get(prefs);
    s.standardPullsSince5StarWep = keys::StandardPullsSince5StarWep.Get(prefs);
    s.selectedWep = keys::SelectedWep(latestBanner).Get(prefs);
    s.fatePoints = keys::SelectedWepEpitomy(latestBanner).Get(prefs);
    s.limitedTotal5stars = keys::LimitedTotal5Stars.Get(prefs);
    s.limitedPlayerTotalPullWon = keys::LimitedPlayerTotalPullWon.Get(prefs);
    s.won5050s = keys::Won5050s.Get(prefs);
    s.lost5050s = keys::Lost5050s.Get(prefs);
    return s;
}

void WritePullState(platform::storage::PrefStore& prefs, BannerKind kind, float latestBanner,
                    const pulls::PullState& before, const pulls::PullState& after) {
    const std::string_view b = BannerTypeName(kind);
    auto put = [&](const keys::IntKey& key, std::int32_t was, std::int32_t now) {
        if (was != now) key.Set(prefs, now);
    };
    put(keys::Pity5(b), before.pity5, after.pity5);
    put(keys::Pity4(b), before.pity4, after.pity4);
    put(keys::PullsSince4StarChar(b), before.pullsSince4StarChar, after.pullsSince4StarChar);
    put(keys::PullsSince4StarWep(b), before.pullsSince4StarWep, after.pullsSince4StarWep);
    if (before.last5star != after.last5star) keys::Last5Star.Set(prefs, Text(after.last5star));
    if (before.last5starWep != after.last5starWep) keys::Last5StarWep.Set(prefs, Text(after.last5starWep));
    if (before.last4star != after.last4star) keys::Last4Star.Set(prefs, Text(after.last4star));
    put(keys::StandardPullsSince5StarChar, before.standardPullsSince5StarChar, after.standardPullsSince5StarChar);
    put(keys::StandardPullsSince5StarWep, before.standardPullsSince5StarWep, after.standardPullsSince5StarWep);
    put(keys::SelectedWep(latestBanner), before.selectedWep, after.selectedWep);
    put(keys::SelectedWepEpitomy(latestBanner), before.fatePoints, after.fatePoints);
    put(keys::LimitedTotal5Stars, before.limitedTotal5stars, after.limitedTotal5stars);
    put(keys::LimitedPlayerTotalPullWon, before.limitedPlayerTotalPullWon, after.limitedPlayerTotalPullWon);
    put(keys::Won5050s, before.won5050s, after.won5050s);
    put(keys::Lost5050s, before.lost5050s, after.lost5050s);
}

}  // namespace game
