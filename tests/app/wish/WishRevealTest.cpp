// A wish from the animation to the grid, through the built screens: which
// animation plays, the reveal one card per tap, the grid's order, marks,
// badges and spacing, skip, close, sharing and the sounds around it.

#include "tests/app/wish/WishScreensFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/SpriteStreamer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "game/presentation/WishDisplayCardItem.h"
#include "platform/assets/AssetSystem.h"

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

// The mark beside the name is what the item is: a weapon's kind, a
// character's element, nothing for a weapon of no known kind. The stars
// belong to the card: centred over the name and inside the art's frame.
TEST_F(WishRevealTest, SplashCardMarksTheItemsKindAndKeepsItsStarsOnTheCard) {
    auto weapon = Pick(5, true);
    auto character = Pick(4, false);
    auto untyped = std::make_shared<game::CharacterDataTree>(*Pick(3, true));
    untyped->WeaponType = game::eWeaponType::None;
    ASSERT_NE(weapon->WeaponType, game::eWeaponType::None);
    struct Case {
        game::CharacterPtr item;
        engine::SpriteRef mark;  // null: no mark shown
    };
    const Case cases[] = {
        {weapon, Results().WeaponTypeSprites.at(static_cast<std::size_t>(weapon->WeaponType) - 1)},
        {character, main->ElementalSprites[static_cast<std::size_t>(character->Element)]},
        {untyped, nullptr},
    };
    for (const Case& c : cases) {
        main->StartWishAnim({c.item}, c.item->Rarity, false);
        host->Frames(1);
        Tap("WishAnim/Sky");
        Tap("SkipAnim");
        host->Seconds(1.6);  // the reveal has settled
        const std::string what = c.item->Nickname();
        ASSERT_EQ(TextOf("SplashName"), what);
        if (c.mark) {
            EXPECT_TRUE(Visible("SplashCard/NamePlate/Element")) << what;
            EXPECT_EQ(Find("SplashCard/NamePlate/Element")->GetComponent<engine::Image>()->sprite, c.mark) << what;
        } else {
            EXPECT_FALSE(Visible("SplashCard/NamePlate/Element")) << what << ": an empty ring is no mark";
        }
        const engine::Rect art = Find("SplashCard/SplashArt")->WorldRect();
        const engine::Rect plate = Find("SplashCard/NamePlate")->WorldRect();
        const engine::Rect stars = Find("StarsRow")->WorldRect();
        EXPECT_NEAR(stars.x + stars.w / 2, art.x + art.w / 2, 1.0f) << what;
        EXPECT_GE(stars.x, art.x) << what;
        EXPECT_LE(stars.x + stars.w, art.x + art.w) << what;
        EXPECT_GE(stars.y, art.y) << what;
        EXPECT_LE(stars.y + stars.h, plate.y) << what << ": the stars sit above the name, not under the plate";
        // Only the item's stars are laid out, centred as a group.
        const engine::Rect first = Find("StarsRow/Star0")->WorldRect();
        const std::string lastPath = "StarsRow/Star" + std::to_string(c.item->Rarity - 1);
        const engine::Rect last = Find(lastPath)->WorldRect();
        EXPECT_NEAR((first.x + last.x + last.w) / 2, art.x + art.w / 2, 1.0f) << what;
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
    // Beside the stars: a character's element, a weapon's kind.
    auto mark = [&](int i) { return Card(i).ElementIco.get(); };
    EXPECT_EQ(mark(1)->sprite, main->ElementalSprites[static_cast<std::size_t>(twin->Element)]);
    EXPECT_EQ(mark(4)->sprite, Card(4).WeaponTypeSprites.at(static_cast<std::size_t>(firstWeapon->WeaponType) - 1));
    EXPECT_TRUE(Shown(4, "ElementAndStarHolder/ElementIco"));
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

TEST_F(TenPullTest, TheTenCardsStandEvenlySpacedAcrossTheScreen) {
    Tap("SkipBtn");
    host->Seconds(2.0);  // every card has slid into place
    std::vector<engine::Rect> cards;
    for (int i = 0; i < 10; ++i) cards.push_back(Find("Grid/Card" + std::to_string(i))->WorldRect());
    const float gap = cards[1].x - (cards[0].x + cards[0].w);
    EXPECT_GT(gap, 4.0f);
    for (int i = 1; i < 10; ++i) {
        EXPECT_NEAR(cards[i].x - (cards[i - 1].x + cards[i - 1].w), gap, 0.5f) << "between cards " << i - 1 << " and " << i;
        EXPECT_FLOAT_EQ(cards[i].y, cards[0].y) << i;
        EXPECT_FLOAT_EQ(cards[i].w, cards[0].w) << i;
    }
    const float left = cards[0].x;
    const float right = engine::Renderer::kCanvasWidth - (cards[9].x + cards[9].w);
    EXPECT_NEAR(left, right, 0.5f) << "the row is centred";
}

TEST_F(TenPullTest, SharingWritesThePictureAndHandsItOver) {
    Tap("SkipBtn");
    Tap("doShare");
    EXPECT_TRUE(Logged("DO SHARE"));
    EXPECT_TRUE(Visible("WishResultView/Logo"));
    EXPECT_FALSE(Visible("CloseBtn"));
    EXPECT_FALSE(Visible("doShare"));
    EXPECT_FALSE(Visible("ShareDoneHint")) << "the hint must not be on the picture";
    ASSERT_TRUE(RunUntilWorkersDone([&] { return !share->Calls().empty(); })) << "nothing reached the share sheet";
    const auto expected = (dir.path() / "cache" / "glimmerfold.png").string();
    ASSERT_EQ(share->Calls().size(), 1u);
    EXPECT_EQ(share->Calls()[0].path, expected);
    EXPECT_EQ(share->Calls()[0].mimeType, "image/png");
    EXPECT_TRUE(share->Calls()[0].fileExisted);
    EXPECT_GT(std::filesystem::file_size(expected), 10000u) << "a full-screen picture";
    // Handed over, the view says how to leave it.
    EXPECT_TRUE(Visible("ShareDoneHint"));
    EXPECT_EQ(TextOf("ShareDoneHint/Text"), platform::Loc().Get("ShareDoneHint", ""));
    EXPECT_FALSE(Visible("CloseBtn"));

    Tap("doneShare");
    EXPECT_TRUE(Logged("done share"));
    EXPECT_FALSE(Visible("WishResultView/Logo"));
    EXPECT_FALSE(Visible("ShareDoneHint"));
    EXPECT_TRUE(Visible("CloseBtn"));
    EXPECT_TRUE(Visible("doShare"));
    EXPECT_FALSE(Visible("doneShare"));

    // Sharing again replaces the one picture; nothing piles up beside it.
    Tap("doShare");
    ASSERT_TRUE(RunUntilWorkersDone([&] { return share->Calls().size() == 2; }));
    EXPECT_EQ(share->Calls()[1].path, expected);
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "cache")) files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"glimmerfold.png"});
}

