// Child process of the main screen's crash test. Builds the real main screen
// headless over save files in the given folder and plays it, one player
// action per frame, through the screen's own controls, until it is killed:
//   a ten-pull                 when the fates suffice
//   a conversion and ten-pull  when they do not (the shortfall is bought)
//   a banner unlock            through a locked banner button's offer
//   a game reset               when the primogems cannot pay a conversion
// After a reset the same frame notes how many unlocks the files held, so the
// parent can tell which unlock bonuses belong to the current game. Every
// frame stamps its number into "314"; an unlock frame also into "123" (a
// wish frame leaves "123" alone, as in the game, and commits one file).
//
// With a fourth argument "battle" it fights instead, through the battle hub:
// one overwhelming hit whenever the enemy can take one, frames of 50 ms of
// game time. A ledger kept from the rules, not from the wallet, goes into
// the same commit as the frame's game state: "crashDrops" (5 per defeat, 12
// for the boss, counted when the defeat's drop happens) and "crashDefeats"
// (counted when a defeat has paid its experience).
//
// Usage: glimmer_mainscreen_crash_child <data dir> <asset dir> <seed> [battle]
// Writes "r" to stdout once the screen has started, and "c" after the commit
// of each frame that stamped its number returned.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/screens/MainScreenBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/host/Host.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "game/battle/BattleChooserView.h"
#include "game/battle/BattleModeView.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/presentation/BannerButtonItem.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/MainWishViewController.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"

namespace K = game::PrefKeys;

namespace {

void Press(const engine::Handle<engine::Button>& b) {
    if (auto* button = b.get()) button->onClick.Invoke();
}

// A locked banner button's offer, accepted.
bool UnlockOne(game::MainWishViewController& mvc, engine::FastRng& rng) {
    auto* schedule = mvc.Banners.get();
    if (!schedule) return false;
    for (const auto& item : schedule->bannerButtons) {
        auto* b = item.get();
        if (!b || !b->LockBtn || !b->LockBtn->gameObject().activeSelf()) continue;
        Press(b->LockBtn);
        Press(schedule->DoWatchAdForBanner);
        return true;
    }
    // Nothing left to unlock here: another version next time.
    if (auto* drop = schedule->SetPatchDrop.get()) drop->SetValue(static_cast<int>(rng.Below(7)));
    return false;
}

// What the battle's rules say this frame earned, written before the
// frame's commit so that both land together.
struct BattleLedger {
    bool dropped = false;
    bool defeating = false;

