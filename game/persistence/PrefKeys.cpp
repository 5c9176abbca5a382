/*
 * Forms the stored name and default of each game preference and passes reads and writes on to a
 * PrefStore. A key is a small value holding just those two things: fixed names are constants,
 * while names that depend on a banner type, banner number or slot are built on each call. Each Get
 * hands the key's own default to the store, so callers don't supply one. Calls without a store
 * argument go to the shared Prefs(). Numbers kept as text are read back through ParseWholeNumber,
 * and Index describes the keys as plain text.
 */
#include "game/persistence/PrefKeys.h"

#include <cctype>
#include <charconv>
#include <limits>

#include "platform/storage/PrefStore.h"

namespace game::PrefKeys {

using platform::storage::PrefStore;

// The store is const here, so reading an absent key returns the default without writing it.
// Changing a default therefore changes what players without a stored value see.
std::int32_t IntKey::Get(const PrefStore& prefs) const { return prefs.GetInt(name, defaultValue); }
void IntKey::Set(PrefStore& prefs, std::int32_t value) const { prefs.SetInt(name, value); }
std::int32_t IntKey::Get() const { return Get(platform::storage::Prefs()); }
void IntKey::Set(std::int32_t value) const { Set(platform::storage::Prefs(), value); }

std::string StringKey::Get(const PrefStore& prefs) const { return prefs.GetString(name, defaultValue); }
void StringKey::Set(PrefStore& prefs, std::string_view value) const { prefs.SetString(name, value); }
std::string StringKey::Get() const { return Get(platform::storage::Prefs()); }
void StringKey::Set(std::string_view value) const { Set(platform::storage::Prefs(), value); }

const IntKey PlayerPrimos{"PlayerPrimos", kStartingPrimos};
const IntKey PlayerFates{"PlayerFates", kStartingFates};
const IntKey PlayerFatesBlue{"PlayerFatesBlue", kStartingFatesBlue};
const IntKey PlayerStarglitter{"PlayerStarglitter", kStartingStarglitter};

namespace {
// The type goes in front unchanged: "limited" and "Pity5" give "limitedPity5". Names are part of
// the save, so altering a suffix or its case orphans the stored counts.
IntKey PerBanner(std::string_view bannerType, std::string_view suffix, std::int32_t def = 0) {
    return IntKey{std::string(bannerType) + std::string(suffix), def};
}
}  // namespace

IntKey Pity5(std::string_view b) { return PerBanner(b, "Pity5"); }
IntKey Pity4(std::string_view b) { return PerBanner(b, "Pity4"); }
IntKey PullsSince4StarChar(std::string_view b) { return PerBanner(b, "pullsSince4StarChar"); }
IntKey PullsSince4StarWep(std::string_view b) { return PerBanner(b, "pullsSince4StarWep"); }
const IntKey StandardPullsSince5StarChar{"standardPullsSince5StarChar", 0};
const IntKey StandardPullsSince5StarWep{"standardPullsSince5StarWep", 0};
const StringKey Last5Star{"last5star", ""};
const StringKey Last5StarWep{"last5starWep", ""};
const StringKey Last4Star{"last4star", ""};
const IntKey PlayerTotalPull{"PlayerTotalPull", 0};
// Shares its suffix with the overall counter's full name, so an empty banner type would read and
// write PlayerTotalPull itself.
IntKey BannerTotalPull(std::string_view b) { return PerBanner(b, "PlayerTotalPull"); }
const IntKey LimitedTotal5Stars{"limitedtotal5stars", 0};
const IntKey LimitedPlayerTotalPullWon{"limitedPlayerTotalPullWon", 0};
const IntKey Won5050s{"won5050s", 0};
const IntKey Lost5050s{"lost5050s", 0};

std::string BannerNumberText(float bannerNumber) {
    char buf[64];
    // Without a format argument, to_chars writes the shortest text that reads back as the same
    // float, so 711.0f gives "711". It adds no terminating zero, hence the string is built up to
    // res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, bannerNumber);
    return std::string(buf, res.ptr);
}

IntKey SelectedWep(float n) { return IntKey{"selectedWep" + BannerNumberText(n), 0}; }
IntKey SelectedWepEpitomy(float n) { return IntKey{"selectedWepEpitomy" + BannerNumberText(n), 0}; }

const IntKey LastPatchRange{"lastPatchRange", 6};
const IntKey LastBannerSet{"lastBannerSet", 0};
const IntKey PlayerLang{"playerLang", -1};
const IntKey ChoseStarterOnMainScreen{"choseStarter", 0};
// Same stored name as the key above, so a value set through either is seen by both; only the
// answer for an absent key differs.
const IntKey ChoseStarter{"choseStarter", 1};
// The timestamp goes into the default, not the name, so every caller shares one stored entry.
StringKey StarterJoined(std::int64_t joinTimestamp) { return StringKey{"starterJoined", std::to_string(joinTimestamp)}; }
const IntKey DidGetBC{"didGetBC", 0};
const IntKey DidReview{"didReview", 0};
const IntKey AmberDidJoin{"amberDidJoin", 0};

const IntKey TodaySpamRemain{"todaySpamRemain", 1};
const StringKey NextSpamReset{"NextSpamReset", ""};

IntKey BattleSelected(int slot) { return IntKey{"battleSelected" + std::to_string(slot), -1}; }
const IntKey SlimeHighscore{"slimehighscore", 0};

const IntKey MuteMusic{"MuteMusic", 0};
const IntKey MuteSfx{"MuteSfx", 0};

std::optional<std::int64_t> ParseWholeNumber(std::string_view text) {
    // The cast matters because isspace is undefined for negative char values other than EOF.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars accepts a minus but no plus, so the plus is dropped here. A second sign is then
    // refused, or "+-5" would be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both checks are needed: "9223372036854775808" overflows and sets ec, while "12a" parses as
    // 12 but stops before the end.
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

void ResetAll(PrefStore& prefs) {
    // Must come first, or it would erase the balances written below.
    prefs.DeleteAll();
    PlayerPrimos.Set(prefs, kStartingPrimos);
    PlayerFates.Set(prefs, kStartingFates);
    PlayerFatesBlue.Set(prefs, kStartingFatesBlue);
    PlayerStarglitter.Set(prefs, kStartingStarglitter);
}

void ResetAll() { ResetAll(platform::storage::Prefs()); }

const std::vector<KeyInfo>& Index() {
    // Written by hand, not derived from the keys above, so a new key or changed default, starting
    // balances included, must be entered here too.
    static const std::vector<KeyInfo> index = {
        {"PlayerPrimos", "int", "28800"},
        {"PlayerFates", "int", "180"},
        {"PlayerFatesBlue", "int", "180"},
        {"PlayerStarglitter", "int", "0"},
        {"<bannerType>Pity5", "int", "0"},
        {"<bannerType>Pity4", "int", "0"},
        {"<bannerType>pullsSince4StarChar", "int", "0"},
        {"<bannerType>pullsSince4StarWep", "int", "0"},
        {"standardPullsSince5StarChar", "int", "0"},
        {"standardPullsSince5StarWep", "int", "0"},
        {"last5star", "string", ""},
        {"last5starWep", "string", ""},
        {"last4star", "string", ""},
        {"PlayerTotalPull", "int", "0"},
        {"<bannerType>PlayerTotalPull", "int", "0"},
        {"limitedtotal5stars", "int", "0"},
        {"limitedPlayerTotalPullWon", "int", "0"},
        {"won5050s", "int", "0"},
        {"lost5050s", "int", "0"},
        {"selectedWep<bannerNumber>", "int", "0"},
        {"selectedWepEpitomy<bannerNumber>", "int", "0"},
        {"lastPatchRange", "int", "6"},
        {"lastBannerSet", "int", "0"},
        {"playerLang", "int", "-1"},
        {"choseStarter", "int", "0 on the main screen, 1 elsewhere"},
        {"starterJoined", "string", "caller's"},
        {"didGetBC", "int", "0"},
        {"didReview", "int", "0"},
        {"amberDidJoin", "int", "0"},
        {"todaySpamRemain", "int", "1"},
        {"NextSpamReset", "string", "absent"},
        {"battleSelected<slot>", "int", "-1"},
        {"slimehighscore", "int", "0"},
        {"MuteMusic", "int", "0"},
        {"MuteSfx", "int", "0"},
    };
    return index;
}

}  // namespace game::PrefKeys
