// The wallet's rules on the real preference store: what each operation
// answers and which balances it leaves, read back through the keys.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "game/persistence/PrefKeys.h"
#include "game/wallet/Wallet.h"
#include "platform/storage/PrefStore.h"
#include "tests/game/persistence/PersistenceFixture.h"

namespace game {
namespace {

namespace keys = PrefKeys;
using Outcome = Wallet::Outcome;

// The highest balance a 32-bit key can hold, 2147483647. The cases near the top are written
// relative to it.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The tables fill this by position, so the order primogems, starglitter, pink, blue must stay the
// same here, in Put and in Stored. The defaulted comparison covers the four fields together.
struct Balances {
    std::int32_t primos, glitter, pink, blue;
    bool operator==(const Balances&) const = default;
};

// GoogleTest prints a failed comparison through this operator. It must stay in the namespace of
// Balances to be found by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const Balances& b) {
    return out << "primos " << b.primos << ", starglitter " << b.glitter << ", pink " << b.pink << ", blue " << b.blue;
}

// Adds to the persistence fixture a way to set and read the four balances without going through
// the wallet under test.
class WalletTest : public glimmer_test::PersistenceTest {
protected:
    platform::storage::PrefStore& prefs() { return Store().Prefs(); }

    // Writes straight through the keys, so a starting state does not depend on wallet code.
    // PlayerFates holds the pink fates and PlayerFatesBlue the blue ones.
    void Put(const Balances& b) {
        keys::PlayerPrimos.Set(prefs(), b.primos);
        keys::PlayerStarglitter.Set(prefs(), b.glitter);
        keys::PlayerFates.Set(prefs(), b.pink);
        keys::PlayerFatesBlue.Set(prefs(), b.blue);
    }
    // Reads the keys rather than asking a Wallet, so a change the wallet made but did not store
    // would be caught.
    Balances Stored() {
        return {keys::PlayerPrimos.Get(prefs()), keys::PlayerStarglitter.Get(prefs()), keys::PlayerFates.Get(prefs()),
                keys::PlayerFatesBlue.Get(prefs())};
    }
};

// A fate costs 160 primogems or 5 starglitter: three fates take 480 primogems to 0. An operation
// that is refused must leave the four balances as they were.
TEST_F(WalletTest, SpendBuyAndConvertAnswerAndLeaveTheRightBalances) {
    enum class Op { Spend, Buy, Convert };
    struct Case {
        const char* what;
        Balances before;
        Op op;
        FateColour colour;
        // 64 bits wide, because one Spend case asks for more fates than a 32-bit number can hold.
        std::int64_t fates;
        Currency pay;
        Outcome outcome;
        // How many fates a Spend lacks, such as 10 - 9 = 1, and 0 for the other outcomes. It is
        // capped: asking for kMax + 10 with 3 in hand lacks kMax + 7, reported as kMax.
        std::int32_t missing;
        Balances after;
    };
    // Used as both the before and the after of a refused purchase, which pins that nothing
    // changed.
    const Balances start{28800, 0, 180, 180};
    // The pay column matters for Buy alone. Convert is paid in primogems, so 99 starglitter does
    // not rescue the case with 100 primogems. Near the top, buying 2 onto kMax - 1 is refused
    // although the 320 primogems are there, while 2 onto kMax - 2 lands exactly on kMax and goes
    // through.
    const Case cases[] = {
        {"ten pulls with exactly ten", {0, 0, 10, 3}, Op::Spend, FateColour::Pink, 10, Currency::Primos, Outcome::Done, 0, {0, 0, 0, 3}},
        {"the last fate", {0, 0, 1, 0}, Op::Spend, FateColour::Pink, 1, Currency::Primos, Outcome::Done, 0, {0, 0, 0, 0}},
        {"ten pulls one short", {0, 0, 9, 50}, Op::Spend, FateColour::Pink, 10, Currency::Primos, Outcome::FatesShort, 1, {0, 0, 9, 50}},
        {"the standard banner takes blue", {0, 0, 0, 5}, Op::Spend, FateColour::Blue, 1, Currency::Primos, Outcome::Done, 0, {0, 0, 0, 4}},
        {"blue short, pink plenty", {0, 0, 90, 4}, Op::Spend, FateColour::Blue, 10, Currency::Primos, Outcome::FatesShort, 6, {0, 0, 90, 4}},
        {"primogems exactly enough", {480, 7, 0, 0}, Op::Buy, FateColour::Pink, 3, Currency::Primos, Outcome::Done, 0, {0, 7, 3, 0}},
        {"primogems one short", {159, 7, 0, 0}, Op::Buy, FateColour::Pink, 1, Currency::Primos, Outcome::CannotPay, 0, {159, 7, 0, 0}},
        {"starglitter exactly enough", {100, 5, 0, 2}, Op::Buy, FateColour::Blue, 1, Currency::Starglitter, Outcome::Done, 0, {100, 0, 0, 3}},
        {"starglitter one short", {100, 4, 0, 2}, Op::Buy, FateColour::Blue, 1, Currency::Starglitter, Outcome::CannotPay, 0, {100, 4, 0, 2}},
        {"the exchange of a short wish", {170, 4, 9, 0}, Op::Convert, FateColour::Pink, 1, Currency::Primos, Outcome::Done, 0, {10, 4, 10, 0}},
        {"an exchange primogems cannot pay", {100, 99, 0, 0}, Op::Convert, FateColour::Blue, 1, Currency::Primos, Outcome::CannotPay, 0, {100, 99, 0, 0}},
        // 26843546 × 160 = 4294967360, which is 64 once cut to 32 bits.
        {"a primogem price past 32 bits", start, Op::Buy, FateColour::Pink, 26843546, Currency::Primos, Outcome::CannotPay, 0, start},
        // 858993460 × 5 = 4294967300, which is 4 once cut to 32 bits.
        {"a starglitter price past 32 bits", {0, 100, 1, 1}, Op::Buy, FateColour::Pink, 858993460, Currency::Starglitter, Outcome::CannotPay, 0, {0, 100, 1, 1}},
        {"fates that would not fit", {kMax, 0, kMax - 1, 0}, Op::Buy, FateColour::Pink, 2, Currency::Primos, Outcome::CannotPay, 0, {kMax, 0, kMax - 1, 0}},
        {"fates up to the very top", {kMax, 0, kMax - 2, 0}, Op::Buy, FateColour::Pink, 2, Currency::Primos, Outcome::Done, 0, {kMax - 320, 0, kMax, 0}},
        {"a wish beyond any balance", {0, 0, 3, 0}, Op::Spend, FateColour::Pink, std::int64_t{kMax} + 10, Currency::Primos, Outcome::FatesShort, kMax, {0, 0, 3, 0}},
    };
    for (const Case& c : cases) {
        Put(c.before);
        Wallet wallet(prefs());
        // Narrowed for Buy and Convert, whose counts in the table fit in 32 bits. The one count
        // that does not fit belongs to a Spend, which gets the full 64-bit value.
        const auto fates32 = static_cast<std::int32_t>(c.fates);
        const Wallet::Result r = c.op == Op::Spend ? wallet.Spend(c.colour, c.fates)
                                 : c.op == Op::Buy ? wallet.Buy(c.colour, fates32, c.pay)
                                                   : wallet.Convert(c.colour, fates32);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.ok(), c.outcome == Outcome::Done) << c.what;
        EXPECT_EQ(r.missing, c.missing) << c.what;
        EXPECT_EQ(Stored(), c.after) << c.what;
        // The same wallet object must also report the new count, in agreement with what the keys
        // hold.
        EXPECT_EQ(wallet.Fates(c.colour), c.colour == FateColour::Pink ? c.after.pink : c.after.blue) << c.what;
    }
}

