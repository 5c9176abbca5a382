// The wallet: four balances in the preference store, the three counters that
// show them, spending and buying fates, and the shared pop-up's panels.
//
// Every deduction checks its balance first, so no balance goes negative here.

#include <cmath>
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
// The float divisor matters: 176 / 255 in integers would be 0 and the colour would lose its red
// part.
const engine::Color kGold = engine::Color{176 / 255.0f, 144 / 255.0f, 60 / 255.0f, 1.0f};  // #B0903C
const engine::Color kRed = engine::Color{1.0f, 65 / 255.0f, 57 / 255.0f, 1.0f};            // #FF4139

// A missing button, "Count" child or text component ends this without effect, so a layout lacking
// one of them still works.
void ColourCount(const engine::Handle<engine::Button>& button, bool enough) {
    auto* b = button.get();
    if (!b) return;
    if (auto* count = b->gameObject().FindInChildren("Count"))
        if (auto* t = count->GetComponent<engine::Text>()) t->color = enough ? kGold : kRed;
}

// The counter's text as a number, as the buttons read it back; 0 when it is
// not one.
std::int32_t ReadCount(const engine::Handle<engine::Text>& text) {
    // stol stops at the first character that is not part of a number and reports how far it got.
    // Without the length check "12a" would read as 12. Text with no number at all, or one too
    // large for long, throws and ends as 0, and so does a missing text.
    auto* t = text.get();
    if (!t) return 0;
    try {
        std::size_t used = 0;
        const long v = std::stol(t->text, &used);
        return used == t->text.size() ? static_cast<std::int32_t>(v) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

void SetText(const engine::Handle<engine::Text>& text, std::string value) {
    if (auto* t = text.get()) t->text = std::move(value);
}

std::string FateName(bool standard) { return platform::Loc().Get(standard ? "BlueBalls" : "PinkBalls", standard ? "Azure Fates" : "Rose Fates"); }
// A noun after a count takes the count's plural form in the player's language.
std::string CountedName(std::string_view key, std::int64_t count) {
    // When no plural form is found, the key itself is shown in place of the noun.
    return platform::Loc().FindPlural(key, count).value_or(std::string(key));
}
std::string CountedFateName(bool standard, std::int64_t count) {
    return CountedName(standard ? "BlueBalls_Counted" : "PinkBalls_Counted", count);
}
}  // namespace

// Only the standard type uses the blue fates. Every other banner text falls to PlayerFates, here
// and in all the methods that ask this.
bool MainWishViewController::StandardShown() const { return currentBanner() == PrefKeys::kStandard; }

// Rebuilds all three counters from the store. The fate text has to be set before the buttons are
// coloured, because their count is read back from that text. If FateCounter is missing, the count
// is 0 and both buttons turn red.
void MainWishViewController::RefreshMoney() {
    const bool standard = StandardShown();
    const auto& fates = standard ? PrefKeys::PlayerFatesBlue : PrefKeys::PlayerFates;
    SetText(FateCounter, std::to_string(fates.Get()));
    for (const auto& img : FateIcoImgs)
        if (auto* i = img.get()) i->sprite = FateIcos[standard ? 0 : 1];
    SetText(PrimoCounter, std::to_string(PrefKeys::PlayerPrimos.Get()));
    SetText(GlitterCounter, std::to_string(PrefKeys::PlayerStarglitter.Get()));

    const std::int32_t n = ReadCount(FateCounter);
    // A single wish needs 1 fate and a tenfold one 10, so 9 fates give a gold Wish1 and a red
    // Wish10.
    ColourCount(Wish1, n > 0);
    ColourCount(Wish10, n > 9);
}

// A negative amount spends fates of the shown banner, a positive one buys them. Zero skips both
// checks, stores the same balance and reports success. Each path calls success once, if it is set,
// and does so last, so the callback finds balances and pop-up in their final state.
void MainWishViewController::MutateFates(std::int32_t amount, const std::function<void(bool)>& success,
                                         bool isGlitter) {
    const auto& key = StandardShown() ? PrefKeys::PlayerFatesBlue : PrefKeys::PlayerFates;
    const std::int32_t now = key.Get();
    // Widened: a huge purchase must not wrap around into a "cheap" one.
    const std::int64_t next = static_cast<std::int64_t>(now) + amount;

    // With 3 fates and an amount of -10, next is -7, so the pop-up offers the 7 missing fates and
    // nothing is deducted.
    if (amount < 0 && next < 0) {
        ShowPopUpConvert("primo", static_cast<std::int32_t>(-next), false);
        if (success) success(false);
        return;
    }
    if (amount > 0) {
        const auto& currency = isGlitter ? PrefKeys::PlayerStarglitter : PrefKeys::PlayerPrimos;
        const std::int64_t cost = static_cast<std::int64_t>(amount) * (isGlitter ? kGlitterPerFate : kPrimosPerFate);
        const std::int32_t balance = currency.Get();
        // Both conditions are tested before either balance is written. A purchase that would push
        // the fates past the 32-bit limit is refused too, so currency is not taken for fates that
        // could not be stored.
        if (balance < cost || next > INT32_MAX) {
            ShowPopUpConvert("ad", 0, false);
            if (success) success(false);
            return;
        }
        currency.Set(static_cast<std::int32_t>(balance - cost));
    }
    // The narrowing is exact: a purchase was checked against INT32_MAX, and a spend lies between 0
    // and the old balance.
    key.Set(static_cast<std::int32_t>(next));
    RefreshMoney();
    if (success) success(true);
}

// `type` is both the name of the child panel to show and the choice of what to fill in. `amount`
// matters only to "primo" and `isGlitter` only to "buyFate". Without a pop-up this returns at once
// and leaves fatesToBuy as it was.
void MainWishViewController::ShowPopUpConvert(const std::string& type, std::int32_t amount, bool isGlitter) {
    auto* pop = PopConvert.get();
    if (!pop) return;
    auto& popObject = pop->gameObject();
    // All known panels are hidden first, so the one from the previous visit does not stay visible
    // beside the new one.
    for (const char* panel : PrimoPopTxtView::kPanels)
        if (auto* p = popObject.Find(panel)) p->SetActive(false);
    if (auto* p = popObject.Find(type)) p->SetActive(true);

    const bool standard = StandardShown();
    if (type == "unlockSpamMail") {
        pop->setAdAloy();
    } else if (type == "ad") {
        pop->setAdFreemos();
    } else if (type == "primo") {
        // Kept for DoConvertPrimo, which buys exactly this number when the player agrees.
        fatesToBuy = amount;
        const std::int64_t primos = static_cast<std::int64_t>(fatesToBuy) * kPrimosPerFate;
        SetText(ConvertPrimoDesc,
                platform::Loc().Format("ConvertBalls_Desc", {std::to_string(fatesToBuy), CountedFateName(standard, fatesToBuy),
                                                             std::to_string(primos), CountedName("Primos_Counted", primos)}));
    } else if (type == "buyFate") {
        SetText(BuyMoreTitleType, FateName(standard));
        const std::int32_t balance = isGlitter ? PrefKeys::PlayerStarglitter.Get() : PrefKeys::PlayerPrimos.Get();
        const std::int32_t price = isGlitter ? kGlitterPerFate : kPrimosPerFate;
        if (auto* t = (isGlitter ? GlitterPriceTxt : FatePriceTxt).get())
            t->color = balance < price ? kRed : engine::Color::White();
        // These two switches also record the chosen currency: BuyFateAmountSliderChanged and
        // DoBuyMoreFates look at whether holder 0 is active to learn what the player pays with.
        if (auto* o = fateGlitterTxtHolders[0].get()) o->SetActive(!isGlitter);
        if (auto* o = fateGlitterTxtHolders[1].get()) o->SetActive(isGlitter);
        if (auto* slider = BuyFateAmountSlider.get()) {
            // The division rounds down, so at a price of 160 a balance of 1000 allows 6 fates. The
            // result is kept within 1 to 999. With too little for even one fate the slider still
            // offers 1, and MutateFates refuses that purchase.
            std::int32_t most = balance / price;
            if (most > 999) most = 999;
            if (most < 2) most = 1;
            slider->minValue = 1;
            slider->maxValue = static_cast<float>(most);
            slider->SetValue(1);
        }
    } else if (type == "reset") {
        pop->setResetStuff();
    } else if (type == "unlockBanner") {
        pop->setUnlockBanner();
    } else if (type == "comingSoon") {
        if (auto* o = ReviewIncentive.get()) o->SetActive(PrefKeys::DidReview.Get() != 1);
    }
    // Shown last, once the panel has its texts and slider range.
    popObject.SetActive(true);
}

void MainWishViewController::HidePopUp() {
    if (auto* pop = PopConvert.get()) pop->gameObject().SetActive(false);
}

void MainWishViewController::StartWatchAdForPrimos() { ShowPopUpConvert("ad", 0, false); }

// The reward is paid only on ok, but the blocker is lifted in both cases, or a failed ad would
// leave the screen blocked. The callback uses this controller, which therefore has to outlive the
// ad.
void MainWishViewController::DoWatchAd() {
    playRewardAd(
        [this](bool ok) {
            if (ok) {
                PrefKeys::PlayerPrimos.Set(PrefKeys::PlayerPrimos.Get() + kFreePrimos);
                RefreshMoney();
                HidePopUp();
            }
            ShowBlocker(false);
        },
        false);
}

// Buys the shortfall and then resumes the wish it interrupted. With 3 fates and a tenfold wish, 7
// are bought and prepareWish(10) finds 10. If the purchase fails, MutateFates has already switched
// the pop-up to "ad", so it is left open.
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

// The slider's float is cut to a whole number before pricing, so the price and the amount shown
// agree. A missing holder 0 counts as paying with starglitter.
void MainWishViewController::BuyFateAmountSliderChanged(float value) {
    const auto* primoMode = fateGlitterTxtHolders[0].get();
    const bool primos = primoMode && primoMode->activeSelf();
    const auto v = static_cast<std::int64_t>(value);
    SetText(primos ? FatePriceTxt : GlitterPriceTxt, std::to_string(v * (primos ? kPrimosPerFate : kGlitterPerFate)));
    SetText(SliderAmount, std::to_string(v));
}

// Reads the currency from holder 0 in the same way as the slider handler, so the purchase uses the
// currency whose price was shown. Without a slider n is 0, which changes no balance. After a
// refusal the callback returns early, because the pop-up now shows the "ad" panel.
void MainWishViewController::DoBuyMoreFates() {
    const auto* slider = BuyFateAmountSlider.get();
    const auto n = slider ? static_cast<std::int32_t>(slider->value()) : 0;
    const auto* primoMode = fateGlitterTxtHolders[0].get();
    const bool isGlitter = !(primoMode && primoMode->activeSelf());
    MutateFates(
        n,
        [this](bool ok) {
            if (!ok) return;
            RefreshMoney();
            HidePopUp();
            SetText(GlitterPriceTxt, "5");
            SetText(FatePriceTxt, "160");
        },
        isGlitter);
}

}  // namespace game
