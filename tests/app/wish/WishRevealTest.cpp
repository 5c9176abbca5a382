// A wish from the animation to the grid, through the built screens: which
// animation plays, the reveal one card per tap, the grid's order, marks and
// badges, skip, close and the sounds around it.

#include "tests/app/wish/WishScreensFixture.h"

#include "engine/ui/Image.h"
#include "game/presentation/WishDisplayCardItem.h"

namespace glimmer_test {
namespace {

class WishRevealTest : public WishScreensTest {};

TEST_F(WishRevealTest, OnePullWonByCapturingRadiancePlaysItsOwnAnimationAndShowsCloseAfterASecond) {
    auto star = Pick(5, false);
    star->CopiesOwned = 1;
    main->PauseMusic();  // what the wish buttons do before the draw
    main->StartWishAnim({star}, 5, true);
    EXPECT_TRUE(Visible("WishAnim"));
    EXPECT_FALSE(Visible("SkipAnim"));
    EXPECT_FALSE(Visible("WishResultView"));
    EXPECT_FALSE(Visible("MultiStars")) << "trail decorations are for multi-pulls";
    host->Frames(1);
    auto* anim = Find("WishAnim")->GetComponent<engine::Animator>();
    EXPECT_EQ(anim->CurrentStateName(), "Wish5StarCR");
    EXPECT_TRUE(Visible("WishAnim/Meteor5CR"));
    EXPECT_FALSE(Visible("WishAnim/Meteor5"));

    ASSERT_TRUE(RunUntil([&] { return Visible("WishResultView"); }, 8.0)) << "the animation never ended";
    EXPECT_FALSE(Visible("WishAnim"));
    EXPECT_EQ(TextOf("SplashName"), star->Nickname());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Visible("StarsRow/Star" + std::to_string(i))) << i;
    EXPECT_TRUE(Visible("SplashCard/Sparkle5"));
    EXPECT_FALSE(Visible("SplashCard/Sparkle4"));
    EXPECT_FALSE(Visible("SkipBtn"));
    EXPECT_FALSE(Visible("Grid"));
    EXPECT_EQ(Find("SplashCard/NamePlate/Element")->GetComponent<engine::Image>()->sprite,
              main->ElementalSprites[static_cast<std::size_t>(star->Element)]);

    host->Seconds(0.9);
    EXPECT_FALSE(Visible("CloseBtn"));
    host->Seconds(0.15);
    EXPECT_TRUE(Visible("CloseBtn"));
    Tap("WishResultView/Backdrop");  // a tap past the only item just stops the jingle
    EXPECT_FALSE(Visible("Grid"));
    Tap("CloseBtn");
    EXPECT_FALSE(Visible("WishResultView"));

    EXPECT_EQ(audio->Log(), (std::vector<std::string>{"music pause", "effects stop", "effects stop",
                                                     "effects clip sfx5star", "effects play", "effects stop",
                                                     "effects once popOut 1", "music resume"}));
}

TEST_F(WishRevealTest, AnimationNameFollowsTheBestRarity) {
    struct Case {
        int rarity;
        bool capturingRadiance;
        const char* state;
    };
    const Case cases[] = {{3, false, "Wish3Star"}, {4, true, "Wish4Star"}, {5, false, "Wish5Star"}, {5, true, "Wish5StarCR"}};
    for (const Case& c : cases) {
        std::vector<game::CharacterPtr> ten(10, Pick(c.rarity, true));
        main->StartWishAnim(ten, c.rarity, c.capturingRadiance);
        EXPECT_TRUE(Visible("MultiStars"));
        host->Frames(1);
        EXPECT_EQ(Find("WishAnim")->GetComponent<engine::Animator>()->CurrentStateName(), c.state);
        // A tap brings the skip button, which goes straight to the reveal.
        Tap("WishAnim/Sky");
        Tap("SkipAnim");
        EXPECT_TRUE(Visible("WishResultView")) << c.state;
        EXPECT_FALSE(Visible("WishAnim"));
        EXPECT_TRUE(Visible("SkipBtn"));
    }
}

// The ten-pull of the grid's own cases: a pair of first copies of one
// 4-star character, a first 3-star weapon, an item at 11 copies.
class TenPullTest : public WishRevealTest {
protected:
    void SetUp() override {
        WishRevealTest::SetUp();
        twin = Pick(4, false, 0);
        twin->CopiesOwned = 2;
        firstWeapon = Pick(3, true, 0);
        firstWeapon->CopiesOwned = 1;
        veteran = Pick(5, false, 1);
        veteran->CopiesOwned = 11;
        oldWeapon = Pick(3, true, 1);
        oldWeapon->CopiesOwned = 4;
        repeat4 = Pick(4, false, 1);
        repeat4->CopiesOwned = 9;
        drawn = {oldWeapon, twin, firstWeapon, oldWeapon, veteran, twin, oldWeapon, repeat4, oldWeapon, oldWeapon};
        oldWeapon->CopiesOwned = 9;  // five copies of it in this wish, four owned before
        main->StartWishAnim(drawn, 5, false);
        host->Frames(1);
        Tap("WishAnim/Sky");
        Tap("SkipAnim");
    }

