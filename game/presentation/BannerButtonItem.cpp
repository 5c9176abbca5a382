/*
 * Fills one banner button and runs its two actions, selecting the banner and unlocking it. Init
 * derives the ids and labels, sets the lock and attaches the listeners; a press on the lock leads
 * from OnUnlockOffer, which fills the shared pop-up, to OnUnlock, whose callback stores the unlock
 * and then calls OnSelect. UnlockId is the key both for that store and for the check in Locked, so
 * changing how banId is built would orphan unlocks already saved.
 */
#include "game/presentation/BannerButtonItem.h"

#include <charconv>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/wallet/Wallet.h"
#include "platform/localization/Localization.h"

namespace game {

namespace {
constexpr std::int32_t kUnlockBonusFates = 20;
}

float BannerButtonItem::UnlockId() const {
    std::int64_t id = 0;
    const auto res = std::from_chars(banId.data(), banId.data() + banId.size(), id);
    // The text must be a number from end to end: an empty banId or one with a stray character
    // gives -1.
    if (res.ec != std::errc() || res.ptr != banId.data() + banId.size()) return -1.0f;
    return static_cast<float>(id);
}

bool BannerButtonItem::Locked() const {
    const BannerSelector* s = Schedule.get();
    const bool newest = s && bannerId == s->NewestBanner();
    return !newest && !DBLocal::Instance().CheckIfBannerUnlocked(UnlockId());
}

void BannerButtonItem::Init(float bannerId_, const CharacterPtr& ch_, std::int32_t charInBannerCount,
                            std::int32_t btnCounter_) {
    bannerId = bannerId_;
    ch = ch_;
    btnCounter = btnCounter_;
    const std::string number = PrefKeys::BannerNumberText(bannerId);
    // For number "541" and a count of 2, banId is "5412", UnlockId gives 5412.0f and patchString
    // becomes "5.4". It has to be set before Locked is asked below.
    banId = number + std::to_string(charInBannerCount);

    if (auto* lock = LockBtn.get()) lock->gameObject().SetActive(Locked());
    if (auto* icon = BannerIcon.get()) icon->sprite = ch ? ch->Portrait : nullptr;

    patchString = number.size() > 2 ? std::string{number[0], '.', number[1]} : std::string("Standard");
    // patchString names the object and fills the unlock title; the label is
    // what the player reads, so the standard one is in their language.
    if (auto* t = BannerTxt.get())
        t->text = number.size() > 2 ? patchString : platform::Loc().Get("BannerBtn_Standard", patchString);
    gameObject().SetName(patchString + "_" + (ch ? ch->Name : std::string()));

    // AddListener adds to what is there, so a second Init on the same button would make one press
    // run OnSelect twice.
    if (auto* sel = SetBannerBtn.get()) sel->onClick.AddListener([this] { OnSelect(); });
    gameObject().SetActive(true);
    if (auto* lock = LockBtn.get()) lock->onClick.AddListener([this] { OnUnlockOffer(); });
}

void BannerButtonItem::OnSelect() {
    BannerSelector* s = Schedule.get();
    if (!s) return;
    s->SpawnBanner(bannerId, ch);
    // A negative range means none is listed yet, so the remembered choice stays as it was.
    if (s->ShownBannerRange() >= 0) {
        PrefKeys::LastPatchRange.Set(s->ShownBannerRange());
        PrefKeys::LastBannerSet.Set(btnCounter);
    }
    for (const auto& other : s->SpawnedButtons())
        if (BannerButtonItem* b = other.get())
            if (auto* sel = b->SetBannerBtn.get()) sel->interactable = true;
    // Comes after the loop because this button can be among those just re-enabled.
    if (auto* sel = SetBannerBtn.get()) sel->interactable = false;
}

void BannerButtonItem::OnUnlockOffer() {
    if (MainVC) MainVC->ShowPopUpConvert("unlockBanner", 0, false);
    if (auto* t = UnlockBannerTitle.get()) t->text = platform::Loc().Format("UnlockBanner", {patchString});
    if (auto* t = UnlockBannerCharName.get()) t->text = ch ? ch->Nickname() : std::string();
    if (auto* img = UnlockBannerChar.get()) img->sprite = ch ? ch->Splash : nullptr;
    if (auto* unlock = DoWatchAdForBanner.get()) {
        // Only the offer opened last may unlock, and a button destroyed since
        // (another version shown) unlocks nothing.
        unlock->onClick.RemoveAllListeners();
        engine::Handle<BannerButtonItem> self(this);
        unlock->onClick.AddListener([self] {
            if (BannerButtonItem* item = self.get()) item->OnUnlock();
        });
    }
}

void BannerButtonItem::OnUnlock() {
    if (!MainVC) return;
    engine::Handle<BannerButtonItem> self(this);
    BannerHost* host = MainVC;
    MainVC->playRewardAd(
        [self, host](bool success) {
            // The callback may run after this button is gone; the handle then gives null and
            // nothing is unlocked or paid, while host, copied beforehand, can still lift the
            // blocker.
            BannerButtonItem* item = self.get();
            if (success && item) {
                DBLocal::Instance().SaveAddUnlockedBanner(item->UnlockId());
                if (auto* lock = item->LockBtn.get()) lock->gameObject().SetActive(false);
                host->HidePopUp();
                Wallet().AddFates(FateColour::Pink, kUnlockBonusFates);
                host->RefreshMoney();
                // Selecting comes before tracking, since ShownBannerKey names the banner on show
                // and could otherwise report the previous one.
                item->OnSelect();
                if (BannerSelector* s = item->Schedule.get()) host->TrackDesignEvent("Unlock_" + s->ShownBannerKey(), 1.0f);
            }
            host->HideUIBlocker();
        },
        false);
}

}  // namespace game
