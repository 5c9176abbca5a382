// Paying for wishes, converting and buying fates, and the wish buttons,
// through the real scene.

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/presentation/BannerButtonItem.h"
#include "tests/app/main/MainScreenFixture.h"
#include "tests/support/JsonLines.h"

namespace glimmer_test {
namespace {

namespace keys = game::PrefKeys;

// The button, its "Count" child and the Text on it must all exist, since the lookups are used
// without a check.
engine::Color CountColour(engine::Host& host, const char* button) {
    return host.scene().Find(std::string(button) + "/Count", false)->GetComponent<engine::Text>()->color;
}

const engine::Color kGold{176 / 255.0f, 144 / 255.0f, 60 / 255.0f, 1.0f};
const engine::Color kRed{1.0f, 65 / 255.0f, 57 / 255.0f, 1.0f};

// Starts the tests with ChooseBoy already tapped. They rely on the balances of that state, 28800
// primogems and 180 fates, wherever they do not set other values first.
class WalletTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        Tap("ChooseBoy");
    }
};

TEST_F(WalletTest, WishButtonCountersTurnRedWhenTheFatesRunShort) {
    struct Case {
        int fates;
        bool oneGold;
        bool tenGold;
    };
    // The values sit on both sides of the two limits: 0 and 1 for the single wish, 9 and 10 for
    // the ten-pull. With 9 fates one button is gold while the other is red.
    for (const Case c : {Case{0, false, false}, Case{1, true, false}, Case{9, true, false}, Case{10, true, true}}) {
        keys::PlayerFates.Set(c.fates);
        // Set changes the stored balance; RefreshMoney repaints the counters, so it has to run
        // before the colours are read.
        Main()->RefreshMoney();
        EXPECT_EQ(CountColour(*host, "Wish1"), c.oneGold ? kGold : kRed) << c.fates;
        EXPECT_EQ(CountColour(*host, "Wish10"), c.tenGold ? kGold : kRed) << c.fates;
    }
}

TEST_F(WalletTest, AShortTenPullOffersTheMissingFatesAndRunsAfterTheExchange) {
    keys::PlayerFates.Set(9);
    Main()->RefreshMoney();
    Tap("Wish10");
    EXPECT_TRUE(Visible("PopConvert/primo"));
    // The shortage is 10 - 9 = 1, while the waiting pull keeps its full size of 10, because the
    // whole pull is run once the missing fate has been bought.
    EXPECT_EQ(Main()->fatesToBuy, 1);
    EXPECT_EQ(Main()->interruptedPullCount, 10);
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 0) << "no wish without its fates";
    EXPECT_TRUE(Logged("couldn't process wish"));
    EXPECT_EQ(TextOf("PopConvert/primo/ConvertPrimoDesc"), "Trade 160 Glimmerstones for 1 Rose Fate?") << "one fate, singular";

    // The exchange lifts the fates from 9 to 10 and takes 160 primogems, leaving 28640. The
    // waiting pull then runs without another tap and spends all ten fates, so the balance ends at
    // 0.
    Tap("PopConvert/primo/DoConvertPrimo");
    EXPECT_FALSE(Visible("PopConvert"));
    EXPECT_EQ(Pref(keys::PlayerPrimos), 28800 - 160);
    EXPECT_EQ(Pref(keys::PlayerFates), 0);
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 10);
    EXPECT_EQ(Main()->interruptedPullCount, 0);
    EXPECT_TRUE(Logged("done?True, interrupted pull10"));
    EXPECT_EQ(TextOf("FateCounter"), "0");
    ASSERT_EQ(Pulls().LastWish().items.size(), 10u);
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].items, 10u);
    EXPECT_EQ(handed[0].rarity, Pulls().LastWish().rarity);
    EXPECT_GE(handed[0].rarity, 4) << "ten pulls always hold a 4-star";
    host->Frames(1);

    // The wish was reported, under the shown banner's key.
    const auto events = ReadJsonLines(analytics->path());
    // Wish10 was tapped once without enough fates, and the pull went through once. A single event
    // shows that the first attempt reported nothing and that ten items make one event with the
    // value 10.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], Schedule().currentBannerKey);
    EXPECT_EQ(events[0]["value"], 10.0);
}