TEST_F(WalletTest, AFreshStoreHoldsTheStartingBalancesAndARestartBringsThemBack) {
    Wallet wallet(prefs());
    const Balances fresh{28800, 0, 180, 180};
    EXPECT_EQ((Balances{wallet.Balance(Currency::Primos), wallet.Balance(Currency::Starglitter),
                        wallet.Fates(FateColour::Pink), wallet.Fates(FateColour::Blue)}),
              fresh);
    // Values unlike the starting ones, so their return after the restart cannot be a leftover.
    Put({1, 2, 3, 4});
    prefs().DeleteAll();
    wallet.Restart();
    EXPECT_EQ(Stored(), fresh);
    // Reading a deleted key already gives the starting balance, so equal values alone would not
    // prove that Restart wrote anything. Checking for the keys does.
    for (const char* key : {"PlayerPrimos", "PlayerStarglitter", "PlayerFates", "PlayerFatesBlue"})
        EXPECT_TRUE(prefs().HasKey(key)) << key << " is written, not left to its default";
}

// The answer is the balance divided by the price, held between 1 and 999: 320 / 160 = 2, 14 / 5 =
// 2, and 1000 × 160 is cut to 999. With 159 primogems the division gives 0, yet 1 is offered; Buy
// is what refuses that purchase.
TEST_F(WalletTest, ThePurchaseSliderOffersWhatTheBalanceBuysBetweenOneAndTheCap) {
    struct Case {
        std::int32_t balance;
        Currency pay;
        std::int32_t most;
    };
    const Case cases[] = {
        {0, Currency::Primos, 1},          {159, Currency::Primos, 1},       {320, Currency::Primos, 2},
        {999 * 160, Currency::Primos, 999}, {1000 * 160, Currency::Primos, 999}, {4, Currency::Starglitter, 1},
        {14, Currency::Starglitter, 2},    {kMax, Currency::Starglitter, 999},
    };
    for (const Case& c : cases) {
        // The balance goes into the currency asked about and the other stays 0, so pricing from
        // the wrong one would give 1.
        Put({c.pay == Currency::Primos ? c.balance : 0, c.pay == Currency::Starglitter ? c.balance : 0, 0, 0});
        EXPECT_EQ(Wallet(prefs()).MostToBuy(c.pay), c.most) << c.balance;
    }
}