#ifdef GLIMMER_BUILD_ASSET_DIR
// Pictures come as in the game: from the built art, through the streamer,
// and every capture notes whether the logo was on it.
class SharedLogoTest : public TenPullTest {
protected:
    void SetUp() override {
        TenPullTest::SetUp();
        app::SpriteStreamer::ForgetAll();
        platform::assets::SetShared(std::make_unique<platform::assets::AssetSystem>(
            GLIMMER_BUILD_ASSET_DIR, platform::assets::RendererUploader(host->renderer())));
        host->scene().CreateObject("Streamer").AddComponent<app::SpriteStreamer>();
        logo = Find("WishResultView/Logo")->GetComponent<engine::Image>();
        ASSERT_NE(logo, nullptr);
        engine::Renderer* renderer = &host->renderer();
        platform::share::SetScreenCapture([this, renderer](platform::share::CapturedImage& out, std::string& err) {
            ++captures;
            logoThere = logo->gameObject().activeInHierarchy() && logo->sprite->Loaded();
            out.width = engine::Renderer::kCanvasWidth;
            out.height = engine::Renderer::kCanvasHeight;
            return renderer->ReadPixels(out.rgba, err);
        });
    }
    void TearDown() override {
        platform::assets::SetShared(nullptr);
        app::SpriteStreamer::ForgetAll();
        TenPullTest::TearDown();
    }
    void Share() {
        Tap("SkipBtn");
        host->Seconds(1.0);
        Tap("doShare");
    }

    engine::Image* logo = nullptr;
    int captures = 0;
    bool logoThere = false;
};

// The logo is hidden until the player shares, and pictures are fetched only
// once shown: the first share of a run must still carry the logo.
TEST_F(SharedLogoTest, TheFirstShareWaitsForTheLogoPictureBeforeCapturing) {
    ASSERT_FALSE(logo->sprite->Loaded()) << "the logo's picture must not be there before its first share";
    Share();
    ASSERT_TRUE(RunUntilWorkersDone([&] { return !share->Calls().empty(); })) << "nothing reached the share sheet";
    EXPECT_EQ(captures, 1);
    EXPECT_TRUE(logoThere) << "the picture was taken before the logo had arrived";
    EXPECT_FALSE(Logged("share: the logo's picture did not come; capturing without it"));
}

// A logo picture that cannot be read never arrives: the share waits its
// while for it, then is taken and handed over without it.
TEST_F(SharedLogoTest, ALogoThatNeverComesIsLeftOffAfterTheWait) {
    auto unreadable = std::make_shared<engine::Sprite>();
    unreadable->address = "Assets/Art/UI/NoSuchLogo.png";
    logo->sprite = unreadable;
    Results().logoWait = std::chrono::milliseconds(50);
    Share();
    ASSERT_TRUE(RunUntilWorkersDone([&] { return !share->Calls().empty(); })) << "the share waited for ever";
    EXPECT_EQ(captures, 1);
    EXPECT_FALSE(logoThere);
    EXPECT_TRUE(Logged("share: the logo's picture did not come; capturing without it"));
    EXPECT_TRUE(share->Calls()[0].fileExisted);
    EXPECT_TRUE(Visible("ShareDoneHint"));
}
#endif

// When the picture cannot be handed over there is nothing to wait for: the
// grid gets its controls back at once instead of staying in the share view.
// That holds for a sheet that fails and for a device with no sheet at all.
TEST_F(TenPullTest, AShareThatFailsGivesTheControlsBack) {
    Tap("SkipBtn");
    for (const bool sheetInstalled : {true, false}) {
        platform::share::SetShared(sheetInstalled ? std::make_unique<platform::share::DesktopShareSheet>("/nonexistent/opener")
                                                  : nullptr);
        share = nullptr;
        lines.clear();
        Tap("doShare");
        ASSERT_TRUE(RunUntilWorkersDone([&] { return Visible("doShare"); })) << "stuck in the share view, sheet " << sheetInstalled;
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("share failed: ", 0) == 0; }));
        EXPECT_TRUE(Visible("CloseBtn"));
        EXPECT_FALSE(Visible("WishResultView/Logo"));
        EXPECT_FALSE(Visible("doneShare"));
        EXPECT_FALSE(Visible("ShareDoneHint"));
        EXPECT_FALSE(Results().shareInFlight());
    }
}

}  // namespace
}  // namespace glimmer_test
