// A new player's wishes from the real main screen: the wish buttons, the
// draw, the animation, the reveal, the grid and its share, then the history.

#include "tests/app/main/MainScreenFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/ui/Selectable.h"
#include "game/presentation/WishResultController.h"
#include "game/presentation/WishVidView.h"
#include "game/presentation/WishtoryView.h"
#include "tests/support/RecordedOutputs.h"
#include "tests/support/Workers.h"

namespace glimmer_test {
namespace {

// Runs taps on the main screen through to the recorded audio and share outputs, with the real wish
// animation in place of the base fixture's recorder. Setup installs the recorders before the base
// setup runs and seeds the random source last, so draws repeat from run to run; teardown undoes
// this in reverse order. The tests tap, step the host by frames or seconds, and compare what is
// shown with the list of drawn characters held by the animation view.
class MainScreenWishTest : public MainScreenTest {
protected:
    void SetUp() override {
#ifdef GLIMMER_BUILD_ASSET_DIR
        setenv("GLIMMER_ASSET_DIR", GLIMMER_BUILD_ASSET_DIR, 1);  // the animation clips
#endif
        const RecordedOutputs outputs = InstallRecordedOutputs(dir.path());
        audio = outputs.audio;
        share = outputs.share;
        MainScreenTest::SetUp();
        Main()->StartWishAnim = realStartWishAnim;  // the real animation, not the fixture's recorder
        CaptureScreenFrom(host->renderer());
        Tap("ChooseBoy");
        previousRandom = engine::Random::SetSource(std::make_unique<engine::SeededSource>(20261222));
    }
    void TearDown() override {
        // Puts back the source that SetUp replaced, even if a test has set its own since, because
        // no test writes to previousRandom.
        engine::Random::SetSource(std::move(previousRandom));
        MainScreenTest::TearDown();
        RemoveRecordedOutputs();
    }
    game::WishVidView& Vid() { return *host->scene().Find("WishVidView", false)->GetComponent<game::WishVidView>(); }
    game::WishResultController& Results() {
        return *host->scene().Find("WishResultView", false)->GetComponent<game::WishResultController>();
    }
    // Tests the condition before each frame and once more after the last, so a state already
    // reached costs no frame. A limit of 8.0 seconds allows 8 x 60 + 1 = 481 frames.
    template <typename Pred>
    bool RunUntil(Pred done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) + 1; ++i) {
            if (done()) return true;
            host->Frames(1);
        }
        return done();
    }

    platform::audio::RecordingAudio* audio = nullptr;
    platform::share::RecordingShareSheet* share = nullptr;
    std::unique_ptr<engine::RandomSource> previousRandom;
};

TEST_F(MainScreenWishTest, OnePullRescuedByCapturingRadiancePlaysItsAnimation) {
    Main()->SetBannerType("limited");
    game::PrefKeys::Pity5("limited").Set(89);
    Main()->SetBannerType("limited");  // reloads the pity: the next pull is a certain 5-star
    // The pull takes these values in order, so the rescued outcome depends on how many random
    // draws it makes and in what sequence; a change to the draw means changing this script too.
    auto script = std::make_unique<engine::ScriptedSource>(std::vector<float>{0.5f, 0.9f, 0.05f});
    script->PushIndex(0);
    engine::Random::SetSource(std::move(script));
    audio->ClearLog();

    Tap("Wish1");
    EXPECT_EQ(Vid().lastAnimState(), "Wish5StarCR");
    ASSERT_EQ(Vid().charList.size(), 1u);
    EXPECT_EQ(Vid().charList[0]->Rarity, 5);
    EXPECT_EQ(game::PrefKeys::Won5050s.Get(), 1) << "the rescue counts as a won 50/50";
    EXPECT_EQ(Find("WishAnim")->GetComponent<engine::Animator>()->CurrentStateName(), "Wish5StarCR");
    EXPECT_FALSE(Visible("SkipAnim"));
    ASSERT_TRUE(RunUntil([&] { return Visible("WishResultView"); }, 8.0));
    EXPECT_EQ(TextOf("SplashName"), Vid().charList[0]->Nickname());
    EXPECT_FALSE(Visible("CloseBtn"));
    host->Seconds(1.05);
    EXPECT_TRUE(Visible("CloseBtn"));
    EXPECT_FALSE(Visible("SkipBtn"));
    Tap("CloseBtn");
    EXPECT_FALSE(Visible("WishResultView"));
    const auto music = audio->LogOf("music");
    // With fewer than two entries, front() and back() would be the same entry or none at all.
    ASSERT_GE(music.size(), 2u);
    EXPECT_EQ(music.front(), "pause");
    EXPECT_EQ(music.back(), "resume");
    const auto sfx = audio->LogOf("effects");
    EXPECT_NE(std::find(sfx.begin(), sfx.end(), "clip sfx5star"), sfx.end());
}

