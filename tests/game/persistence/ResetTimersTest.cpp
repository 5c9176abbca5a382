/*
 * Pins down how a stored reset time is read, judged and replaced, and how preference keys are
 * named, defaulted, parsed and reset. The timer tests install a manual clock in place of the
 * current one, so time left can be compared as exact text. They write the stored time as raw text,
 * call DBLocal, then read the text back to see whether it was rewritten. The key tests need no
 * storage except the last, which resets a real one and opens it again.
 */
#include <gtest/gtest.h>

#include "game/persistence/PrefKeys.h"
#include "platform/clock/Clock.h"
#include "tests/game/persistence/PersistenceFixture.h"

using game::DBLocal;
using namespace std::chrono;

namespace {

class ResetTimersTest : public glimmer_test::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        previousClock = platform::clock::Install(clock);
    }
    // The earlier clock goes back in, or later tests in this process would run on the stopped one.
    void TearDown() override {
        platform::clock::Install(previousClock);
        PersistenceTest::TearDown();
    }
    // "now" as whole seconds since 1970, at an exact second unless moved.
    std::int64_t NowSeconds() const { return duration_cast<seconds>(clock->NowUtc().time_since_epoch()).count(); }
    // Takes text rather than a number so that malformed values can be stored too. It hides the
    // base fixture's Store(), which returns the storage.
    void Store(const std::string& v) { platform::storage::Prefs().SetString("NextSpamReset", v); }
    // The marker as default tells a missing key apart from one holding empty text.
    std::string Stored() const { return platform::storage::Prefs().GetString("NextSpamReset", "<absent>"); }

    // 2025-12-22 10:40:00 UTC, a whole second. It moves only when a test sets or advances it.
    std::shared_ptr<platform::clock::ManualClock> clock =
        std::make_shared<platform::clock::ManualClock>(system_clock::time_point(seconds(1766400000)));
    std::shared_ptr<const platform::clock::Clock> previousClock;
};

