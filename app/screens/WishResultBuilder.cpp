/*
 * Builds the result view of a wish as one tree and hands its controller the pieces to drive. Later
 * children draw over earlier ones, so the splash and grid lie under the buttons, and the
 * full-screen share control lies over those. The grid, logo, buttons and hint each start inactive,
 * as does the view itself, so showing the view brings up none of them.
 */
#include "app/screens/WishScreenParts.h"

#include "app/screens/ScreenKit.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/presentation/WishDisplayCardItem.h"
#include "game/presentation/WishResultController.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using namespace kit;

// `mvc` may be null: it is only stored and passed on to the cards here, never dereferenced.
game::WishResultController& BuildWishResults(GameObject& parent, game::MainWishViewController* mvc) {
    GameObject& view = parent.AddChild("WishResultView");
    view.Stretch();
    NightSky(view, "Backdrop", 0.7f);  // taps anywhere reveal the next item
    view.AddComponent<engine::Button>();
    auto& rc = view.AddComponent<game::WishResultController>();
    rc.MainVC = mvc;
    rc.WeaponTypeSprites = WeaponTypeMarks();

    BuildSplashCard(view, rc);

    GameObject& grid = view.AddChild("Grid");
    grid.Stretch();
    for (int i = 0; i < 10; ++i) rc.WishDisplayCardObjs.emplace_back(BuildGridCard(grid, i, mvc).gameObject());
    rc.CardAnim = &grid.AddComponent<engine::Animator>(AnimClips("WishCards"));
    grid.SetActive(false);

    auto& logo = Picture(view, "Logo", 60, 40, 420, 132, UiArt("Logo"));
    logo.gameObject().SetActive(false);

    // Skip spans x 1660 to 1880 and close 1780 to 1876 at the same height, so they overlap: with
    // both active, close would cover part of skip.
    auto& skip = RoundButton(view, "SkipBtn", 1920 - 260, 40, 220, 80, Tr("Skip", "Skip"));
    game::AddPlaySound(skip, game::ClipToPlay::whoosh);
    auto& close = RoundButton(view, "CloseBtn", 1920 - 140, 40, 96, 96, "X");
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    auto& share = RoundButton(view, "doShare", 1920 - 300, 1080 - 140, 250, 90, Tr("Share", "Share"), kGold);
    if (auto* t = share.gameObject().GetComponentInChildren<engine::Text>(true)) t->color = kInkDark;
    game::AddPlaySound(share, game::ClipToPlay::publish);
    // Ending the share is a tap anywhere: the control itself must not show
    // on the captured picture.
    auto& doneBg = FullScreen(view, "doneShare", nullptr, Color{0, 0, 0, 0});
    // The picture is fully clear but must still take taps. While active it covers the whole view,
    // so it gets them ahead of the buttons built before it.
    doneBg.raycastTarget = true;
    auto& done = doneBg.gameObject().AddComponent<engine::Button>();
    done.targetGraphic = &doneBg;
    done.pressedColor = Color::White();
    for (engine::Button* b : {&skip, &close, &share, &done}) b->gameObject().SetActive(false);
    // Shown once the picture is taken: without it the share view gives no
    // clue that a tap anywhere leads back.
    auto& hintBg = Panel(view, "ShareDoneHint", 960 - 330, 1080 - 124, 660, 76, Color{0.03f, 0.04f, 0.10f, 0.85f}, 38);
    // The hint lies above the share control, so panel and label both let taps through to it.
    hintBg.raycastTarget = false;
    auto& hint = Label(hintBg.gameObject(), "Text", 0, 0, 660, 76, Tr("ShareDoneHint", "Tap anywhere to go back"),
                            30, kInk, engine::TextAnchor::MiddleCenter);
    hint.raycastTarget = false;
    hintBg.gameObject().SetActive(false);

    rc.SkipBtn = &skip;
    rc.CloseBtn = &close;
    rc.doShare = &share;
    rc.doneShare = &done;
    rc.Logo = logo.gameObject();
    rc.shareDoneHint = hintBg.gameObject();
    rc.hideStuff = {close.gameObject()};
    view.SetActive(false);
    return rc;
}

}  // namespace app
