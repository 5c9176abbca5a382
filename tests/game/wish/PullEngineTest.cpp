// A wish applied end to end: real encrypted storage in a temp folder, the
// real DBLocal, scripted draws through the game's Random facade.

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Random.h"
#include "game/persistence/PrefKeys.h"
#include "game/wish/PullEngine.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"
#include "platform/storage/PrefStore.h"
#include "tests/game/persistence/PersistenceFixture.h"

namespace game {
namespace {

namespace keys = PrefKeys;

// Runs whole wishes through PullEngine and checks what they leave behind in the item objects, the
// stored counters and histories, and the view callbacks. The fixture swaps in a fixed clock, a
// scripted random source and a small text table, and gives the engine tiny pools. A test stores
// its starting counters first, then calls SetBannerType, which loads them, then queues the draws
// and calls OnWish. Guarantees and weapon points travel from one wish to the next through the
// store, so several tests chain wishes. The refund table at the end needs none of this setup.
CharacterPtr Item(std::int32_t id, int rarity, eElementType element = eElementType::Pyro) {
    auto ch = std::make_shared<CharacterDataTree>();
    ch->CharID = id;
    ch->Rarity = rarity;
    ch->Element = IsWeaponId(id) ? eElementType::None : element;
    ch->Name = "item" + std::to_string(id);
    return ch;
}

// Keeps the engine, its items and the last values passed to the view. The pools hold one item each
// except the featured 5-star weapons, so index 0 fits every pool and the expected item follows
// from the pool alone.
class PullEngineTest : public glimmer_test::PersistenceTest {
protected:
    void SetUp() override {
        PersistenceTest::SetUp();
        Db().Init();
        platform::Localization table;
        // The wording differs from the game's own table, so a label with its text built into the
        // code would fail the tests. {0} takes the star count and {1} the pity.
        ASSERT_TRUE(table.LoadCsv("Key,English\nPityCount,{0}-star count {1}\n"));
        platform::SetLoc(table);
        previousClock = platform::clock::Install(std::make_shared<platform::clock::ManualClock>(kNow));
        auto script = std::make_unique<engine::ScriptedSource>();
        // The raw pointer has to be taken before the move, which empties the unique_ptr. Random
        // owns the source from then on, and script_ remains usable for adding draws until TearDown
        // replaces it.
        script_ = script.get();
        previousRandom = engine::Random::SetSource(std::move(script));

        auto& p = engine.Pools;
        p.standardWep3 = {wep3};
        p.standardChars4 = {char4};
        p.standardWep4 = {wep4};
        p.rateupChars4 = {feat4};
        p.rateupWep4 = {wep4b};
        p.standardChars5 = {char5};
        p.standardWep5 = {wep5};
        p.rateupChars5 = {feat5};
        p.rateupWep5 = {wep5a, wep5b};
        // The callbacks copy their arguments into the fixture or count the calls. They capture
        // this, which is valid because the engine is a member of the same object.
        engine.View.setPityText = [this](const std::string& t) { pityText = t; };
        engine.View.setGlitterText = [this](std::int32_t g) { glitter = g; };
        engine.View.setNewCharAlert = [this](bool v) { alert = v; };
        engine.View.refreshMoney = [this] { ++moneyRefreshes; };
        engine.View.setWepEpitomized = [this] { ++courseRefreshes; };
        engine.View.startWishAnim = [this](const std::vector<CharacterPtr>& chars, int rarity, bool rescue) {
            animChars = chars;
            animRarity = rarity;
            animRescue = rescue;
        };
    }
    // The clock and random source are global, so the earlier ones go back before the base class
    // takes the storage down. Putting back the random source also ends the life of the scripted
    // one, and script_ must not be used after that.
    void TearDown() override {
        engine::Random::SetSource(std::move(previousRandom));
        platform::clock::Install(previousClock);
        platform::SetLoc(platform::Localization{});
        PersistenceTest::TearDown();
    }

