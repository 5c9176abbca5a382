#pragma once
// The player's purse: the four balances, kept in the preference store, and
// the rules for spending and buying fates. No widget in here: the main
// screen shows what the wallet holds, tells it which fates and which
// currency, and picks the panel to open from the outcome.
//
// Every deduction is checked against its balance first, and every sum is
// worked out in 64 bits, so no balance goes negative or wraps around.

#include <cstdint>
#include <string_view>

#include "game/persistence/PrefKeys.h"

namespace platform::storage {
class PrefStore;
}

namespace game {

// Blue fates pay for the standard banner, pink ones for every other banner.
enum class FateColour { Pink, Blue };
// What fates are bought with.
enum class Currency { Primos, Starglitter };

class Wallet {
public:
    static constexpr std::int32_t kPrimosPerFate = 160;
    static constexpr std::int32_t kGlitterPerFate = 5;
    // The free-primogem claim.
    static constexpr std::int32_t kFreePrimos = 14400;
    // The purchase slider never offers more than this many fates at once.
    static constexpr std::int32_t kMostFatesPerPurchase = 999;

    enum class Outcome {
        Done,
        FatesShort,  // a wish without enough fates; `missing` says how many
        CannotPay,   // the price is more than the currency's balance (or the fates would not fit)
    };
    struct Result {
        Outcome outcome = Outcome::Done;
        std::int32_t missing = 0;  // FatesShort only
        bool ok() const { return outcome == Outcome::Done; }
    };

    // The game's shared preference store, looked up at each use (so a wallet
    // may be made before the save files are open, but not used).
    Wallet() = default;
    explicit Wallet(platform::storage::PrefStore& prefs) : prefs_(&prefs) {}

    static FateColour ColourFor(std::string_view bannerType);
    static std::int32_t Price(Currency pay);
    // What `fates` cost in `pay`.
    static std::int64_t Cost(std::int64_t fates, Currency pay);

    std::int32_t Fates(FateColour colour) const;
    std::int32_t Balance(Currency currency) const;

    // A wish of `fates` pulls takes them; when they are short nothing
    // changes and the result says how many are missing.
    Result Spend(FateColour colour, std::int64_t fates);
    // Buys `fates` with `pay`; when the balance cannot pay, nothing changes.
    Result Buy(FateColour colour, std::int32_t fates, Currency pay);
    // Pays `amount` of `pay` for something other than fates (a breeding);
    // when the balance cannot pay, nothing changes.
    Result Pay(Currency pay, std::int64_t amount);
    // The exchange offered to a short wish: primogems into the missing fates.
    Result Convert(FateColour colour, std::int32_t fates) { return Buy(colour, fates, Currency::Primos); }

    // How many fates the purchase slider offers for `pay`: what the balance
    // buys, at most kMostFatesPerPurchase, and never fewer than one.
    std::int32_t MostToBuy(Currency pay) const;

    // What play earns (a battle's drops): `amount` is added, a balance at
    // the top stays there. Nothing can be taken away this way: a negative
    // amount changes nothing and cannot be paid.
    Result Earn(Currency currency, std::int64_t amount);

    // Gifts: the free-primogem claim and fate bonuses.
    void ClaimFreePrimos();
    void AddFates(FateColour colour, std::int32_t fates);
    // The starting balances, after a game reset has deleted every key.
    void Restart();

private:
    platform::storage::PrefStore& Store() const;
    static const PrefKeys::IntKey& FateKey(FateColour colour);
    static const PrefKeys::IntKey& CurrencyKey(Currency currency);

    platform::storage::PrefStore* prefs_ = nullptr;
};

}  // namespace game
