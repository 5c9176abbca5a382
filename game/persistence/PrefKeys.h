#pragma once
// Every preference key of the game, in one place: its name (or the rule that
// forms it), its type and the default its readers pass. Code reads and writes
// preferences only through these, never through string literals, so a
// writer and a reader can never disagree on a name or a default.
//
//   Currencies ............ PlayerPrimos, PlayerFates, PlayerFatesBlue, PlayerStarglitter
//   Pity and statistics ... Pity5(b), Pity4(b), PullsSince4StarChar(b), PullsSince4StarWep(b),
//                           StandardPullsSince5StarChar/Wep, Last5Star, Last5StarWep, Last4Star,
//                           PlayerTotalPull, BannerTotalPull(b), LimitedTotal5Stars,
//                           LimitedPlayerTotalPullWon, Won5050s, Lost5050s
//   Weapon course ......... SelectedWep(n), SelectedWepEpitomy(n)
//   Banner and setup ...... LastPatchRange, LastBannerSet, PlayerLang, ChoseStarterOnMainScreen,
//                           ChoseStarter, StarterJoined(default), DidGetBC, DidReview, AmberDidJoin
//   Mail and timers ....... TodaySpamRemain, NextSpamReset
//   Battle ................ BattleSelected(slot), SlimeHighscore
//   Sound ................. MuteMusic, MuteSfx
// (b) = banner type "limited", "weapon" or "standard"; (n) = banner number.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {
class PrefStore;
}

namespace game::PrefKeys {

struct IntKey {
    std::string name;
    std::int32_t defaultValue = 0;

    std::int32_t Get() const;
    void Set(std::int32_t value) const;
    std::int32_t Get(const platform::storage::PrefStore& prefs) const;
    void Set(platform::storage::PrefStore& prefs, std::int32_t value) const;
};

struct StringKey {
    std::string name;
    std::string defaultValue;

    std::string Get() const;
    void Set(std::string_view value) const;
    std::string Get(const platform::storage::PrefStore& prefs) const;
    void Set(platform::storage::PrefStore& prefs, std::string_view value) const;
};

// Banner types, as they appear in keys and in the pull history.
inline constexpr std::string_view kLimited = "limited";
inline constexpr std::string_view kWeapon = "weapon";
inline constexpr std::string_view kStandard = "standard";

// Values of the outcome keys.
inline constexpr std::string_view kWin = "win";
inline constexpr std::string_view kLost = "lost";
inline constexpr std::string_view kOnBanner = "onbanner";
inline constexpr std::string_view kOffBanner = "offbanner";

// ---- currencies: what a fresh install, and a game reset, start with
inline constexpr std::int32_t kStartingPrimos = 28800;
inline constexpr std::int32_t kStartingFates = 180;
inline constexpr std::int32_t kStartingFatesBlue = 180;
inline constexpr std::int32_t kStartingStarglitter = 0;
extern const IntKey PlayerPrimos;
extern const IntKey PlayerFates;        // pink
extern const IntKey PlayerFatesBlue;    // blue
extern const IntKey PlayerStarglitter;

// ---- pity, guarantees, statistics
IntKey Pity5(std::string_view bannerType);
IntKey Pity4(std::string_view bannerType);
IntKey PullsSince4StarChar(std::string_view bannerType);
IntKey PullsSince4StarWep(std::string_view bannerType);
extern const IntKey StandardPullsSince5StarChar;
extern const IntKey StandardPullsSince5StarWep;
extern const StringKey Last5Star;     // "win" / "lost", limited banner
extern const StringKey Last5StarWep;  // "win" / "lost", weapon banner
extern const StringKey Last4Star;     // "onbanner" / "offbanner", any banner
extern const IntKey PlayerTotalPull;  // all banners together
IntKey BannerTotalPull(std::string_view bannerType);  // banner type + "PlayerTotalPull"
extern const IntKey LimitedTotal5Stars;               // "limitedtotal5stars"
extern const IntKey LimitedPlayerTotalPullWon;
extern const IntKey Won5050s;
extern const IntKey Lost5050s;

// ---- weapon course, one pair per banner number (LatestBanner)
IntKey SelectedWep(float bannerNumber);
IntKey SelectedWepEpitomy(float bannerNumber);
// A banner number in its shortest decimal text: 711, never 711.0.
std::string BannerNumberText(float bannerNumber);

// ---- banner selection and player setup
extern const IntKey LastPatchRange;  // 6
extern const IntKey LastBannerSet;   // 0
extern const IntKey PlayerLang;      // -1 = none chosen
// "choseStarter": the main screen reads an absent key as 0 (offer the
// picker); every other screen reads it as 1 (the first main character).
extern const IntKey ChoseStarterOnMainScreen;
extern const IntKey ChoseStarter;
// "starterJoined": milliseconds since 1970 as text. Its default is the main
// character's own join time, which only the caller knows.
StringKey StarterJoined(std::int64_t mainCharacterJoinTimestamp);
extern const IntKey DidGetBC;
extern const IntKey DidReview;
extern const IntKey AmberDidJoin;

// ---- mail reward and timers
extern const IntKey TodaySpamRemain;   // 1
extern const StringKey NextSpamReset;  // absent; seconds since 1970 as text

// ---- battle
IntKey BattleSelected(int slot);  // -1 = empty slot
extern const IntKey SlimeHighscore;

// ---- sound switches (1 = off)
extern const IntKey MuteMusic;  // 0
extern const IntKey MuteSfx;    // 0

// A stored time (or any number kept as text): the value when the whole text
// is a decimal 64-bit integer (surrounding blanks and a sign allowed),
// nullopt otherwise. Readers treat nullopt as an absent key.
std::optional<std::int64_t> ParseWholeNumber(std::string_view text);

// A game reset: every key is deleted, then the starting balances are written.
void ResetAll(platform::storage::PrefStore& prefs);
void ResetAll();

// The index itself, for tools and tests: one entry per key or key rule.
struct KeyInfo {
    std::string rule;          // the name, or e.g. "<bannerType>Pity5"
    std::string type;          // "int" or "string"
    std::string defaultValue;  // as text; "absent" or "caller's" where no fixed default exists
};
const std::vector<KeyInfo>& Index();

}  // namespace game::PrefKeys
