/*
 * Fills the texts and buttons of the shared pop-up and pays out the mail reward. Start wires the
 * clicks and writes the title texts, while the other set methods each prepare one panel. setAdAloy
 * readies the ad service before it shows GetSpamButt; a click on that button enters GetSpamReward,
 * which works through the host in MainVC. Widgets and host are held as handles and looked up at
 * the moment of use.
 */
#include "game/rewards/PrimoPopTxtView.h"

#include <cstdint>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/services/AdsMgr.h"
#include "game/wallet/Wallet.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"
#include "platform/url/UrlOpener.h"

namespace game {

namespace {
// The handle is resolved on each call, and a text that is gone or was never assigned is passed
// over, so one gap does not stop the rest of a panel from being filled.
void SetText(const engine::Handle<engine::Text>& text, std::string value) {
    if (auto* t = text.get()) t->text = std::move(value);
}
void Show(engine::GameObject* o, bool show) {
    if (o) o->SetActive(show);
}
std::string Primos() { return platform::Loc().Get("Primos", "Glimmerstones"); }
// "Remaining today: " and the allowance, in the player's language.
std::string RemainingToday(const std::string& allowance) {
    return platform::Localization::FillPlaceholders(platform::Loc().Get("RemainingToday", "Remaining today: {0}"), {allowance});
}
}  // namespace

void PrimoPopTxtView::Start() {
    if (auto* link = ClickBurrowCharm.get())
        link->onClick.AddListener([this] {
            if (auto* main = MainVC.get()) main->OpenLink(main->SiblingAppPage());
        });
    setTranslate();
    if (auto* get = GetSpamButt.get()) get->onClick.AddListener([this] { GetSpamReward(); });
}

void PrimoPopTxtView::setTranslate() {
    auto& loc = platform::Loc();
    if (ad_Title) SetText(ad_Title, loc.Format("ObtainPrimos", {Primos()}));
    if (ad_count) SetText(ad_count, Primos() + " x " + std::to_string(Wallet::kFreePrimos));
}

void PrimoPopTxtView::setAdFreemos() {
    auto& loc = platform::Loc();
    Show(ad_watchAdTxt.get(), false);
    Show(ad_whaleIco.get(), true);
    // Whole-number division drops any part of a wish: 500 over 160, for example, would give 3, not
    // 3.125.
    constexpr std::int64_t kWishes = Wallet::kFreePrimos / Wallet::kPrimosPerFate;
    SetText(ad_desc, loc.Format("ObtainPrimos_DescWhale",
                                {std::to_string(Wallet::kFreePrimos),
                                 loc.FindPlural("Primos_Counted", Wallet::kFreePrimos).value_or(Primos()),
                                 loc.FormatPlural("xWishes", kWishes, {std::to_string(kWishes)})}));
    SetText(FreemoRemainTimer, RemainingToday(kUnlimitedAllowance));
    if (auto* b = GetFreemosButt.get()) b->gameObject().SetActive(true);
}

void PrimoPopTxtView::setAdAloy() {
    if (auto* b = GetSpamButt.get()) b->gameObject().SetActive(false);
    AdsMgr& ads = AdsMgr::Instance(scene());
    // Init hands the key to the network on its first run only, so the key has to be in place
    // before that call; a key that is already set is kept.
    if (auto* main = MainVC.get(); main && ads.appKey.empty()) ads.appKey = main->AdAppKey();
    engine::Handle<engine::Button> get = GetSpamButt;
    // The button handle is captured by value, so the callback does not depend on this view. Init
    // runs it before returning, on repeat calls too, so the button hidden above comes back within
    // this call.
    ads.Init([get] {
        if (auto* b = get.get()) b->gameObject().SetActive(true);
    });
    Show(gameObject().Find("unlockSpamMail"), true);
    SetText(AloyRemainTimer, RemainingToday("<color=#C66959>1/1</color>"));
}

void PrimoPopTxtView::setUnlockBanner() {
    auto& loc = platform::Loc();
    SetText(unlock_mainDesc, loc.Format("UnlockBannerDesc", {loc.Get("PinkBalls", "Rose Fates")}));
    SetText(unlock_buttonDesc, loc.Get("Unlock", "Unlock"));
    SetText(FreemoRemainTimer, RemainingToday(kUnlimitedAllowance));
    SetText(UnlockRemainTimer, RemainingToday(kUnlimitedAllowance));
    if (auto* b = UnlockBannerButt.get()) b->gameObject().SetActive(true);
}

void PrimoPopTxtView::setResetStuff() {
    SetText(reset_primoCount, "x " + std::to_string(PrefKeys::kStartingPrimos));
    SetText(reset_pinkCount, "x " + std::to_string(PrefKeys::kStartingFates));
    SetText(reset_blueCount, "x " + std::to_string(PrefKeys::kStartingFatesBlue));
    SetText(reset_buttonDesc, platform::Loc().Get("RESET", "RESET"));
}

void PrimoPopTxtView::GetSpamReward() {
    auto* main = MainVC.get();
    if (!main) return;
    // Raised before the ad is requested and lowered at the end of the callback for both results,
    // so an ad without a reward also gives the screen back.
    main->ShowUIBlocker();
    // The answer can come after this method has returned, so the callback holds a handle and looks
    // up view and host again rather than keeping raw pointers.
    engine::Handle<PrimoPopTxtView> self(this);
    main->playRewardAd(
        [self](bool ok) {
            auto* view = self.get();
            auto* mainVC = view ? view->MainVC.get() : nullptr;
            if (!mainVC) return;
            if (ok) {
                DBLocal::SetNext18Hr(PrefKeys::NextSpamReset.name, [](bool cheated) {
                    engine::Log::Line("finished setting 18hr later for NextSpamReset, didcheat?", cheated ? "True" : "False");
                });
                mainVC->HideMailButton();
                PrefKeys::TodaySpamRemain.Set(0);
                mainVC->HidePopUp();
                Show(view->AloyJoin.get(), true);
                if (const CharacterPtr aloy = mainVC->MailCharacter()) {
                    aloy->CopiesOwned += 1;
                    aloy->JoinTimestamp = DBLocal::ConvertDateTimeToTimestamp(platform::clock::Now());
                    mainVC->MarkNewlyPulled(aloy->CharID);
                    // Saved last, so that the stored record carries the raised count and the new
                    // join time together.
                    DBLocal::Instance().SaveCharacterInfo(*aloy);
                }
            }
            mainVC->HideUIBlocker();
        },
        true);
}

}  // namespace game
