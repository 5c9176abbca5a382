// Pictures of the archive and of a doll, for a person to look at: written
// only when GLIMMER_CAPTURE_DIR names a folder. The test itself checks that
// the doll's layers all arrived and stack as one figure.
#include <chrono>
#include <cstdlib>

#include "engine/core/Random.h"
#include <filesystem>

#include "app/SpriteStreamer.h"
#include "engine/ui/Image.h"
#include "game/breeder/DollHolder2D.h"
#include "game/breeder/TraitMixing.h"
#include "platform/assets/AssetSystem.h"
#include "tests/app/collection/ArchiveFixture.h"
#include "tests/support/Workers.h"

namespace glimmer_test {
namespace {

#ifdef GLIMMER_BUILD_ASSET_DIR
class ArchiveCaptureTest : public ArchiveTest {
protected:
    void SetUp() override {
        setenv("GLIMMER_ASSET_DIR", GLIMMER_BUILD_ASSET_DIR, 1);
        ArchiveTest::SetUp();
    }
    void UseRealPictures() {
        app::SpriteStreamer::ForgetAll();
        platform::assets::SetShared(std::make_unique<platform::assets::AssetSystem>(
            GLIMMER_BUILD_ASSET_DIR, platform::assets::RendererUploader(host->renderer())));
        real = true;
    }
    void TearDown() override {
        ArchiveTest::TearDown();
        if (real) {
            platform::assets::SetShared(nullptr);
            app::SpriteStreamer::ForgetAll();
        }
    }
    void Capture(const std::string& name) {
        const char* dirName = std::getenv("GLIMMER_CAPTURE_DIR");
        if (!dirName || !*dirName) return;
        std::string error;
        ASSERT_TRUE(host->Screenshot(std::string(dirName) + "/" + name, error)) << error;
    }
    bool real = false;
};

TEST_F(ArchiveCaptureTest, TheDollOfAnOwnedCharacterStandsAssembledAndBlinks) {
    UseRealPictures();
    const game::CharacterPtr ch = Main()->CharData.data.back();
    ch->CopiesOwned = 3;
    // A bred character made of two others' parts, for its tile.
    const auto& a = Main()->CharData.data[1];
    const auto& b = Main()->CharData.data[6];
    auto bred = std::make_shared<game::CharacterDataTree>();
    bred->CharID = 2002;
    bred->MemeName = "Quinarl";
    bred->BodyType = a->BodyType;
    bred->Rarity = 5;
    bred->CursedHairColor = game::SerializableColor(0.55f, 0.35f, 0.6f, 1);
    bred->CursedSkinColor = game::SerializableColor(a->SkinColor);
    for (const auto* group : {&game::StandardDollParts().hair, &game::StandardDollParts().clothing,
                              &game::StandardDollParts().special})
        for (std::size_t i = 0; i < group->size(); ++i) {
            const auto& from = i % 2 ? a : b;
            bred->CurseSave[(*group)[i]] = from->Name + "/" + std::to_string(from->CharID);
        }
    game::PutCursed(Main()->CursedCharRef, bred);
    OpenArchive();
    host->Seconds(1.0);
    Capture("h12-archive.png");
    TapTile(Archive()->savedPortraitLookup[ch->CharID]->gameObject());
    Tap("CharacterArchiveView/Detail/IcoGene");
    ASSERT_TRUE(Visible("CharacterArchiveView/Detail/doll2D"));
    auto* doll = dynamic_cast<game::DollHolder2D*>(Archive()->doll2D.get());
    ASSERT_NE(doll, nullptr);
    // The layers' pictures come from the asset worker: wait for it, not for
    // frames. A layer shows only once its picture came, so "every shown layer
    // has its picture" also holds before any came: the wait ends only once
    // some did and the worker has nothing left (answers may ask again, for
    // the default part).
    const auto allLayersLoaded = [&] {
        bool any = false;
        for (auto& layer : doll->charImgs)
            if (auto* img = layer.get(); img && img->gameObject().activeSelf()) {
                if (!(img->sprite && img->sprite->Loaded())) return false;
                any = true;
            }
        return any && platform::assets::Shared().WaitForWorker(std::chrono::milliseconds(0));
    };
    host->Seconds(1.5);
    EXPECT_TRUE(StepUntilWorkersDone(*host, allLayersLoaded));
    int shown = 0;
    for (auto& layer : doll->charImgs)
        if (auto* img = layer.get(); img && img->gameObject().activeSelf()) {
            ++shown;
            EXPECT_TRUE(img->sprite && img->sprite->Loaded()) << img->gameObject().name();
        }
    EXPECT_GE(shown, 12) << "a whole figure has at least head, face, hair, body and clothes";
    Capture("h12-doll-full.png");
    // The lids close when the blink comes (its rhythm is the rig test's).
    doll->StopAllRoutines();
    doll->blinked = true;
    doll->StartRoutine(doll->blink(0.0f));
    bool blinked = false;
    for (int i = 0; i < 10 && !blinked; ++i) {
        host->Frames(1);
        blinked = Visible("doll2D/Fit/Doll/HeadFront/eyesblink");
        if (blinked) Capture("h12-doll-blink.png");
    }
    EXPECT_TRUE(blinked);

    // The bred character: its tile shows the bust of its doll.
    TapTile(Archive()->savedCursedPortraits.front()->gameObject());
    Archive()->CharScroll->SetVerticalNormalizedPosition(0.0f);
    host->Seconds(1.0);
    EXPECT_TRUE(Visible("Detail/doll2D"));
    Capture("h12-bred-tile-and-doll.png");

    // A fresh mix of two parents of different bodies, drawn by the same rig.
    game::CharacterPtr chibi, adult;
    for (const auto& c : Main()->CharData.data) {
        if (c->BodyType == game::eBodyType::ChibiF && !chibi) chibi = c;
        if (c->BodyType == game::eBodyType::AdultM && !adult) adult = c;
    }
    ASSERT_TRUE(chibi && adult);
    engine::Random::Seed(21);
    doll->MixChars({chibi, adult});
    host->Seconds(1.0);
    EXPECT_TRUE(StepUntilWorkersDone(*host, [&] { return doll->pendingMixAnswers() == 0; }));
    EXPECT_FALSE(doll->cursedChar->CurseSave.empty());
    Capture("h12-mix.png");
}
#endif

}  // namespace
}  // namespace glimmer_test