    void AfterFrame(engine::Scene& scene) {
        auto* bm = scene.FindComponent<game::BattleModeView>(true);
        if (!bm) return;
        auto& prefs = platform::storage::Prefs();
        if (bm->core.didDropPrimo && !dropped) {
            const int amount = bm->core.currEnemyType == game::EnemyType::bossTaglia ? 12 : 5;
            prefs.SetInt("crashDrops", prefs.GetInt("crashDrops", 0) + amount);
        }
        dropped = bm->core.didDropPrimo;
        if (defeating && !bm->Defeating()) prefs.SetInt("crashDefeats", prefs.GetInt("crashDefeats", 0) + 1);
        defeating = bm->Defeating();
    }
};

// One battle action: open the hub and start, or hit.
void Fight(game::MainWishViewController& mvc, engine::Scene& scene) {
    auto* bm = scene.FindComponent<game::BattleModeView>(true);
    auto* chooser = scene.FindComponent<game::BattleChooserView>(true);
    if (!bm || !chooser) return;
    if (!bm->InBattle()) {
        Press(mvc.DoOpenBattle);
        Press(chooser->StartBattleButt);
        return;
    }
    if (!bm->Defeating() && bm->core.enemyCurrHealth > 0) bm->hurtEnemy(1.0f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "battle")) {
        std::fprintf(stderr, "usage: %s <data dir> <asset dir> <seed> [battle]\n", argv[0]);
        return 2;
    }
    const bool battle = argc == 5;
    engine::Log::SetSink([](std::string_view) {});
    platform::storage::StorageSettings settings;
    settings.dataDir = argv[1];
    settings.password = "Crash1Test2Password3Value45";
    settings.kdfIterations = 1000;
    if (const std::string error = platform::storage::OpenShared(settings); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    auto loaded = game::LoadCatalogue(game::CatalogueFolderUnder(argv[2]));
    if (!loaded.ok()) {
        std::fprintf(stderr, "%s\n", loaded.error.c_str());
        return 3;
    }
    std::string scheduleError;
    auto schedule = game::LoadBannerSchedule(game::BannerScheduleFileUnder(argv[2]), scheduleError);
    if (!schedule) {
        std::fprintf(stderr, "%s\n", scheduleError.c_str());
        return 3;
    }
    const auto seed = static_cast<std::uint64_t>(std::strtoull(argv[3], nullptr, 10));
    engine::Random::Seed(seed);
    engine::FastRng rng(seed ^ 0x9e3779b97f4a7c15ULL);

    std::string error;
    auto host = engine::Host::Create({}, error);
    if (!host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    auto& storage = *platform::storage::Shared();
    BattleLedger ledger;
    if (battle) host->loop().AddEndOfFrameHook([&ledger, &host] { ledger.AfterFrame(host->scene()); });
    // Only a frame that stamped its number is reported: the parent counts
    // the reports as frames it may find stamped. The frames in which a
    // reloaded screen starts stamp nothing, and a slow machine may be killed
    // right after one of them.
    bool stamped = false;
    host->loop().AddEndOfFrameHook([&storage, &stamped] {
        if (!storage.CommitFrame()) std::_Exit(5);
        if (stamped && write(STDOUT_FILENO, "c", 1) != 1) std::_Exit(4);
        stamped = false;
    });
    app::MainScreenConfig config;
    config.catalogue = std::make_shared<const game::Catalogue>(std::move(*loaded.catalogue));
    config.schedule = std::make_shared<const game::ScheduleRows>(std::move(*schedule));
    host->scene().SetBuilder([config](engine::Scene& s) { app::BuildMainScreen(s, config); });
    host->scene().Reload();
    host->Frames(1);
    if (write(STDOUT_FILENO, "r", 1) != 1) return 4;

    auto framesGeneral = storage.General().GetCollection("CrashFrames");
    auto framesPersistent = storage.Persistent().GetCollection("CrashFrames");
    int persistentFrame = 0;
    if (auto doc = framesPersistent.FindById("frame")) persistentFrame = doc->value("n", 0);
    for (;;) {
        auto* mvc = game::FindMainScreen(host->scene());
        if (!mvc || !mvc->started()) {
            host->Frames(1);
            continue;
        }
        const int frame = platform::storage::Prefs().GetInt("crashFrames", 0) + 1;
        mvc->HidePopUp();
        if (auto* picker = mvc->McChooserObj.get(); picker && picker->activeSelf()) {
            Press(battle || rng.Below(2) == 0 ? mvc->ChooseBoy : mvc->ChooseGirl);
        } else if (battle) {
            Fight(*mvc, host->scene());
        } else if (rng.Below(10) < 7) {
            mvc->prepareWish(10);
            if (mvc->interruptedPullCount > 0) {
                mvc->DoConvertPrimo();
                if (mvc->interruptedPullCount > 0) {
                    // Out of primogems: start over, and remember which
                    // unlocks came before this game.
                    mvc->ResetGameWithAd();
                    const int unlocks = storage.Persistent().GetCollection("UnlockedBanners").Count();
                    platform::storage::Prefs().SetInt("crashUnlockBase", unlocks);
                }
            }
        } else if (UnlockOne(*mvc, rng)) {
            persistentFrame = frame;
            framesPersistent.Upsert({{"_id", "frame"}, {"n", frame}});
        }
        // Written after the action, so a reset does not wipe the counts.
        platform::storage::Prefs().SetInt("crashFrames", frame);
        platform::storage::Prefs().SetInt("crashPersistentFrame", persistentFrame);
        framesGeneral.Upsert({{"_id", "frame"}, {"n", frame}});
        stamped = true;
        if (battle) host->loop().RunFrames(1, 0.05f);
        else host->Frames(1);
    }
}
