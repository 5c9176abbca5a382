// A wish from the one-pull and ten-pull buttons: pause the music, pay the
// fates (or offer the conversion and remember the wish), draw, report.

#include "engine/core/Log.h"
#include "game/services/AnalyticsListenerObj.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/MainWishViewController.h"
#include "game/wish/PullEngine.h"

namespace game {

void MainWishViewController::SyncPullEngine() {
    auto* pulls = Pulls.get();
    if (!pulls) return;
    pulls->LatestBanner = LatestBanner;
    pulls->NewPulledChars = NewPulledChars;
    if (auto* schedule = Banners.get()) {
        pulls->Pools = schedule->pools;
        pulls->currentBannerKey = schedule->currentBannerKey;
    }
}

void MainWishViewController::prepareWish(std::int32_t pullCount) {
    auto* pulls = Pulls.get();
    if (!pulls) return;
    SyncPullEngine();
    // A banner whose pools cannot serve every outcome (the weapon banner
    // without its two featured weapons) must not take the player's fates.
    if (!pulls->CanWish()) {
        engine::Log::Line("couldn't process wish: the shown banner cannot be pulled");
        return;
    }
    // Fates spent on a wish that the disk will not keep would come back at
    // the next start, with the items gone.
    if (!SavingWorks()) {
        engine::Log::Line("couldn't process wish: the game cannot save");
        ShowSaveFailedNotice();
        return;
    }
    if (PauseMusic) PauseMusic();
    MutateFates(
        -pullCount,
        [this, pullCount](bool ok) {
            if (ok) {
                interruptedPullCount = 0;
                if (auto* p = Pulls.get()) {
                    p->OnWish(pullCount);
                    NewPulledChars = p->NewPulledChars;
                }
                if (auto* a = AnalyticsHelper.get()) a->TrackItem(currentBannerKey(), static_cast<float>(pullCount));
            } else {
                interruptedPullCount = pullCount;
                engine::Log::Line("couldn't process wish");
            }
        },
        false);
}

}  // namespace game