TEST_F(WalletTest, GiftsAddToTheirBalanceAndStopAtTheTop) {
    Put({100, 0, 5, 6});
    Wallet wallet(prefs());
    // One claim is worth 14400 primogems, added to the 100 already there.
    wallet.ClaimFreePrimos();
    wallet.AddFates(FateColour::Pink, 10);
    wallet.AddFates(FateColour::Blue, 20);
    EXPECT_EQ(Stored(), (Balances{100 + 14400, 0, 15, 26}));

    // The balances are replaced beneath a wallet that is already in use. Reaching kMax therefore
    // also shows that it works from the store: adding to its earlier 14500 would give 28900.
    Put({kMax - 1, 0, kMax - 3, 0});
    wallet.ClaimFreePrimos();
    wallet.AddFates(FateColour::Pink, 10);
    EXPECT_EQ(Stored(), (Balances{kMax, 0, kMax, 0})) << "a balance never wraps round to a negative one";
}

// Unlike Buy, which refuses fates that would not fit, Earn fills the balance to the top and still
// answers Done. A negative amount is refused with CannotPay, and zero is accepted without changing
// anything.
TEST_F(WalletTest, EarningsAddToTheirCurrencyOnlyAndNeverTakeAway) {
    struct Case {
        const char* what;
        Balances before;
        Currency currency;
        // 64 bits wide so that 2^32 + 5 reaches Earn whole and is capped there.
        std::int64_t amount;
        Outcome outcome;
        Balances after;
    };
    const Case cases[] = {
        {"a slime's drop", {28800, 3, 7, 8}, Currency::Primos, 5, Outcome::Done, {28805, 3, 7, 8}},
        {"a boss's drop", {0, 0, 0, 0}, Currency::Primos, 12, Outcome::Done, {12, 0, 0, 0}},
        {"starglitter", {10, 3, 0, 0}, Currency::Starglitter, 4, Outcome::Done, {10, 7, 0, 0}},
        {"nothing earned", {10, 3, 1, 1}, Currency::Primos, 0, Outcome::Done, {10, 3, 1, 1}},
        {"a negative earning", {10, 3, 1, 1}, Currency::Primos, -5, Outcome::CannotPay, {10, 3, 1, 1}},
        {"up to the top", {kMax - 5, 0, 0, 0}, Currency::Primos, 5, Outcome::Done, {kMax, 0, 0, 0}},
        {"past the top", {kMax - 5, 0, 0, 0}, Currency::Primos, 12, Outcome::Done, {kMax, 0, 0, 0}},
        // 2^32 + 5 would be 5 once cut to 32 bits.
        {"an amount past 32 bits", {100, 0, 0, 0}, Currency::Primos, (std::int64_t{1} << 32) + 5, Outcome::Done, {kMax, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Put(c.before);
        EXPECT_EQ(Wallet(prefs()).Earn(c.currency, c.amount).outcome, c.outcome) << c.what;
        EXPECT_EQ(Stored(), c.after) << c.what;
    }
}

}  // namespace
}  // namespace game