TEST_F(WalletTest, AnExchangeThePrimogemsCannotPayOpensTheFreePrimogemPanel) {
    keys::PlayerFates.Set(0);
    keys::PlayerPrimos.Set(100);
    Main()->RefreshMoney();
    Tap("Wish1");
    Tap("PopConvert/primo/DoConvertPrimo");
    EXPECT_TRUE(Visible("PopConvert/ad"));
    EXPECT_EQ(TextOf("PopConvert/ad/FreemoRemainTimer"), "Remaining today: <color=#2B9AEA>\u221E</color>");
    EXPECT_NE(TextOf("PopConvert/ad/ad_count").find("14400"), std::string::npos);
    EXPECT_NE(TextOf("PopConvert/ad/ad_desc").find("14400"), std::string::npos);
    // A claim of 14400 at 160 per fate gives 14400 / 160 = 90 wishes.
    EXPECT_NE(TextOf("PopConvert/ad/ad_desc").find("90 wishes"), std::string::npos) << "what one claim buys";
    EXPECT_EQ(Pref(keys::PlayerPrimos), 100);
    EXPECT_EQ(Pref(keys::PlayerFates), 0);
    EXPECT_EQ(Main()->interruptedPullCount, 1) << "the wish still waits";

    // The free claim, as often as wanted; then the waiting wish can be paid.
    Tap("PopConvert/ad/DoWatchAd");
    // The total is 14500 with no 160 taken off, so a claim does not carry out the waiting exchange
    // by itself.
    EXPECT_EQ(Pref(keys::PlayerPrimos), 100 + 14400);
    EXPECT_FALSE(Visible("PopConvert"));
    EXPECT_FALSE(Visible("UIBlocker"));
    Tap("StartWatchAdForPrimos");
    Tap("PopConvert/ad/DoWatchAd");
    EXPECT_EQ(Pref(keys::PlayerPrimos), 100 + 2 * 14400);
    EXPECT_EQ(TextOf("PrimoCounter"), "28900");
}

TEST_F(WalletTest, BuyingFatesWithStarglitterOrPrimogems) {
    // 4 starglitter cannot buy one fate: red price, a one-step slider, and
    // buying opens the free-primogem panel.
    keys::PlayerStarglitter.Set(4);
    Main()->RefreshMoney();
    Tap("StartBuyMoreFateGlitter");
    // Taken once and used again after the pop-up has been closed and reopened: the same slider
    // serves both currencies, and its range changes with the one being spent.
    auto* slider = Main()->BuyFateAmountSlider.get();
    EXPECT_TRUE(Visible("PopConvert/buyFate/GlitterPriceHolder"));
    EXPECT_FALSE(Visible("PopConvert/buyFate/FatePriceHolder"));
    EXPECT_EQ(Main()->GlitterPriceTxt->color, kRed);
    EXPECT_EQ(slider->minValue, 1.0f);
    EXPECT_EQ(slider->maxValue, 1.0f);
    Tap("PopConvert/buyFate/DoBuyMoreFates");
    EXPECT_TRUE(Visible("PopConvert/ad"));
    EXPECT_EQ(Pref(keys::PlayerStarglitter), 4);
    EXPECT_EQ(Pref(keys::PlayerFates), 180);

    // Primogems: the slider tops out at 999 however rich the player is.
    keys::PlayerPrimos.Set(1000 * 160);
    Tap("ClosePop");
    Tap("StartBuyMoreFate");
    EXPECT_TRUE(Visible("PopConvert/buyFate/FatePriceHolder"));
    // 160000 primogems would pay for 1000 fates, one more than the cap, so the limit of 999 comes
    // from the cap and not from the balance.
    EXPECT_EQ(slider->maxValue, 999.0f);
    EXPECT_EQ(Main()->FatePriceTxt->color, engine::Color::White());
    slider->SetValue(3);
    EXPECT_EQ(TextOf("PopConvert/buyFate/FatePriceHolder/FatePriceTxt"), "480");
    EXPECT_EQ(TextOf("PopConvert/buyFate/SliderAmount"), "3");
    Tap("PopConvert/buyFate/DoBuyMoreFates");
    EXPECT_FALSE(Visible("PopConvert"));
    EXPECT_EQ(Pref(keys::PlayerFates), 183);
    EXPECT_EQ(Pref(keys::PlayerPrimos), 1000 * 160 - 480);
    // After the purchase the label is back at the price of one fate, so the amount of 3 is not
    // left standing in the price.
    EXPECT_EQ(TextOf("PopConvert/buyFate/FatePriceHolder/FatePriceTxt"), "160");
}