TEST_F(ResetTimersTest, TimeLeftByStoredValue) {
    struct Case {
        const char* name;
        std::function<std::string(std::int64_t now)> stored;  // null: key absent
        milliseconds clockOffset;
        const char* expected;
    };
    // Time left is cut to whole seconds: 400 ms into a second, 12 hours become 11:59:59, and half
    // a second ahead becomes zero and reads as a reset. Hours do not wrap into days, so 100 hours
    // and 61 seconds give 100:01:01. Exactly 22 hours is still accepted, while 30 hours is
    // reported as cheating.
    const std::vector<Case> cases = {
        {"absent, exact second", nullptr, milliseconds(0), "12:00:00"},
        {"absent, mid-second", nullptr, milliseconds(400), "11:59:59"},
        {"50 counts as absent", [](std::int64_t) { return "50"; }, milliseconds(0), "12:00:00"},
        {"text counts as absent", [](std::int64_t) { return "soon"; }, milliseconds(0), "12:00:00"},
        {"trailing junk counts as absent", [](std::int64_t n) { return std::to_string(n + 60) + "s"; }, milliseconds(0),
         "12:00:00"},
        {"5h 3m 9s ahead", [](std::int64_t n) { return std::to_string(n + 5 * 3600 + 3 * 60 + 9); }, milliseconds(0),
         "05:03:09"},
        {"exactly 22h ahead is no tampering", [](std::int64_t n) { return std::to_string(n + 22 * 3600); },
         milliseconds(0), "22:00:00"},
        {"half a second ahead", [](std::int64_t n) { return std::to_string(n + 1); }, milliseconds(500), "reset"},
        {"now", [](std::int64_t n) { return std::to_string(n); }, milliseconds(0), "reset"},
        {"in the past", [](std::int64_t n) { return std::to_string(n - 4000); }, milliseconds(0), "reset"},
        {"30h ahead", [](std::int64_t n) { return std::to_string(n + 30 * 3600); }, milliseconds(0), "cheat_30:00:00"},
        {"100h ahead", [](std::int64_t n) { return std::to_string(n + 100 * 3600 + 61); }, milliseconds(0),
         "cheat_100:01:01"},
        {"largest number", [](std::int64_t) { return "9223372036854775807"; }, milliseconds(0), "cheat_"},
        {"smallest number", [](std::int64_t) { return "-9223372036854775808"; }, milliseconds(0), "12:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the clock offset and a rewritten value would carry over from the row before, so
        // each row starts from the same second with the key deleted.
        clock->Set(system_clock::time_point(seconds(1766400000)));
        platform::storage::Prefs().DeleteKey("NextSpamReset");
        // The value is worked out before the clock is advanced, so the offset shortens the time
        // left: one second ahead, then 500 ms forward, leaves half a second.
        if (c.stored) Store(c.stored(NowSeconds()));
        clock->Advance(c.clockOffset);
        const std::string got = DBLocal::TimeToNext("NextSpamReset");
        // A bare "cheat_" in the table asks for a prefix match and also checks that the stored
        // value was replaced by one 12 hours from now.
        if (std::string(c.expected) == "cheat_") {
            EXPECT_EQ(got.rfind("cheat_", 0), 0u) << got;  // the far-away time left itself is beside the point
            EXPECT_EQ(Stored(), std::to_string(NowSeconds() + 12 * 3600));
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
}

// The first read reports the 30 hours and stores now plus 43200 seconds, here 1766443200. The
// second read therefore finds an ordinary value exactly 12 hours ahead.
TEST_F(ResetTimersTest, TamperedValueRestartsTheWindowFromNow) {
    Store(std::to_string(NowSeconds() + 30 * 3600));
    EXPECT_EQ(DBLocal::TimeToNext("NextSpamReset"), "cheat_30:00:00");
    EXPECT_EQ(Stored(), std::to_string(NowSeconds() + 12 * 3600));
    EXPECT_TRUE(Logged("player is cheating!"));
    EXPECT_EQ(DBLocal::TimeToNext("NextSpamReset"), "12:00:00");
    // An absent key only reads as 12 hours away; reading it writes nothing.
    platform::storage::Prefs().DeleteKey("NextSpamReset");
    DBLocal::TimeToNext("NextSpamReset");
    EXPECT_EQ(Stored(), "<absent>");
}

TEST_F(ResetTimersTest, SetNextReportsTamperingOfTheValueItReplaces) {
    struct Case {
        const char* name;
        std::function<std::string(std::int64_t now)> stored;
        bool cheated;
    };
    // 21 and 23 hours sit on either side of the 22 hours that TimeToNext still accepts. Malformed,
    // small and past values are replaced without being reported.
    const std::vector<Case> cases = {
        {"absent", nullptr, false},
        {"malformed", [](std::int64_t) { return "12:00"; }, false},
        {"small number", [](std::int64_t) { return "99"; }, false},
        {"21h ahead", [](std::int64_t n) { return std::to_string(n + 21 * 3600); }, false},
        {"23h ahead", [](std::int64_t n) { return std::to_string(n + 23 * 3600); }, true},
        {"in the past", [](std::int64_t n) { return std::to_string(n - 100); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::storage::Prefs().DeleteKey("NextSpamReset");
        if (c.stored) Store(c.stored(NowSeconds()));
        int calls = 0;
        // Starts as the opposite of what is expected, so a callback that never runs cannot pass.
        bool reported = !c.cheated;
        DBLocal::SetNext18Hr("NextSpamReset", [&](bool cheated) {
            ++calls;
            reported = cheated;
        });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(reported, c.cheated);
        // The new value does not depend on the old one: each row ends 12 hours from now, whether
        // or not tampering was reported.
        EXPECT_EQ(Stored(), std::to_string(NowSeconds() + 12 * 3600));
    }
    // The number in this log line is the new target, 12 hours ahead, not the current second. The
    // clock stands still during the loop, so it can be worked out again here.
    EXPECT_TRUE(Logged("time now is " + std::to_string(NowSeconds() + 12 * 3600)));
}

TEST(PrefKeysTest, RuleFormedNamesAndDefaults) {
    namespace K = game::PrefKeys;
    struct Case {
        K::IntKey key;
        const char* name;
        int def;
    };
    // These names are what existing saves are stored under, so a changed spelling would lose the
    // player's value. Whole banner numbers lose their decimals, 711.0 becoming "711". Two
    // constants share the name "choseStarter" but differ in default, so what an absent key reads
    // as depends on the constant used.
    const Case cases[] = {
        {K::Pity5(K::kLimited), "limitedPity5", 0},
        {K::Pity4(K::kWeapon), "weaponPity4", 0},
        {K::PullsSince4StarChar(K::kStandard), "standardpullsSince4StarChar", 0},
        {K::PullsSince4StarWep(K::kLimited), "limitedpullsSince4StarWep", 0},
        {K::BannerTotalPull(K::kWeapon), "weaponPlayerTotalPull", 0},
        {K::SelectedWep(711.0f), "selectedWep711", 0},
        {K::SelectedWepEpitomy(1050.0f), "selectedWepEpitomy1050", 0},
        {K::BattleSelected(3), "battleSelected3", -1},
        {K::LimitedTotal5Stars, "limitedtotal5stars", 0},
        {K::PlayerPrimos, "PlayerPrimos", 28800},
        {K::PlayerFates, "PlayerFates", 180},
        {K::PlayerFatesBlue, "PlayerFatesBlue", 180},
        {K::LastPatchRange, "lastPatchRange", 6},
        {K::PlayerLang, "playerLang", -1},
        {K::ChoseStarterOnMainScreen, "choseStarter", 0},
        {K::ChoseStarter, "choseStarter", 1},
        {K::TodaySpamRemain, "todaySpamRemain", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.key.name, c.name);
        EXPECT_EQ(c.key.defaultValue, c.def) << c.name;
    }
    // A fractional banner number keeps its fraction.
    EXPECT_EQ(K::BannerNumberText(7.5f), "7.5");
    EXPECT_EQ(K::StarterJoined(1766400000123).defaultValue, "1766400000123");
}

TEST(PrefKeysTest, WholeNumberParsing) {
    namespace K = game::PrefKeys;
    // The whole text must be a number: outer spaces and one sign are accepted, but fractions,
    // exponents and hex are not. One past the largest 64-bit value gives nothing instead of
    // wrapping round.
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"1766400000", 1766400000}, {" 42 ", 42}, {"+7", 7}, {"-7", -7}, {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", std::nullopt}, {"", std::nullopt}, {"12.5", std::nullopt}, {"1e9", std::nullopt},
        {"0x10", std::nullopt}, {"+-3", std::nullopt}, {"abc", std::nullopt},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(K::ParseWholeNumber(text), expected) << text;
}

class PrefKeysResetTest : public glimmer_test::PersistenceTest {};

TEST_F(PrefKeysResetTest, ResetDeletesEveryKeyThenWritesStartingBalances) {
    namespace K = game::PrefKeys;
    K::PlayerPrimos.Set(5);
    K::Pity5(K::kLimited).Set(77);
    K::Last5Star.Set(K::kLost);
    K::ResetAll();
    // Counted straight after the reset. A deleted PlayerPrimos would also read as 28800, its
    // default, so it is this count and the HasKey check below that show balances being written.
    EXPECT_EQ(platform::storage::Prefs().Size(), 4u);
    EXPECT_EQ(K::Pity5(K::kLimited).Get(), 0);
    EXPECT_EQ(K::Last5Star.Get(), "");
    Restart();
    EXPECT_EQ(K::PlayerPrimos.Get(), 28800);
    EXPECT_TRUE(platform::storage::Prefs().HasKey("PlayerStarglitter"));
    EXPECT_EQ(K::PlayerFatesBlue.Get(), 180);
}

}  // namespace