    game::WishDisplayCardItem& Card(int i) {
        return *Find("Grid/Card" + std::to_string(i))->GetComponent<game::WishDisplayCardItem>();
    }
    bool Shown(int card, const std::string& part) { return Visible("Grid/Card" + std::to_string(card) + "/" + part); }

    game::CharacterPtr twin, firstWeapon, veteran, oldWeapon, repeat4;
    std::vector<game::CharacterPtr> drawn;
};

TEST_F(TenPullTest, RevealsOneCardPerTapThenShowsTheGrid) {
    EXPECT_EQ(TextOf("SplashName"), drawn[0]->Nickname());
    for (std::size_t i = 1; i < drawn.size(); ++i) {
        Tap("WishResultView/Backdrop");
        EXPECT_EQ(TextOf("SplashName"), drawn[i]->Nickname()) << "tap " << i;
        const int r = drawn[i]->Rarity;
        EXPECT_EQ(Visible("SplashCard/Sparkle3"), r < 4);
        EXPECT_EQ(Visible("SplashCard/Sparkle5"), r == 5);
        EXPECT_EQ(Visible("StarsRow/Star4"), r == 5);
        EXPECT_EQ(Visible("StarsRow/Star3"), r >= 4);
        EXPECT_FALSE(Visible("Grid"));
    }
    EXPECT_TRUE(Visible("SkipBtn"));
    EXPECT_FALSE(Visible("CloseBtn"));
    Tap("WishResultView/Backdrop");
    EXPECT_TRUE(Visible("Grid"));
    EXPECT_FALSE(Visible("SplashCard"));
    EXPECT_FALSE(Visible("SkipBtn"));
    EXPECT_TRUE(Visible("CloseBtn"));
    EXPECT_TRUE(Visible("doShare"));
    EXPECT_EQ(Find("Grid")->GetComponent<engine::Animator>()->CurrentStateName(), "WishResultCards");
    // Reveal jingles by rarity: stop, the clip, play for every item.
    const auto sfx = audio->LogOf("effects");
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "clip sfx5star"), 1);
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "clip sfx4star"), 3);
    EXPECT_EQ(std::count(sfx.begin(), sfx.end(), "clip sfx3star"), 6);
}