TEST_F(WalletTest, TheStandardBannerSpendsBlueFates) {
    // Blue and pink fates are separate balances. The test leaves the pink one at its starting 180
    // and checks it again after a blue wish.
    keys::PlayerFatesBlue.Set(5);
    Tap("StandardBanner");
    auto& schedule = Schedule();
    ASSERT_EQ(schedule.bannerButtons.size(), 1u);
    ASSERT_TRUE(host->events().Click(schedule.bannerButtons[0]->gameObject()).ok);
    host->Frames(1);
    ASSERT_EQ(Main()->currentBanner(), "standard");
    EXPECT_EQ(TextOf("FateCounter"), "5");
    EXPECT_EQ(Main()->FateIcoImgs.front()->sprite, Main()->FateIcos[0]);

    Tap("Wish1");
    EXPECT_EQ(Pref(keys::PlayerFatesBlue), 4);
    EXPECT_EQ(Pref(keys::PlayerFates), 180);
    Tap("Wish10");
    // One wish took the balance from 5 to 4, so ten need 10 - 4 = 6 more, at 6 * 160 = 960. The
    // 180 pink fates are not drawn on to fill the gap.
    EXPECT_EQ(Main()->fatesToBuy, 6);
    EXPECT_EQ(TextOf("PopConvert/primo/ConvertPrimoDesc"), "Trade 960 Glimmerstones for 6 Azure Fates?");
    auto fatePicture = [&](const char* path) { return host->scene().Find(path, false)->GetComponent<engine::Image>()->sprite; };
    EXPECT_EQ(fatePicture("PopConvert/primo/Fate"), Main()->FateIcos[0]) << "the exchange shows a blue fate";
    Tap("ClosePop");
    Tap("StartBuyMoreFate");
    EXPECT_EQ(fatePicture("PopConvert/buyFate/Fate"), Main()->FateIcos[0]) << "buying shows a blue fate";

    // Back on a character banner the pink balance and icon return.
    Tap("ClosePop");
    Tap("WeaponBanner");
    EXPECT_EQ(Main()->currentBanner(), "weapon");
    EXPECT_EQ(TextOf("FateCounter"), "180");
    EXPECT_EQ(Main()->FateIcoImgs.front()->sprite, Main()->FateIcos[1]);
}

TEST_F(WalletTest, APurchaseWhosePriceOverflowsIsRefused) {
    // 26843546 fates cost 4294967360 primogems: 64 once wrapped to 32 bits.
    bool reported = true;
    // 2^32 is 4294967296, so the wrapped price of 64 would be within the 28800 primogems held and
    // the order would go through. reported starts as true, so the test also fails if the callback
    // does not run before MutateFates returns.
    Main()->MutateFates(26843546, [&](bool ok) { reported = ok; }, false);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(Visible("PopConvert/ad"));
    EXPECT_EQ(Pref(keys::PlayerPrimos), 28800);
    EXPECT_EQ(Pref(keys::PlayerFates), 180);
}

TEST_F(WalletTest, ABannerThatCannotBePulledTakesNoFates) {
    Tap("WeaponBanner");
    ASSERT_EQ(Main()->currentBanner(), "weapon");
    ASSERT_EQ(Schedule().pools.rateupWep5.size(), 2u);
    Schedule().pools.rateupWep5.pop_back();  // a schedule without its two featured weapons
    Tap("Wish10");
    EXPECT_EQ(Pref(keys::PlayerFates), 180);
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 0);
    EXPECT_TRUE(handed.empty());
    // The 180 fates would pay for ten wishes, so the refusal comes from the pool alone and no
    // exchange is offered.
    EXPECT_FALSE(Visible("PopConvert"));
    EXPECT_TRUE(Logged("couldn't process wish: the shown banner cannot be pulled"));
}

TEST_F(WalletTest, AWishFromTheButtonPlaysTheWishAnimationOverTheScreen) {
    // The real animation has to be in place before the tap that starts the wish.
    Main()->StartWishAnim = realStartWishAnim;
    ASSERT_TRUE(static_cast<bool>(realStartWishAnim));
    EXPECT_FALSE(Visible("WishVidView"));
    Tap("Wish1");
    EXPECT_TRUE(Visible("WishVidView"));
    EXPECT_FALSE(host->events().WhyNotClickable(*Find("Wish10")).empty()) << "the animation covers the buttons";
}

TEST_F(WalletTest, WishesSurviveAQuitOnTheNextFrame) {
    Tap("Wish1");
    // The id is copied as a plain value before Restart, so that the reloaded collection can be
    // asked for the same item afterwards.
    const auto owned = Pulls().LastWish().items.front()->CharID;
    Restart();
    EXPECT_EQ(Pref(keys::PlayerFates), 179);
    EXPECT_EQ(Pref(keys::PlayerTotalPull), 1);
    EXPECT_GE(Main()->CharRef.at(owned)->CopiesOwned, 1);
}

