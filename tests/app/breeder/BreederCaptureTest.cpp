// The breeder and the character card with the game's real pictures, for a
// person to look at: the pictures are written only when GLIMMER_CAPTURE_DIR
// names a folder. The test itself checks that every doll on the stage and
// on the card was drawn whole from the built part pictures.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "app/SpriteStreamer.h"
#include "app/screens/BreederScreens.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "game/breeder/DollBreederView.h"
#include "game/breeder/DollHolder2D.h"
#include "game/collection/CharShareView.h"
#include "game/persistence/PrefKeys.h"
#include "platform/assets/AssetSystem.h"
#include "tests/app/collection/ArchiveFixture.h"

namespace glimmer_test {
namespace {

#ifdef GLIMMER_BUILD_ASSET_DIR
class BreederCaptureTest : public ArchiveTest {
protected:
    void SetUp() override {
        setenv("GLIMMER_ASSET_DIR", GLIMMER_BUILD_ASSET_DIR, 1);
        ArchiveTest::SetUp();
        app::SpriteStreamer::ForgetAll();
        platform::assets::SetShared(std::make_unique<platform::assets::AssetSystem>(
            GLIMMER_BUILD_ASSET_DIR, platform::assets::RendererUploader(host->renderer())));
    }
    void TearDown() override {
        ArchiveTest::TearDown();
        platform::assets::SetShared(nullptr);
        app::SpriteStreamer::ForgetAll();
    }
    void Capture(const std::string& name) {
        const char* dirName = std::getenv("GLIMMER_CAPTURE_DIR");
        if (!dirName || !*dirName) return;
        std::string error;
        ASSERT_TRUE(host->Screenshot(std::string(dirName) + "/" + name, error)) << error;
    }
    // Every shown layer of `doll` has its picture, and no mix answer is owed.
    static bool Drawn(const game::DollHolder2D& doll) {
        if (doll.pendingMixAnswers() > 0) return false;
        int shown = 0;
        for (const auto& h : doll.charImgs) {
            const engine::Image* img = h.get();
            if (!img || !img->gameObject().activeSelf()) continue;
            if (!img->sprite || !img->sprite->texture) return false;
            ++shown;
        }
        return shown >= 8;
    }
    // Frames until every doll is drawn: the pictures are decoded on the
    // asset system's worker, so the bound is wall time.
    bool AwaitDolls(const std::vector<const game::DollHolder2D*>& dolls) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            bool all = true;
            for (const auto* d : dolls) all = all && Drawn(*d);
            if (all) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            host->Frames(1);
        }
    }
};

TEST_F(BreederCaptureTest, ThreeParentsAndTheirChildStandDrawnAndTheCardShowsThem) {
    engine::Random::Seed(1313);
    game::PrefKeys::PlayerPrimos.Set(25);
    const auto& chars = Main()->CharData.data;
    std::vector<game::CharacterPtr> party;
    for (const auto& ch : chars)
        if (ch->BodyType != game::eBodyType::None && party.size() < 3) {
            ch->CopiesOwned = 1;  // the hub offers owned characters only
            party.push_back(ch);
        }
    ASSERT_TRUE(app::OpenBreeder(host->scene(), party));
    host->Frames(1);
    auto* view = host->scene().FindComponent<game::DollBreederView>(true);
    std::vector<const game::DollHolder2D*> dolls;
    for (std::size_t i = 0; i < party.size(); ++i) dolls.push_back(view->charHolders2D[i].get());
    ASSERT_TRUE(AwaitDolls(dolls)) << "the parents' parts never arrived";
    Tap("DollBreederView/ActionBar/doBreed");
    dolls.push_back(view->charMixed.get());
    ASSERT_TRUE(AwaitDolls(dolls)) << "the child's parts never arrived";
    EXPECT_EQ(view->result()->CurseSave.size(), 16u) << "every part of the child came from a parent";
    host->Seconds(0.5);
    Capture("h13-breeder.png");

    Tap("DollBreederView/ActionBar/saveBreed");
    auto* card = host->scene().FindComponent<game::CharShareView>(true);
    ASSERT_TRUE(AwaitDolls({dynamic_cast<const game::DollHolder2D*>(card->charToShare.get())}));
    host->Seconds(0.3);
    Capture("h13-save-panel.png");
    Tap("CharShareView/doShare");
    host->Seconds(0.3);
    Capture("h13-share-card.png");
    EXPECT_FLOAT_EQ(card->LeftEdge(), 410.0f);
}
#endif

}  // namespace
}  // namespace glimmer_test