    void Units(std::initializer_list<float> us) {
        for (float u : us) script_->PushUnit(u);
    }
    // Takes a number of indices, not their values: every one pushed is 0, the first item of the
    // pool. A pull uses one unless the weapon course already fixes the item.
    void Indices(int count) {
        for (int i = 0; i < count; ++i) script_->PushIndex(0);
    }
    platform::storage::PrefStore& Prefs() { return Store().Prefs(); }

    // The odd 123 milliseconds at the end would be lost if a timestamp were rounded to seconds, so
    // the exact comparisons below also check the precision.
    static constexpr auto kNow = platform::clock::TimePoint(std::chrono::milliseconds(1'766'400'000'123));

    // The ids matter as well as the rarities: those from 1000 up stand for weapons here, which
    // sets the element in Item and decides the refund.
    CharacterPtr wep3 = Item(1000, 3), char4 = Item(4, 4), wep4 = Item(1001, 4), feat4 = Item(30, 4), wep4b = Item(1005, 4);
    CharacterPtr char5 = Item(17, 5), wep5 = Item(1040, 5), feat5 = Item(60, 5), wep5a = Item(1052, 5), wep5b = Item(1053, 5);
    PullEngine engine;
    engine::ScriptedSource* script_ = nullptr;
    std::unique_ptr<engine::RandomSource> previousRandom;
    std::shared_ptr<const platform::clock::Clock> previousClock;

