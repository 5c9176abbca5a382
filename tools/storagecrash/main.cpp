// Child process of the storage crash test. Opens the save files in the given
// folder and performs, frame after frame, bursts of saves shaped like the
// game's own actions until it is killed:
//   a ten-pull   fates spent, ~40 counter writes, ten character saves, two history saves
//   an unlock    a banner unlock with its 20-fate bonus
//   a claim      100 fates and a claim counter
// Every frame also stamps its number into "314", and a frame that writes
// "123" (an unlock) into that file too, so a ten-pull or a claim commits one
// file and an unlock two. The parent checks after each kill that every burst
// is wholly there or wholly absent.
//
// Usage: glimmer_storage_crash_child <data dir> <kdf rounds> <seed> [<sync delay µs>]
// Writes one byte to stdout once the files are open, and one after each
// commit has returned (so the parent knows that frame must survive). With a
// sync delay, every sync of the files takes that long first (the tests' file
// layer), as on a slow disk: the moments between a frame's two commits, and
// a checkpoint's, grow long enough for kills to land in them.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "platform/clock/Clock.h"
#include "platform/storage/DocumentDb.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Storage.h"
#include "tests/platform/storage/FaultVfs.h"

namespace K = game::PrefKeys;
using game::DBLocal;

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s <data dir> <kdf rounds> <seed> [<sync delay us>]\n", argv[0]);
        return 2;
    }
    engine::Log::SetSink([](std::string_view) {});
    std::unique_ptr<glimmer_test::FaultVfs> slowDisk;
    if (argc == 5) {
        slowDisk = std::make_unique<glimmer_test::FaultVfs>();
        slowDisk->DelaySyncs(std::chrono::microseconds(std::strtoll(argv[4], nullptr, 10)));
    }
    platform::storage::StorageSettings settings;
    settings.dataDir = argv[1];
    settings.password = "Crash1Test2Password3Value45";
    settings.kdfIterations = std::atoi(argv[2]);
    // Small logs: the worker copies them back and starts them over every
    // few frames, so kills land in the middle of that too.
    settings.checkpointPages = 24;
    if (const std::string error = platform::storage::OpenShared(settings); !error.empty()) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    auto& storage = *platform::storage::Shared();
    auto& prefs = storage.Prefs();
    DBLocal& db = DBLocal::Instance();
    db.Init();
    storage.CommitFrame();

    // Carry on from what the files hold.
    std::map<int, game::CharacterDataTree> owned;
    for (const auto& save : db.ReadAllCharacterInfo().value_or(std::vector<game::MyCharacterSave>{})) {
        owned[save.CharID].LoadSave(save);
    }
    game::BannerHistory limited =
        db.ReadPullHistory(K::kLimited).value_or(game::BannerHistory{std::string(K::kLimited), {}, std::nullopt});
    if (!limited.PulledItems) limited.PulledItems.emplace();
    int unlocked = storage.Persistent().GetCollection("UnlockedBanners").Count();
    auto framesGeneral = storage.General().GetCollection("CrashFrames");
    auto framesPersistent = storage.Persistent().GetCollection("CrashFrames");
    storage.CommitFrame();
    if (write(STDOUT_FILENO, "r", 1) != 1) return 4;

    engine::FastRng rng(static_cast<std::uint64_t>(std::strtoull(argv[3], nullptr, 10)));
    const int pool[] = {5, 17, 18, 19, 23, 1002, 1003, 1010, 2000, 3000};
    const auto pity5 = K::Pity5(K::kLimited);
    const auto pity4 = K::Pity4(K::kLimited);
    const auto bannerTotal = K::BannerTotalPull(K::kLimited);
    for (;;) {
        const int fates = K::PlayerFates.Get(prefs);
        const std::uint32_t pick = rng.Below(10);
        bool unlockFrame = false;
        if (fates < 10) {
            K::PlayerFates.Set(prefs, fates + 100);
            prefs.SetInt("crashClaims", prefs.GetInt("crashClaims", 0) + 1);
        } else if (pick < 8) {
            K::PlayerFates.Set(prefs, fates - 10);
            std::set<int> fresh;
            for (int i = 0; i < 10; ++i) {
                const int id = pool[rng.Below(static_cast<std::uint32_t>(std::size(pool)))];
                pity5.Set(prefs, (pity5.Get(prefs) + 1) % 90);
                pity4.Set(prefs, (pity4.Get(prefs) + 1) % 10);
                K::PlayerTotalPull.Set(prefs, K::PlayerTotalPull.Get(prefs) + 1);
                bannerTotal.Set(prefs, bannerTotal.Get(prefs) + 1);
                auto& ch = owned[id];
                ch.CharID = id;
                if (ch.CopiesOwned++ == 0) {
                    ch.JoinTimestamp = DBLocal::ConvertDateTimeToTimestamp(platform::clock::Now());
                    fresh.insert(id);
                }
                db.SaveCharacterInfo(ch);
                limited.PulledItems->push_back(id);
            }
            db.SavePullHistory(limited);
            db.SavePullHistory(game::BannerHistory{"general", std::nullopt, std::vector<int>(fresh.begin(), fresh.end())});
        } else {
            unlockFrame = true;
            db.SaveAddUnlockedBanner(static_cast<float>(100 + unlocked));
            ++unlocked;
            K::PlayerFates.Set(prefs, K::PlayerFates.Get(prefs) + 20);
        }
        const int frame = prefs.GetInt("crashFrames", 0) + 1;
        prefs.SetInt("crashFrames", frame);
        framesGeneral.Upsert({{"_id", "frame"}, {"n", frame}});
        if (unlockFrame) {
            prefs.SetInt("crashPersistentFrame", frame);
            framesPersistent.Upsert({{"_id", "frame"}, {"n", frame}});
        }
        if (!storage.CommitFrame()) return 5;
        if (write(STDOUT_FILENO, "c", 1) != 1) return 4;
    }
}