TEST_F(MainScreenWishTest, TenPullRevealGridShareAndHistoryNewestFirst) {
    audio->ClearLog();
    Tap("Wish10");
    auto drawn = Vid().charList;
    ASSERT_EQ(drawn.size(), 10u);
    int best = 3;
    for (const auto& c : drawn) best = std::max(best, c->Rarity);
    // The expected name carries no CR ending, so the seed must not give a rescued 5-star; nine
    // 3-stars and one 4-star, say, expect Wish4Star.
    EXPECT_EQ(Vid().lastAnimState(), "Wish" + std::to_string(best) + "Star");
    EXPECT_TRUE(Visible("MultiStars"));
    host->Seconds(0.5);
    Tap("WishAnim/Sky");
    EXPECT_TRUE(Visible("SkipAnim"));
    ASSERT_TRUE(RunUntil([&] { return Visible("WishResultView"); }, 8.0)) << "the animation ends by itself too";
    host->Frames(1);  // a finger is never faster than a frame
    // Ten cards take ten taps: the first nine each bring up the next name, and the tenth, on the
    // last card, opens the grid.
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(TextOf("SplashName"), drawn[i]->Nickname()) << i;
        Tap("WishResultView/Backdrop");
    }
    ASSERT_TRUE(Visible("Grid"));
    host->Seconds(1.5);
    Tap("doShare");
    ASSERT_TRUE(StepUntilWorkersDone(*host, [&] { return !share->Calls().empty(); }));
    EXPECT_EQ(share->Calls()[0].path, (dir.path() / "cache" / "glimmerfold.png").string());
    EXPECT_TRUE(share->Calls()[0].fileExisted);
    Tap("doneShare");
    Tap("CloseBtn");
    EXPECT_EQ(audio->LogOf("music").back(), "resume");

    Tap("OpenWishtory");
    EXPECT_TRUE(Visible("WishtoryView"));
    auto& hist = *Find("WishtoryView")->GetComponent<game::WishtoryView>();
    auto rows = [&] {
        std::vector<std::string> out;
        for (const auto& r : hist.spawnedItems) out.push_back(r->GetComponentInChildren<engine::Text>(true)->text);
        return out;
    };
    std::vector<std::string> page1, page2;
    // Newest first, five to a page: draws 9 to 5, then 4 to 0. The signed counter matters, since
    // an unsigned one would never fall below 0 and the second loop would not end.
    for (int i = 9; i >= 5; --i) page1.push_back(hist.RowText(*drawn[static_cast<std::size_t>(i)]));
    for (int i = 4; i >= 0; --i) page2.push_back(hist.RowText(*drawn[static_cast<std::size_t>(i)]));
    EXPECT_EQ(rows(), page1);
    Tap("NextPage");
    EXPECT_EQ(rows(), page2);
    // Ten wishes fill two pages of five exactly, so a full page alone must not offer another one.
    EXPECT_FALSE(Find("NextPage")->GetComponent<engine::Button>()->interactable);
}

}  // namespace
}  // namespace glimmer_test