    std::string pityText;
    // Starts at -1 so that a callback reporting 0 can be told from one that was not called.
    std::int32_t glitter = -1;
    bool alert = false;
    int moneyRefreshes = 0, courseRefreshes = 0;
    std::vector<CharacterPtr> animChars;
    int animRarity = 0;
    bool animRescue = false;
};

// The counters are stored under the banner type, so they must be in place before SetBannerType
// reads them. The label lists the 4-star pity first, and the switch refreshes the money display
// once.
TEST_F(PullEngineTest, SetBannerTypeLoadsItsCountersAndShowsTheLocalisedLabel) {
    keys::Pity5("weapon").Set(Prefs(), 33);
    keys::Pity4("weapon").Set(Prefs(), 7);
    engine.SetBannerType("weapon");
    EXPECT_EQ(engine.currentBanner, "weapon");
    EXPECT_EQ(engine.currentPity5, 33);
    EXPECT_EQ(engine.currentPity4, 7);
    EXPECT_EQ(pityText, "<color=#9638B5>4-star count 7</color>\n<color=#AE610E>5-star count 33</color>");
    EXPECT_EQ(moneyRefreshes, 1);
}

// A counter edited outside the game: out of range reads as absent, below
// zero as none; the label never shows a negative pity.
TEST_F(PullEngineTest, StoredPityOutOfRangeOrNegativeIsNeverShown) {
    auto& storage = *platform::storage::Shared();
    // 4294967301 is 2 to the power of 32 plus 5. Cut down to 32 bits it would read as a believable
    // pity of 5; instead the key has to count as absent and the pity as 0.
    ASSERT_TRUE(storage.Exec("INSERT OR REPLACE INTO main.prefs VALUES('weaponPity5', 1, 4294967301)"));
    ASSERT_TRUE(storage.Exec("INSERT OR REPLACE INTO main.prefs VALUES('weaponPity4', 1, -4)"));
    // The rows are written to the database directly, behind the loaded preferences. They must be
    // committed, and the store reopened by Restart, before the engine can see them.
    ASSERT_TRUE(storage.CommitFrame());
    Restart();
    EXPECT_FALSE(Prefs().HasKey("weaponPity5"));
    engine.SetBannerType("weapon");
    EXPECT_EQ(engine.currentPity5, 0);
    EXPECT_EQ(engine.currentPity4, 0);
    EXPECT_EQ(pityText, "<color=#9638B5>4-star count 0</color>\n<color=#AE610E>5-star count 0</color>");
}

// The game's own table gives the pity label its long-standing English form.
TEST_F(PullEngineTest, ThePityLabelReadsAsAlwaysInEnglish) {
    // Replaces the fixture's table with the one the game ships. PityLabel takes the 4-star pity
    // first and the 5-star pity second, so swapped arguments would show up as 8 and 10 in the
    // wrong lines.
    platform::Localization table;
    ASSERT_TRUE(table.LoadFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/Text/localization.csv")) << table.error();
    platform::SetLoc(table);
    ASSERT_EQ(platform::Loc().CurrentLanguage(), "English");
    EXPECT_EQ(game::PullEngine::PityLabel(8, 10),
              "<color=#9638B5>4 star pity: 8</color>\n<color=#AE610E>5 star pity: 10</color>");
}

// Each 4-star takes two units: 0.04 for the rarity and 0.1 for the on-banner coin. The other eight
// pulls take one each. The last comes at 4-star pity 8, where the chance is 0.511, so 0.9 still
// gives a 3-star.
TEST_F(PullEngineTest, TenPullWithTheSameNewItemTwice) {
    engine.SetBannerType("limited");
    Units({0.04f, 0.1f, 0.04f, 0.1f});  // two on-banner 4-stars: the same featured character
    for (int i = 0; i < 8; ++i) Units({0.9f});
    Indices(10);
    ASSERT_TRUE(engine.OnWish(10));
    EXPECT_EQ(script_->UnitsLeft(), 0u);

    // Only the first copy marks it new and sets the join time; both count and refund.
    EXPECT_EQ(feat4->CopiesOwned, 2);
    EXPECT_EQ(feat4->JoinTimestamp, 1'766'400'000'123);
    EXPECT_EQ(wep3->CopiesOwned, 8);
    EXPECT_EQ(engine.NewPulledChars, (std::vector<std::int32_t>{30, 1000}));
    // Two 4-star copies refund 2 each and the eight 3-stars nothing, which makes 4.
    EXPECT_EQ(glitter, 4);
    EXPECT_EQ(keys::PlayerStarglitter.Get(Prefs()), 4);
    EXPECT_TRUE(alert);

    ASSERT_EQ(animChars.size(), 10u);
    EXPECT_EQ(animChars[0], feat4);
    EXPECT_EQ(animChars[1], feat4);
    EXPECT_EQ(animChars[9], wep3);
    EXPECT_EQ(animRarity, 4);
    EXPECT_FALSE(animRescue);

    EXPECT_EQ(keys::PlayerTotalPull.Get(Prefs()), 10);
    EXPECT_EQ(keys::BannerTotalPull("limited").Get(Prefs()), 10);
    EXPECT_EQ(keys::Pity5("limited").Get(Prefs()), 10);
    EXPECT_EQ(keys::Pity4("limited").Get(Prefs()), 8);
    // The second 4-star character resets the character drought, leaving the 8 pulls after it. No
    // 4-star weapon came, so that drought counts all 10.
    EXPECT_EQ(keys::PullsSince4StarChar("limited").Get(Prefs()), 8);
    EXPECT_EQ(keys::PullsSince4StarWep("limited").Get(Prefs()), 10);
    EXPECT_EQ(keys::Last4Star.Get(Prefs()), "onbanner");
    // Without a 5-star the key is not written at all, so a fresh save differs from one that has
    // won or lost a 50/50.
    EXPECT_FALSE(Prefs().HasKey("last5star"));
    EXPECT_EQ(pityText, "<color=#9638B5>4-star count 8</color>\n<color=#AE610E>5-star count 10</color>")
        << "the label after a wish speaks the player's language";

    const auto history = Db().ReadPullHistory("limited");
    ASSERT_TRUE(history && history->PulledItems);
    ASSERT_EQ(history->PulledItems->size(), 10u);
    EXPECT_EQ(history->PulledItems->front(), 30);
    const auto general = Db().ReadPullHistory("general");
    ASSERT_TRUE(general && general->NewItems);
    EXPECT_EQ(*general->NewItems, (std::vector<std::int32_t>{30, 1000}));
    // The general history records the ids that were new to the player. The pulls themselves go to
    // the history of their banner type, and here the list is absent, not empty.
    EXPECT_FALSE(general->PulledItems.has_value());

    // The wish survives a restart: records and counters come back as written.
    ASSERT_TRUE(Store().CommitFrame());
    // Reopens the storage, so the checks after it read what was written and not what the engine
    // still holds in memory. The commit before it is needed for the wish to be there.
    Restart();
    const auto saved = Db().ReadAllCharacterInfo();
    ASSERT_TRUE(saved);
    bool found = false;
    for (const auto& rec : *saved) {
        if (rec.CharID != 30) continue;
        found = true;
        EXPECT_EQ(rec.CopiesOwned, 2);
        EXPECT_EQ(rec.JoinTimestamp, 1'766'400'000'123);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(keys::Pity4("limited").Get(Store().Prefs()), 8);
}

// Every pull stores when it was made, the pity at which it came and how a
// 5-star's 50/50 went, beside the ids an earlier build stored without them.
TEST_F(PullEngineTest, EachPullKeepsItsTimePityAndFiftyFifty) {
    BannerHistory earlier;
    earlier.BannerType = "limited";
    earlier.PulledItems = std::vector<std::int32_t>{1000, 1000};
    Db().SavePullHistory(earlier);

    struct Wish {
        const char* type;
        int pity5, pity4;  // stored before the wish; -1 leaves the counter as it is
        std::vector<float> units;
        int pulls;
    };
    const Wish wishes[] = {
        {"limited", 88, -1, {0.9f, 0.9f, 0.9f, 0.5f, 0.9f}, 3},  // 3-star at 89, hard pity lost (no rescue), 3-star at 1
        {"limited", 89, -1, {0.9f, 0.2f}, 1},                    // after the loss: featured for sure
        {"limited", 89, -1, {0.9f, 0.9f, 0.05f}, 1},             // lost coin won back by capturing radiance
        {"limited", 89, -1, {0.9f, 0.3f}, 1},                    // a won coin
        {"limited", -1, 9, {0.5f, 0.9f, 0.1f}, 1},               // a 4-star at its pity 10
        {"weapon", 79, -1, {0.9f, 0.9f, 0.9f}, 1},               // a standard weapon
        {"weapon", 79, -1, {0.9f, 0.9f, 0.9f}, 1},               // after it: featured for sure
        {"weapon", 79, -1, {0.9f, 0.9f, 0.1f}, 1},               // a featured weapon straight away
    };
    for (const Wish& w : wishes) {
        if (w.pity5 >= 0) keys::Pity5(w.type).Set(Prefs(), w.pity5);
        if (w.pity4 >= 0) keys::Pity4(w.type).Set(Prefs(), w.pity4);
        // Selecting the banner again makes the engine load the counters just stored. Whether the
        // last 5-star was lost is not reset between rows, which is how the second row comes to be
        // guaranteed.
        engine.SetBannerType(w.type);
        for (float u : w.units) script_->PushUnit(u);
        Indices(w.pulls);
        ASSERT_TRUE(engine.OnWish(w.pulls)) << w.type;
        EXPECT_EQ(script_->UnitsLeft(), 0u);
    }

    const std::int64_t at = 1'766'400'000'123;
    const auto limited = Db().ReadPullHistory("limited");
    ASSERT_TRUE(limited && limited->PulledItems);
    EXPECT_EQ(*limited->PulledItems, (std::vector<std::int32_t>{1000, 1000, 1000, 17, 1000, 60, 60, 60, 4}));
    // The pity stored depends on the rarity. A 4-star records its 4-star pity, 10 in the last
    // entry, while the 3-stars record the 5-star pity: 89 just before the hard pity and 1 just
    // after it.
    EXPECT_EQ(limited->Pity, (std::vector<std::int32_t>{0, 0, 89, 90, 1, 90, 90, 90, 10}));
    // Radiance and a won coin are told apart here although both count as a won 50/50. A guaranteed
    // 5-star gets its own word even with a coin of 0.2, and 3-stars and 4-stars leave the text
    // empty.
    EXPECT_EQ(limited->FiftyFifty,
              (std::vector<std::string>{"", "", "", "lost", "", "guaranteed", "radiance", "won", ""}));
    EXPECT_EQ(limited->PulledAt, (std::vector<std::int64_t>{0, 0, at, at, at, at, at, at, at}));

    const auto weapon = Db().ReadPullHistory("weapon");
    ASSERT_TRUE(weapon && weapon->PulledItems);
    EXPECT_EQ(*weapon->PulledItems, (std::vector<std::int32_t>{1040, 1052, 1052}));
    EXPECT_EQ(weapon->Pity, (std::vector<std::int32_t>{80, 80, 80}));
    // No course is set, so the third weapon is featured through its low second value of 0.1, in
    // spite of the lost coin, and is recorded as won.
    EXPECT_EQ(weapon->FiftyFifty, (std::vector<std::string>{"lost", "guaranteed", "won"}));
}

// A rescue has to reach the animation as a flag of its own, since rarity and item look the same as
// after a won coin. The stored results treat it as a win.
TEST_F(PullEngineTest, RescuedFiveStarStartsTheFiveStarAnimationWithTheFlag) {
    keys::Pity5("limited").Set(Prefs(), 89);
    engine.SetBannerType("limited");
    feat5->CopiesOwned = 7;  // the 8th copy of a 5-star character refunds 25
    Units({0.7f, 0.9f, 0.1f});  // hard pity; coin lost; rescued
    Indices(1);
    ASSERT_TRUE(engine.OnWish(1));
    EXPECT_EQ(animRarity, 5);
    EXPECT_TRUE(animRescue);
    EXPECT_EQ(animChars.front(), feat5);
    EXPECT_EQ(feat5->CopiesOwned, 8);
    EXPECT_EQ(glitter, 25);
    EXPECT_EQ(keys::Won5050s.Get(Prefs()), 1);
    EXPECT_EQ(keys::Last5Star.Get(Prefs()), "win");
    EXPECT_EQ(keys::LimitedTotal5Stars.Get(Prefs()), 1);
    // The pity of the 5-star is added to this total, so a single 5-star at hard pity gives 90.
    EXPECT_EQ(keys::LimitedPlayerTotalPullWon.Get(Prefs()), 90);
    EXPECT_EQ(keys::Pity5("limited").Get(Prefs()), 0);
    EXPECT_TRUE(engine.NewPulledChars.empty());  // already owned
    EXPECT_FALSE(alert);
}

// The first wish misses the course weapon and earns a point; the second spends it. SelectedWep is
// stored per banner version and counts from 1, so 2 stands for wep5b.
TEST_F(PullEngineTest, WeaponCoursePointsAreStoredAndShownAsTheyChange) {
    keys::SelectedWep(711).Set(Prefs(), 2);
    keys::Pity5("weapon").Set(Prefs(), 79);
    engine.SetBannerType("weapon");
    Units({0.5f, 0.9f, 0.9f});  // hard pity 80; coin lost, w lost, no point: a standard weapon
    Indices(1);
    ASSERT_TRUE(engine.OnWish(1));
    EXPECT_EQ(animChars.front(), wep5);
    EXPECT_EQ(keys::SelectedWepEpitomy(711).Get(Prefs()), 1);
    EXPECT_EQ(keys::Last5StarWep.Get(Prefs()), "lost");
    EXPECT_EQ(courseRefreshes, 1);

    keys::Pity5("weapon").Set(Prefs(), 79);
    engine.SetBannerType("weapon");
    // No index is queued this time, because the course names the weapon directly. The point
    // decides before the lost coin and the high w can matter.
    Units({0.5f, 0.9f, 0.9f});  // the point brings the course weapon
    ASSERT_TRUE(engine.OnWish(1));
    EXPECT_EQ(animChars.front(), wep5b);
    EXPECT_EQ(keys::SelectedWepEpitomy(711).Get(Prefs()), 0);
    EXPECT_EQ(keys::Last5StarWep.Get(Prefs()), "win");
    EXPECT_EQ(courseRefreshes, 2);
    // The message gives the points before the addition, so the first point is logged as added to
    // 0.
    EXPECT_TRUE(Logged("ADD wep epitomy cuz lost what I wanted, add 1 to 0"));
    EXPECT_TRUE(Logged("RESET wep epitomy to 0 cuz won what I wanted"));
    // Weapon-banner 5-stars are counted nowhere.
    EXPECT_FALSE(Prefs().HasKey("limitedtotal5stars"));
}

// The last 4-star result has one key for all banner types, while pities and pull totals are kept
// per type. An off-banner 4-star on the standard banner therefore guarantees the featured one on
// the limited banner.
TEST_F(PullEngineTest, GuaranteesAreSharedAcrossBannerTypesThroughTheStore) {
    keys::Pity4("standard").Set(Prefs(), 9);
    keys::Pity5("standard").Set(Prefs(), 89);
    engine.SetBannerType("standard");
    // Pull 1: a standard 5-star weapon (coin, then s >= 0.5); pull 2: a
    // 4-star at pity 11 of the same wish, always off-banner here.
    Units({0.5f, 0.1f, 0.7f, 0.9f, 0.1f, 0.1f});
    Indices(2);
    ASSERT_TRUE(engine.OnWish(2));
    EXPECT_EQ(animChars[0], wep5);
    EXPECT_EQ(animChars[1], char4);
    // The value is 1 after two pulls: the 5-star weapon added one to the character counter, and
    // the 4-star after it changed neither counter.
    EXPECT_EQ(keys::StandardPullsSince5StarChar.Get(Prefs()), 1);
    EXPECT_EQ(keys::StandardPullsSince5StarWep.Get(Prefs()), 0);
    EXPECT_EQ(keys::Last4Star.Get(Prefs()), "offbanner");
    EXPECT_EQ(keys::Pity4("limited").Get(Prefs()), 0);  // other types keep their own counters

    keys::Pity4("limited").Set(Prefs(), 9);
    engine.SetBannerType("limited");
    Units({0.5f, 0.9f});  // d = 0.9 would be off-banner, but the last 4-star was
    Indices(1);
    ASSERT_TRUE(engine.OnWish(1));
    EXPECT_EQ(animChars[0], feat4);
    EXPECT_EQ(keys::Last4Star.Get(Prefs()), "onbanner");
    EXPECT_EQ(keys::Pity4("standard").Get(Prefs()), 0);
    EXPECT_EQ(keys::BannerTotalPull("standard").Get(Prefs()), 2);
    EXPECT_EQ(keys::BannerTotalPull("limited").Get(Prefs()), 1);
    // The player's total runs across the types: two standard pulls and one limited pull.
    EXPECT_EQ(keys::PlayerTotalPull.Get(Prefs()), 3);
}

// The refusal has to come before the first draw and the first write. No draws are queued, so a
// pull that started anyway would make the script throw, and the checks after it look for traces in
// the counters, the history and the animation.
TEST_F(PullEngineTest, RefusesWithoutAPoolAndChangesNothing) {
    engine.SetBannerType("weapon");
    engine.Pools.rateupWep5.pop_back();  // the weapon banner needs exactly two
    EXPECT_FALSE(engine.CanWish());
    EXPECT_FALSE(engine.OnWish(10));
    EXPECT_FALSE(Prefs().HasKey("PlayerTotalPull"));
    EXPECT_FALSE(Db().ReadPullHistory("weapon").has_value());
    EXPECT_EQ(animRarity, 0);

    // Set directly, without SetBannerType, so that OnWish itself meets a type it does not know and
    // has to refuse it.
    engine.currentBanner = "party";
    EXPECT_FALSE(engine.OnWish(1));
}

// The count includes the copy just received. A character pays more from the 8th copy, 5 instead of
// 2 for a 4-star and 25 instead of 10 for a 5-star. Weapons keep the lower amount at 9 or 12
// copies, and a 3-star pays nothing.
TEST(PullEngineRefund, Table) {
    struct Case {
        std::int32_t id;
        int rarity;
        std::int32_t copies;
        std::int32_t refund;
    } cases[] = {
        {30, 4, 1, 2}, {30, 4, 7, 2}, {30, 4, 8, 5}, {60, 5, 1, 10}, {60, 5, 8, 25},
        {1040, 5, 1, 10}, {1040, 5, 12, 10}, {1005, 4, 9, 2}, {1000, 3, 20, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PullEngine::Refund(*Item(c.id, c.rarity), c.copies), c.refund) << c.id << " x" << c.copies;
    }
}

}  // namespace
}  // namespace game
