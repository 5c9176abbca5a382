// The main screen's side of the wallet: the three counters that show the
// balances, and the shared pop-up's panels. The rules themselves (prices,
// balance checks, what a purchase changes) are the Wallet's; this file only
// shows its answers and tells it which fates and which currency.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/persistence/PrefKeys.h"
#include "game/rewards/PrimoPopTxtView.h"
#include "game/wish/MainWishViewController.h"
#include "platform/localization/Localization.h"

namespace game {

namespace {
// Colour components run from 0 to 1, and the f suffix keeps 176 / 255 from being an integer
// division that yields 0.
const engine::Color kGold = engine::Color{176 / 255.0f, 144 / 255.0f, 60 / 255.0f, 1.0f};  // #B0903C
const engine::Color kRed = engine::Color{1.0f, 65 / 255.0f, 57 / 255.0f, 1.0f};            // #FF4139

// Looks the "Count" text up anew on every call and does nothing if any part of the chain is
// missing.
void ColourCount(const engine::Handle<engine::Button>& button, bool enough) {
    auto* b = button.get();
    if (!b) return;
    if (auto* count = b->gameObject().FindInChildren("Count"))
        if (auto* t = count->GetComponent<engine::Text>()) t->color = enough ? kGold : kRed;
}

void SetText(const engine::Handle<engine::Text>& text, std::string value) {
    if (auto* t = text.get()) t->text = std::move(value);
}

std::string FateName(bool standard) { return platform::Loc().Get(standard ? "BlueBalls" : "PinkBalls", standard ? "Azure Fates" : "Rose Fates"); }
// A noun after a count takes the count's plural form in the player's language.
std::string CountedName(std::string_view key, std::int64_t count) {
    // Falls back to the key text when there is no plural form for it.
    return platform::Loc().FindPlural(key, count).value_or(std::string(key));
}
std::string CountedFateName(bool standard, std::int64_t count) {
    return CountedName(standard ? "BlueBalls_Counted" : "PinkBalls_Counted", count);
}
}  // namespace

// The counter, spending, buying and the pop-up texts all ask here, so they agree on which fates
// the shown banner uses.
FateColour MainWishViewController::ShownFates() const { return Wallet::ColourFor(currentBanner()); }

// The fate count is read once and used for the text as well as the button colours, so the colours
// are right even when the counter widget is missing.
void MainWishViewController::RefreshMoney() {
    const bool standard = ShownFates() == FateColour::Blue;
    const std::int32_t fates = wallet.Fates(ShownFates());
    SetText(FateCounter, std::to_string(fates));
    for (const auto& img : FateIcoImgs)
        if (auto* i = img.get()) i->sprite = FateIcos[standard ? 0 : 1];
    SetText(PrimoCounter, std::to_string(wallet.Balance(Currency::Primos)));
    SetText(GlitterCounter, std::to_string(wallet.Balance(Currency::Starglitter)));
    // The limits are the cost of a single and a tenfold wish: at 9 fates Wish1 is gold and Wish10
    // red.
    ColourCount(Wish1, fates > 0);
    ColourCount(Wish10, fates > 9);
}

// The sign of amount chooses between spending and buying, and zero goes to Buy. The amount is
// widened before it is negated, because the lowest 32-bit value, -2147483648, has no positive
// counterpart in 32 bits.
void MainWishViewController::MutateFates(std::int32_t amount, const std::function<void(bool)>& success,
                                         bool isGlitter) {
    const Wallet::Result r = amount < 0 ? wallet.Spend(ShownFates(), -static_cast<std::int64_t>(amount))
                                        : wallet.Buy(ShownFates(), amount, isGlitter ? Currency::Starglitter : Currency::Primos);
    // Each refusal opens the panel that offers a way on, and only a completed change refreshes the
    // counters.
    switch (r.outcome) {
        case Wallet::Outcome::FatesShort: ShowPopUpConvert("primo", r.missing, false); break;
        case Wallet::Outcome::CannotPay: ShowPopUpConvert("ad", 0, false); break;
        case Wallet::Outcome::Done: RefreshMoney(); break;
    }
    // Called after the switch, so a callback such as the one in DoConvertPrimo can hide the pop-up
    // or start a wish without being undone here.
    if (success) success(r.ok());
}

// Hides every known panel, shows the child named by `type`, fills it in and only then shows the
// pop-up itself. A type with no branch below just gets its panel shown. `amount` is used by
// "primo" alone and `isGlitter` by "buyFate" alone.
void MainWishViewController::ShowPopUpConvert(const std::string& type, std::int32_t amount, bool isGlitter) {
    auto* pop = PopConvert.get();
    if (!pop) return;
    auto& popObject = pop->gameObject();
    for (const char* panel : PrimoPopTxtView::kPanels)
        if (auto* p = popObject.Find(panel)) p->SetActive(false);
    if (auto* p = popObject.Find(type)) p->SetActive(true);

    const bool standard = ShownFates() == FateColour::Blue;
    if (type == "unlockSpamMail") {
        pop->setAdAloy();
    } else if (type == "ad") {
        pop->setAdFreemos();
    } else if (type == "primo") {
        // Remembered until DoConvertPrimo, so the number bought is the number named in the text
        // below.
        fatesToBuy = amount;
        const std::int64_t primos = Wallet::Cost(fatesToBuy, Currency::Primos);
        SetText(ConvertPrimoDesc,
                platform::Loc().Format("ConvertBalls_Desc", {std::to_string(fatesToBuy), CountedFateName(standard, fatesToBuy),
                                                             std::to_string(primos), CountedName("Primos_Counted", primos)}));
    } else if (type == "buyFate") {
        SetText(BuyMoreTitleType, FateName(standard));
        // Holds the currency for the whole visit to this panel. It is set before the slider is
        // touched, because BuyFateAmountSliderChanged prices by it, and DoBuyMoreFates later pays
        // with it.
        buyWith_ = isGlitter ? Currency::Starglitter : Currency::Primos;
        // Red means that the balance does not cover even one fate.
        if (auto* t = PriceTxt(buyWith_).get())
            t->color = wallet.Balance(buyWith_) < Wallet::Price(buyWith_) ? kRed : engine::Color::White();
        if (auto* o = fateGlitterTxtHolders[0].get()) o->SetActive(!isGlitter);
        if (auto* o = fateGlitterTxtHolders[1].get()) o->SetActive(isGlitter);
        if (auto* slider = BuyFateAmountSlider.get()) {
            // The range is replaced before the value, so 1 is set against the current limits and
            // not those of an earlier visit with another balance or currency.
            slider->minValue = 1;
            slider->maxValue = static_cast<float>(wallet.MostToBuy(buyWith_));
            slider->SetValue(1);
        }
    } else if (type == "reset") {
        pop->setResetStuff();
    } else if (type == "unlockBanner") {
        pop->setUnlockBanner();
    } else if (type == "comingSoon") {
        // The review offer disappears once DidReview is 1; any other value shows it.
        if (auto* o = ReviewIncentive.get()) o->SetActive(PrefKeys::DidReview.Get() != 1);
    }
    popObject.SetActive(true);
}

// Hides the pop-up only. fatesToBuy and buyWith_ keep their values until a panel sets them again.
void MainWishViewController::HidePopUp() {
    if (auto* pop = PopConvert.get()) pop->gameObject().SetActive(false);
}

void MainWishViewController::StartWatchAdForPrimos() { ShowPopUpConvert("ad", 0, false); }

// Primos are claimed only when the ad reports success, while the blocker is removed either way so
// that the screen stays usable. The callback captures this controller, which must still exist when
// the ad ends.
void MainWishViewController::DoWatchAd() {
    playRewardAd(
        [this](bool ok) {
            if (ok) {
                wallet.ClaimFreePrimos();
                RefreshMoney();
                HidePopUp();
            }
            ShowBlocker(false);
        },
        false);
}

// Buys with primos the number of fates the "primo" panel named, then goes on with the wish that
// ran short. The pop-up is closed only when there is such a wish. After a refusal it stays open,
// since MutateFates has just put the "ad" panel on it.
void MainWishViewController::DoConvertPrimo() {
    MutateFates(
        fatesToBuy,
        [this](bool ok) {
            engine::Log::Line("done?", ok ? "True" : "False", ", interrupted pull", interruptedPullCount);
            if (ok && interruptedPullCount > 0) {
                prepareWish(interruptedPullCount);
                HidePopUp();
            }
        },
        false);
}

void MainWishViewController::StartBuyMoreFate() { ShowPopUpConvert("buyFate", 0, false); }
void MainWishViewController::StartBuyMoreFateGlitter() { ShowPopUpConvert("buyFate", 0, true); }

// The one place that ties a currency to its price label. It returns a reference to the member, so
// the result is valid as long as the controller is.
const engine::Handle<engine::Text>& MainWishViewController::PriceTxt(Currency pay) const {
    return pay == Currency::Starglitter ? GlitterPriceTxt : FatePriceTxt;
}

// The fraction is dropped first, and both labels are built from the same whole number: 3.7 shows 3
// fates and the price of 3.
void MainWishViewController::BuyFateAmountSliderChanged(float value) {
    const auto v = static_cast<std::int64_t>(value);
    SetText(PriceTxt(buyWith_), std::to_string(Wallet::Cost(v, buyWith_)));
    SetText(SliderAmount, std::to_string(v));
}

// A missing slider gives 0 fates. The count is cut to a whole number as in the slider handler, so
// the player gets the number that was displayed.
void MainWishViewController::DoBuyMoreFates() {
    const auto* slider = BuyFateAmountSlider.get();
    const auto n = slider ? static_cast<std::int32_t>(slider->value()) : 0;
    MutateFates(
        n,
        [this](bool ok) {
            // On a refusal the pop-up already shows another panel, so neither it nor the price
            // labels are touched.
            if (!ok) return;
            RefreshMoney();
            HidePopUp();
            // Back to the price of one fate for the next visit.
            SetText(GlitterPriceTxt, std::to_string(Wallet::Price(Currency::Starglitter)));
            SetText(FatePriceTxt, std::to_string(Wallet::Price(Currency::Primos)));
        },
        buyWith_ == Currency::Starglitter);
}

}  // namespace game
