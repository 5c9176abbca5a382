/*
 * Reads and changes the player's fates and currencies, which live in a preference store and not in
 * the object. Spend uses up fates, Buy turns currency into fates, and Pay takes currency alone;
 * these check everything before their first write, so a refusal changes nothing. Earn and AddFates
 * do not refuse a total that is too large but cut it at the 32-bit limit. Sums are worked out in
 * 64 bits.
 */
#include "game/wallet/Wallet.h"

#include <algorithm>
#include <limits>

#include "platform/storage/PrefStore.h"

namespace game {

namespace {
constexpr std::int64_t kMostBalance = std::numeric_limits<std::int32_t>::max();

// Clamps instead of wrapping: 2147483648 becomes 2147483647.
std::int32_t Narrow(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(), kMostBalance));
}
}  // namespace

platform::storage::PrefStore& Wallet::Store() const { return prefs_ ? *prefs_ : platform::storage::Prefs(); }

const PrefKeys::IntKey& Wallet::FateKey(FateColour colour) {
    return colour == FateColour::Blue ? PrefKeys::PlayerFatesBlue : PrefKeys::PlayerFates;
}

const PrefKeys::IntKey& Wallet::CurrencyKey(Currency currency) {
    return currency == Currency::Starglitter ? PrefKeys::PlayerStarglitter : PrefKeys::PlayerPrimos;
}

// Any type other than kStandard, an unknown one included, counts as pink.
FateColour Wallet::ColourFor(std::string_view bannerType) {
    return bannerType == PrefKeys::kStandard ? FateColour::Blue : FateColour::Pink;
}

std::int32_t Wallet::Price(Currency pay) { return pay == Currency::Starglitter ? kGlitterPerFate : kPrimosPerFate; }

std::int64_t Wallet::Cost(std::int64_t fates, Currency pay) { return fates * Price(pay); }

std::int32_t Wallet::Fates(FateColour colour) const { return FateKey(colour).Get(Store()); }

std::int32_t Wallet::Balance(Currency currency) const { return CurrencyKey(currency).Get(Store()); }

Wallet::Result Wallet::Spend(FateColour colour, std::int64_t fates) {
    if (fates < 0) return {Outcome::CannotPay, 0};
    auto& prefs = Store();
    const std::int64_t left = static_cast<std::int64_t>(FateKey(colour).Get(prefs)) - fates;
    // The result carries the shortfall: 3 held and 10 asked leaves -7, so the answer is FatesShort
    // with 7.
    if (left < 0) return {Outcome::FatesShort, Narrow(-left)};
    FateKey(colour).Set(prefs, static_cast<std::int32_t>(left));
    return {};
}

Wallet::Result Wallet::Buy(FateColour colour, std::int32_t fates, Currency pay) {
    if (fates < 0) return {Outcome::CannotPay, 0};
    if (fates == 0) return {};
    auto& prefs = Store();
    const std::int64_t cost = Cost(fates, pay);
    const std::int32_t balance = CurrencyKey(pay).Get(prefs);
    const std::int64_t after = static_cast<std::int64_t>(FateKey(colour).Get(prefs)) + fates;
    // Both limits are tested before either write, so a purchase that the fate total has no room
    // for takes no currency.
    if (balance < cost || after > kMostBalance) return {Outcome::CannotPay, 0};
    CurrencyKey(pay).Set(prefs, static_cast<std::int32_t>(balance - cost));
    FateKey(colour).Set(prefs, static_cast<std::int32_t>(after));
    return {};
}

Wallet::Result Wallet::Pay(Currency pay, std::int64_t amount) {
    if (amount < 0) return {Outcome::CannotPay, 0};
    auto& prefs = Store();
    const std::int32_t balance = CurrencyKey(pay).Get(prefs);
    if (balance < amount) return {Outcome::CannotPay, 0};
    // The cast fits, since `amount` lies between 0 and `balance` here.
    CurrencyKey(pay).Set(prefs, static_cast<std::int32_t>(balance - amount));
    return {};
}

// A balance below one price divides to 0 but still gives 1, a purchase that Buy then answers with
// CannotPay.
std::int32_t Wallet::MostToBuy(Currency pay) const {
    const std::int32_t most = Balance(pay) / Price(pay);
    return std::clamp(most, 1, kMostFatesPerPurchase);
}

Wallet::Result Wallet::Earn(Currency currency, std::int64_t amount) {
    if (amount < 0) return {Outcome::CannotPay, 0};
    auto& prefs = Store();
    const auto& key = CurrencyKey(currency);
    // Worked out in 64 bits with the amount cut at the top first, so no sum wraps.
    key.Set(prefs, Narrow(static_cast<std::int64_t>(key.Get(prefs)) + std::min(amount, kMostBalance)));
    return {};
}

void Wallet::ClaimFreePrimos() { Earn(Currency::Primos, kFreePrimos); }

// Touches no currency, and a negative count subtracts.
void Wallet::AddFates(FateColour colour, std::int32_t fates) {
    auto& prefs = Store();
    FateKey(colour).Set(prefs, Narrow(static_cast<std::int64_t>(FateKey(colour).Get(prefs)) + fates));
}

void Wallet::Restart() {
    auto& prefs = Store();
    PrefKeys::PlayerPrimos.Set(prefs, PrefKeys::kStartingPrimos);
    PrefKeys::PlayerFatesBlue.Set(prefs, PrefKeys::kStartingFatesBlue);
    PrefKeys::PlayerFates.Set(prefs, PrefKeys::kStartingFates);
    PrefKeys::PlayerStarglitter.Set(prefs, PrefKeys::kStartingStarglitter);
}

}  // namespace game