// A balance of any size a player reaches stays readable in its pill: the
// text fits its box, and the box keeps clear of the icon and the "+".
TEST_F(WalletTest, BalancesFitBetweenTheirIconAndTheirPlusButton) {
    // The comparisons are strict, so boxes that merely touch do not count as overlapping: one
    // ending at x = 50 and another starting at 50 are apart.
    auto overlap = [](const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const char* pill : {"GlitterPill", "PrimoPill", "FatePill"}) {
        engine::GameObject* p = host->scene().Find(std::string("Wallet/") + pill, false);
        ASSERT_NE(p, nullptr) << pill;
        engine::Text* count = nullptr;
        engine::GameObject* icon = nullptr;
        engine::Button* plus = nullptr;
        // The parts are told apart by their components, not their names. An Image is taken as the
        // icon if its object has no Button, since the plus button may carry an Image too.
        for (std::size_t i = 0; i < p->childCount(); ++i) {
            engine::GameObject& c = p->child(i);
            if (auto* t = c.GetComponent<engine::Text>(); t && !count) count = t;
            if (c.GetComponent<engine::Image>() && !c.GetComponent<engine::Button>() && !icon) icon = &c;
            if (auto* b = c.GetComponent<engine::Button>()) plus = b;
        }
        ASSERT_TRUE(count && icon && plus) << pill;
        const engine::Rect box = count->gameObject().WorldRect();
        EXPECT_FALSE(overlap(box, icon->WorldRect())) << pill << ": the count lies over the icon";
        EXPECT_FALSE(overlap(box, plus->gameObject().WorldRect())) << pill << ": the count lies under the +";
        for (const std::int32_t balance : {0, 28800, 180000, 999999}) {
            keys::PlayerPrimos.Set(balance);
            keys::PlayerFates.Set(balance);
            keys::PlayerStarglitter.Set(balance);
            Main()->RefreshMoney();
            const engine::TextLayoutResult& r = count->Layout({box.w, box.h});
            EXPECT_LE(r.width, box.w + 0.5f) << pill << " showing \"" << count->text << "\"";
            // Checked besides the width, since a number wrapped onto a second line could still be
            // narrow enough for the box.
            EXPECT_EQ(r.lines.size(), 1u) << pill << " showing \"" << count->text << "\"";
        }
    }
}

// The handle sits centred on the value at both ends of the track, and can be
// grabbed and dragged where it is drawn, even where it stands out of the track.
TEST_F(WalletTest, TheFateSliderHandleIsCentredOnItsValueAndCanBeGrabbed) {
    keys::PlayerPrimos.Set(1000 * 160);
    Main()->RefreshMoney();
    Tap("StartBuyMoreFate");
    auto* slider = Main()->BuyFateAmountSlider.get();
    ASSERT_EQ(slider->maxValue, 999.0f);
    const engine::Rect track = slider->gameObject().WorldRect();
    engine::GameObject* handle = slider->handleRect.get();
    ASSERT_NE(handle, nullptr);
    for (const float v : {1.0f, 999.0f}) {
        slider->SetValue(v);
        host->Frames(1);
        const engine::Rect h = handle->WorldRect();
        // At 1 the centre is expected on the track's left edge and at 999 on its right edge, so
        // half of the handle stands outside the track at either end.
        EXPECT_NEAR(h.Center().x, v == 1.0f ? track.x : track.x + track.w, 0.5f) << v;
        EXPECT_NEAR(h.Center().y, track.Center().y, 0.5f) << v;
        EXPECT_NEAR(h.w, h.h, 0.5f) << "a round handle";
    }
    // At the top end, grab the handle by its outer half (off the track) and
    // its lower rim (below the track), and drag it back to the middle.
    const engine::Rect h = handle->WorldRect();
    // With the handle centred on the track's right end, this point lies a quarter of the handle's
    // width beyond the track and 4 units above the handle's lower edge. A hit test on the track's
    // own box would miss it.
    host->events().PointerDown({h.x + h.w * 0.75f, h.y + h.h - 4});
    host->events().PointerMove({track.x + track.w / 2, h.y + h.h - 4});
    host->events().PointerUp({track.x + track.w / 2, h.y + h.h - 4});
    host->Frames(1);
    // Half way along a range of 1 to 999 is 1 + 998 / 2 = 500; the tolerance of 2 leaves room for
    // rounding.
    EXPECT_NEAR(slider->value(), 500.0f, 2.0f);
}

}  // namespace
}  // namespace glimmer_test
