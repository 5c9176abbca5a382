/*
 * Translates between preference keys and the fields of PullState by means of tables that pair a
 * key with a member pointer. Integer counters have one table, and the outcomes stored as words
 * have two, one for each enum. ReadPullState fills a state from all of them, the caller changes a
 * copy, and WritePullState compares the two states row by row. A new counter needs only a new row
 * to be both loaded and saved. BannerTypeName supplies the text from which the keys of a banner
 * type are built.
 */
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

// Unset has no word of its own and comes out as the second word here and in the overload below, so
// these suit outcomes that a pull has set.
std::string_view Text(Last5 v) { return v == Last5::Win ? keys::kWin : keys::kLost; }
std::string_view Text(Last4 v) { return v == Last4::OnBanner ? keys::kOnBanner : keys::kOffBanner; }

}  // namespace

std::string_view BannerTypeName(BannerKind kind) {
    switch (kind) {
        case BannerKind::Limited: return keys::kLimited;
        case BannerKind::Weapon: return keys::kWeapon;
        case BannerKind::Standard: return keys::kStandard;
    }
    // Reached only by a value outside the three enumerators.
    return {};
}

// Compares against BannerTypeName, so both directions share one set of names. The match is exact,
// and kind is left untouched when nothing matches. A new kind has to be added to this list as well
// as to the switch above.
bool BannerKindOf(std::string_view bannerType, BannerKind& kind) {
    for (BannerKind k : {BannerKind::Limited, BannerKind::Weapon, BannerKind::Standard}) {
        if (bannerType == BannerTypeName(k)) {
            kind = k;
            return true;
        }
    }
    return false;
}

namespace {

// Every counter of the pull rules, listed once: where it is stored and which
// member holds it. Reading and writing both walk these lists.
using pulls::PullState;
using KeyFor = keys::IntKey (*)(std::string_view bannerType, float latestBanner);

struct CountField {
    // All rows share one signature, so the loops can pass both arguments without knowing which of
    // them a key needs.
    KeyFor key;
    std::int32_t PullState::*member;
};

// The parameter a row uses decides how far its counter is shared. The first four are kept per
// banner type, the selected weapon and its points per latestBanner value, and the rest under one
// key for all banners.
const CountField kCounts[] = {
    {[](std::string_view b, float) { return keys::Pity5(b); }, &PullState::pity5},
    {[](std::string_view b, float) { return keys::Pity4(b); }, &PullState::pity4},
    {[](std::string_view b, float) { return keys::PullsSince4StarChar(b); }, &PullState::pullsSince4StarChar},
    {[](std::string_view b, float) { return keys::PullsSince4StarWep(b); }, &PullState::pullsSince4StarWep},
    {[](std::string_view, float) { return keys::StandardPullsSince5StarChar; }, &PullState::standardPullsSince5StarChar},
    {[](std::string_view, float) { return keys::StandardPullsSince5StarWep; }, &PullState::standardPullsSince5StarWep},
    {[](std::string_view, float n) { return keys::SelectedWep(n); }, &PullState::selectedWep},
    {[](std::string_view, float n) { return keys::SelectedWepEpitomy(n); }, &PullState::fatePoints},
    {[](std::string_view, float) { return keys::LimitedTotal5Stars; }, &PullState::limitedTotal5stars},
    {[](std::string_view, float) { return keys::LimitedPlayerTotalPullWon; }, &PullState::limitedPlayerTotalPullWon},
    {[](std::string_view, float) { return keys::Won5050s; }, &PullState::won5050s},
    {[](std::string_view, float) { return keys::Lost5050s; }, &PullState::lost5050s},
};

// The outcome keys hold words; an unknown word reads as unset.
template <class Outcome>
struct OutcomeField {
    // A pointer is enough here, since these keys depend on neither the banner type nor
    // latestBanner.
    const keys::StringKey* key;
    Outcome PullState::*member;
};

const OutcomeField<Last5> kLast5s[] = {
    {&keys::Last5Star, &PullState::last5star},
    {&keys::Last5StarWep, &PullState::last5starWep},
};
const OutcomeField<Last4> kLast4s[] = {
    {&keys::Last4Star, &PullState::last4star},
};

}  // namespace

// Loads every row whatever the kind is; the kind only decides which per-type keys are used. The
// clamp at the end covers the four per-type counters, and the other fields keep the value they
// were stored with.
pulls::PullState ReadPullState(const platform::storage::PrefStore& prefs, BannerKind kind, float latestBanner) {
    const std::string_view b = BannerTypeName(kind);
    PullState s;
    for (const auto& f : kCounts) s.*f.member = f.key(b, latestBanner).Get(prefs);
    for (const auto& f : kLast5s) s.*f.member = ParseLast5(f.key->Get(prefs));
    for (const auto& f : kLast4s) s.*f.member = ParseLast4(f.key->Get(prefs));
    // Counters edited below zero outside the game count as none.
    for (auto m : {&PullState::pity5, &PullState::pity4, &PullState::pullsSince4StarChar, &PullState::pullsSince4StarWep})
        s.*m = std::max(0, s.*m);
    return s;
}

// `before` should be the state the pulls started from. If pity5 goes from 12 to 13 its key is
// written, while equal values write nothing. Because of the clamp in ReadPullState, a stored -3
// that was read as 0 and is still 0 afterwards stays -3 in the store.
void WritePullState(platform::storage::PrefStore& prefs, BannerKind kind, float latestBanner,
                    const pulls::PullState& before, const pulls::PullState& after) {
    const std::string_view b = BannerTypeName(kind);
    for (const auto& f : kCounts)
        if (before.*f.member != after.*f.member) f.key(b, latestBanner).Set(prefs, after.*f.member);
    for (const auto& f : kLast5s)
        if (before.*f.member != after.*f.member) f.key->Set(prefs, Text(after.*f.member));
    for (const auto& f : kLast4s)
        if (before.*f.member != after.*f.member) f.key->Set(prefs, Text(after.*f.member));
}

}  // namespace game
