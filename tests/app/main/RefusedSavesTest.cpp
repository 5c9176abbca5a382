// A disk that refuses the saves (full, or read-only) in the middle of play:
// whatever the refused frames did is undone in memory as well as in the
// files, so the frames that do commit later never write rolled-back
// copies; no wish is shown that is not kept; the player is told once per
// run of refusals.

#include <map>

#include "tests/app/main/MainScreenFixture.h"
#include "tests/platform/storage/FaultVfs.h"

namespace glimmer_test {
namespace {

namespace keys = game::PrefKeys;
using Op = FaultVfs::Op;

constexpr const char* kNotice = "Your progress could not be saved: the disk is full or read-only.";

class RefusedSavesTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        Tap("ChooseBoy");
        host->Frames(1);
    }

    // Every save from now on fails as a full (or read-only) disk fails it.
    void Refuse(int code) { vfs.Arm({Op::Write, "", 0, false, code}); }

    struct Stored {
        int totalPull = 0;
        int fates = 0;
        std::size_t history = 0;
        int copies = 0;  // of everything a wish gives
    };
    Stored WhatIsStored() {
        Stored s;
        auto& db = game::DBLocal::Instance();
        s.totalPull = Pref(keys::PlayerTotalPull);
        s.fates = Pref(keys::PlayerFates);
        if (auto h = db.ReadPullHistory("limited"); h && h->PulledItems) s.history = h->PulledItems->size();
        const auto saved = db.ReadAllCharacterInfo();
        for (const auto& ch : saved.value())
            if (ch.CharID < 2000) s.copies += ch.CopiesOwned;
        return s;
    }
    int CopiesInMemory() {
        int copies = 0;
        for (const auto& [id, ch] : Main()->CharRef)
            if (id < 2000) copies += ch->CopiesOwned;
        return copies;
    }

    FaultVfs vfs;  // made before the fixture opens the files, so they go through it
};

TEST_F(RefusedSavesTest, RefusedWishesLeaveASaveThatAgreesWithItselfAndThePlayerIsToldOnce) {
    ASSERT_EQ(Pref(keys::PlayerFates), 180);
    int kept = 0;
    int shownNotices = 0;
    for (int wish = 0; wish < 16; ++wish) {
        const bool refused = wish >= 3 && wish < 9;
        if (refused) {
            Refuse(SQLITE_FULL);
        } else {
            vfs.Clear();
        }
        const bool wasShown = Visible("StorageNotice");
        // The first refused wish is drawn before the disk refuses it: the
        // real animation starts, to be closed again with the wish undone.
        if (wish == 3) Main()->StartWishAnim = realStartWishAnim;
        Tap("Wish10");
        host->Frames(1);
        if (!refused) ++kept;
        if (wish == 3) {
            EXPECT_FALSE(Visible("WishVidView")) << "the undone wish is still shown";
            RecordWishAnimation();
        }
        EXPECT_FALSE(wasShown);
        if (Visible("StorageNotice")) {
            ++shownNotices;
            EXPECT_EQ(TextOf("StorageNotice/StorageNoticeTxt"), kNotice);
            Tap("StorageNotice/CloseStorageNotice");
        }
        // The screen shows what the files hold, refused or not.
        EXPECT_EQ(CopiesInMemory(), kept * 10) << "wish " << wish;
        EXPECT_EQ(TextOf("FateCounter"), std::to_string(180 - 10 * kept)) << "wish " << wish;
        EXPECT_EQ(Pulls().currentPity5, keys::Pity5("limited").Get()) << "wish " << wish;
    }
    EXPECT_GT(vfs.Failures(), 0);
    // Only the first refused wish was drawn (and undone); the later ones
    // were not, since saving was known to fail.
    EXPECT_TRUE(Logged("couldn't process wish: the game cannot save"));
    EXPECT_EQ(handed.size(), static_cast<std::size_t>(kept));
    // The first refusal told the player; each refused tap after it answers
    // with the notice again, since nothing else happens.
    EXPECT_EQ(shownNotices, 6);

    Restart();
    const Stored s = WhatIsStored();
    EXPECT_EQ(s.totalPull, kept * 10);
    EXPECT_EQ(s.history, static_cast<std::size_t>(kept * 10));
    EXPECT_EQ(s.copies, kept * 10);
    EXPECT_EQ(s.fates, 180 - 10 * kept);
    EXPECT_EQ(CopiesInMemory(), kept * 10);
}

// Saves refused at the end of an ordinary frame (a balance changed): the
// balances go back, the notice shows once for the whole run of refusals,
// and again for a new run after saving worked in between.
TEST_F(RefusedSavesTest, AFrameRefusedAtItsEndIsUndoneAndEachRunOfRefusalsIsToldOnce) {
    for (const int code : {SQLITE_FULL, SQLITE_READONLY}) {
        SCOPED_TRACE(code);
        const int fates = Pref(keys::PlayerFates);
        Refuse(code);
        keys::PlayerFates.Set(fates + 10);
        Main()->RefreshMoney();
        host->Frames(1);
        EXPECT_EQ(Pref(keys::PlayerFates), fates);
        EXPECT_EQ(TextOf("FateCounter"), std::to_string(fates));
        ASSERT_TRUE(Visible("StorageNotice"));
        EXPECT_EQ(TextOf("StorageNotice/StorageNoticeTxt"), kNotice);
        Tap("StorageNotice/CloseStorageNotice");

        // More refused frames of the same run: not told again.
        for (int i = 0; i < 3; ++i) {
            keys::PlayerPrimos.Set(1);
            host->Frames(1);
            EXPECT_FALSE(Visible("StorageNotice"));
        }
        EXPECT_EQ(Pref(keys::PlayerPrimos), 28800);

        // The disk takes saves again: the next frame that writes commits.
        vfs.Clear();
        keys::PlayerFates.Set(fates + 1);
        host->Frames(1);
        EXPECT_FALSE(game::DBLocal::Instance().SavingFails());
    }
    Restart();
    EXPECT_EQ(Pref(keys::PlayerFates), 182);
}

}  // namespace
}  // namespace glimmer_test