TEST_F(TenPullTest, GridOrderNewMarksAndBadges) {
    Tap("SkipBtn");
    ASSERT_TRUE(Visible("Grid"));
    // 5-star characters, 4-star characters, 3-star items (first copy first).
    const std::vector<game::CharacterPtr> order{veteran, twin, twin, repeat4, firstWeapon,
                                                oldWeapon, oldWeapon, oldWeapon, oldWeapon, oldWeapon};
    const bool isNew[] = {false, true, false, false, true, false, false, false, false, false};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(Find("Grid/Card" + std::to_string(i) + "/Base/Item")->GetComponent<engine::Image>()->sprite,
                  order[static_cast<std::size_t>(i)]->Splash)
            << "card " << i;
        EXPECT_EQ(Shown(i, "NewIco"), isNew[i]) << "card " << i;
    }
    // The 11-copy 5-star: not new, its copy past the constellation cap.
    EXPECT_TRUE(Shown(0, "ConvertHolder/Convert5Overflow"));
    EXPECT_FALSE(Shown(0, "ConvertHolder/Convert5Constellation"));
    EXPECT_FALSE(Shown(0, "ElementAndStarHolder"));
    // The pair: the first card new with element and stars, the second a constellation.
    EXPECT_FALSE(Shown(1, "ConvertHolder"));
    EXPECT_TRUE(Shown(1, "ElementAndStarHolder"));
    EXPECT_TRUE(Shown(2, "ConvertHolder/Convert4Constellation"));
    EXPECT_FALSE(Shown(2, "ConvertHolder/Convert4Overflow"));
    // Nine copies of a 4-star: overflow.
    EXPECT_TRUE(Shown(3, "ConvertHolder/Convert4Overflow"));
    // 3-star items never carry a badge; their element and stars always show.
    EXPECT_FALSE(Shown(5, "ConvertHolder"));
    EXPECT_TRUE(Shown(5, "ElementAndStarHolder"));
    EXPECT_TRUE(Shown(4, "ElementAndStarHolder/Star2"));
    EXPECT_FALSE(Shown(4, "ElementAndStarHolder/Star3"));
    // Frame colours by rarity.
    auto outline = [&](int i) { return Card(i).Base->gameObject().GetComponent<engine::Outline>()->effectColor; };
    EXPECT_EQ(outline(0), Card(0).RarityColors[2]);
    EXPECT_EQ(outline(1), Card(1).RarityColors[1]);
    EXPECT_EQ(outline(9), Card(9).RarityColors[0]);
}

TEST_F(TenPullTest, SkipJumpsToTheGridOnceAndLaterTapsChangeNothing) {
    Tap("WishResultView/Backdrop");
    Tap("WishResultView/Backdrop");
    Tap("SkipBtn");
    ASSERT_TRUE(Visible("Grid"));
    host->Seconds(2.0);
    auto* cards = Find("Grid")->GetComponent<engine::Animator>();
    const float t = cards->NormalizedTime();
    const auto logBefore = audio->Log().size();
    Tap("WishResultView/Backdrop");
    EXPECT_GE(cards->NormalizedTime(), t) << "the grid animation did not restart";
    EXPECT_TRUE(Visible("Grid"));
    EXPECT_FALSE(Visible("SplashCard"));
    Results().finishResultView();  // a second skip, as a stale button press would
    EXPECT_GE(cards->NormalizedTime(), t);
    const std::vector<std::string> after(audio->Log().begin() + static_cast<std::ptrdiff_t>(logBefore), audio->Log().end());
    EXPECT_EQ(after, std::vector<std::string>{"effects stop"}) << "only the tap's stop of the jingle";
}

TEST_F(TenPullTest, SharingWritesThePictureAndHandsItOver) {
    Tap("SkipBtn");
    Tap("doShare");
    EXPECT_TRUE(Logged("DO SHARE"));
    EXPECT_TRUE(Visible("WishResultView/Logo"));
    EXPECT_FALSE(Visible("CloseBtn"));
    EXPECT_FALSE(Visible("doShare"));
    ASSERT_TRUE(RunUntil([&] { return !share->Calls().empty(); }, 5.0)) << "nothing reached the share sheet";
    const auto expected = (dir.path() / "cache" / "glimmerfold.png").string();
    ASSERT_EQ(share->Calls().size(), 1u);
    EXPECT_EQ(share->Calls()[0].path, expected);
    EXPECT_EQ(share->Calls()[0].mimeType, "image/png");
    EXPECT_TRUE(share->Calls()[0].fileExisted);
    EXPECT_GT(std::filesystem::file_size(expected), 10000u) << "a full-screen picture";

    Tap("doneShare");
    EXPECT_TRUE(Logged("done share"));
    EXPECT_FALSE(Visible("WishResultView/Logo"));
    EXPECT_TRUE(Visible("CloseBtn"));
    EXPECT_TRUE(Visible("doShare"));
    EXPECT_FALSE(Visible("doneShare"));
}

}  // namespace
}  // namespace glimmer_test
