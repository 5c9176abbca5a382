/*
 * Builds the shared pop-up as one dimmed full-screen object holding seven overlapping cards and a
 * single close button. Each card builder creates its widgets hidden and stores pointers to the
 * ones that change later in the controller or in the pop-up component, many of them with empty
 * text to be filled in afterwards. The controller and the component are linked to each other
 * before any card is built, and the whole pop-up is switched off at the end.
 */
#include "app/screens/PopConvertBuilder.h"

// One card per panel, all the same size and place, so switching panels never
// moves the close button.

#include <string>

#include "app/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/rewards/PrimoPopTxtView.h"
#include "game/wallet/Wallet.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using namespace kit;

namespace {

// Centred on the 1920 by 1080 layout: (1920 - 1000) / 2 = 460 and (1080 - 700) / 2 = 190.
constexpr float kCardX = 460, kCardY = 190, kCardW = 1000, kCardH = 700;

// Makes an empty card with a header strip and a title, and returns it inactive. Showing a panel
// therefore takes two steps, activating the card and activating the pop-up around it. The child
// name "Title" matters, because several builders look it up straight after this call. The title
// stops at 840 of the card's 1000 width, which leaves room for the close button starting at 890.
GameObject& Card(GameObject& pop, const char* name, const std::string& title) {
    auto& card = Panel(pop, name, kCardX, kCardY, kCardW, kCardH, Color{0.93f, 0.91f, 0.86f, 1.0f}, 32);
    GameObject& o = card.gameObject();
    auto& head = Panel(o, "Header", 0, 0, kCardW, 96, Color{0.17f, 0.20f, 0.31f, 1.0f}, 32);
    head.raycastTarget = false;
    Label(o, "Title", 40, 0, kCardW - 200, 96, title, 36, kInk, TextAnchor::MiddleLeft, true);
    o.SetActive(false);
    return o;
}

// A text line with a margin of 60 on both sides. Position and height are relative to the card, so
// callers stack lines by choosing y values that don't run into the button row at 580.
engine::Text& Body(GameObject& card, const std::string& name, float y, float h, const std::string& text, int size = 30,
                   TextAnchor anchor = TextAnchor::MiddleCenter) {
    return Label(card, name, 60, y, kCardW - 120, h, text, size, kInkDark, anchor);
}

// The main button of a card. With the default x and width it is centred, since (1000 - 340) / 2 =
// 330, and its top is at 700 - 120 = 580. An empty caption creates no text child, which lets a
// caller put its own label inside.
engine::Button& Action(GameObject& card, const std::string& name, const std::string& caption, float x = 330,
                       float w = 340) {
    return MakeButton(card, name, x, kCardH - 120, w, 84, Color{0.22f, 0.26f, 0.40f, 1.0f}, caption, 30);
}

// The amount row: an icon and "x N".
engine::Text& Amount(GameObject& card, const std::string& name, float x, float y, const std::string& art) {
    // The icon's object name is the label's name plus "Ico". The label starts empty, and the
    // caller keeps the returned reference so that the amount can be written later.
    Picture(card, name + "Ico", x, y, 72, 72, UiArt(art));
    return Label(card, name, x + 80, y, 200, 72, "", 32, kInkDark, TextAnchor::MiddleLeft, true);
}

// The claim button has two faces in the same 340 by 84 area, a plain "Watch ad" text and an icon
// with "Claim". Both are built active and handed over as objects rather than as texts, so a whole
// face can be switched on or off; with both on they would overlap.
void BuildAdPanel(GameObject& pop, game::MainWishViewController& mvc, game::PrimoPopTxtView& view) {
    GameObject& c = Card(pop, "ad", Tr("ObtainPrimosTitle", "Glimmerstones"));
    if (auto* title = c.Find("Title")) view.ad_Title = title->GetComponent<engine::Text>();
    Picture(c, "Primogem", 430, 120, 140, 140, UiArt("Primogem"));
    view.ad_count = &Body(c, "ad_count", 270, 50, "", 34);
    view.ad_desc = &Body(c, "ad_desc", 330, 140, "", 26);
    view.FreemoRemainTimer = &Body(c, "FreemoRemainTimer", 476, 50, "", 26);
    auto& claim = Action(c, "DoWatchAd", "");
    auto& watch = Label(claim.gameObject(), "ad_watchAdTxt", 0, 0, 340, 84, Tr("WatchAd", "Watch ad"), 28, kInk,
                        TextAnchor::MiddleCenter, true);
    view.ad_watchAdTxt = &watch.gameObject();
    auto& whale = Node(claim.gameObject(), "ad_whaleIco", 0, 0, 340, 84);
    Picture(whale, "Icon", 60, 14, 56, 56, UiArt("Primogem"));
    Label(whale, "Text", 110, 0, 200, 84, Tr("Claim", "Claim"), 30, kInk, TextAnchor::MiddleCenter, true);
    view.ad_whaleIco = &whale;
    // The same button is stored twice, once for the pop-up component and once for the controller,
    // so replacing it means updating both fields.
    view.GetFreemosButt = &claim;
    mvc.DoWatchAdBtn = &claim;
}

void BuildPrimoPanel(GameObject& pop, game::MainWishViewController& mvc) {
    GameObject& c = Card(pop, "primo", Tr("ConvertBalls_Title", "Not enough Fates"));
    Picture(c, "Primogem", 300, 130, 130, 130, UiArt("Primogem"));
    Label(c, "Arrow", 440, 130, 120, 130, ">", 64, kInkDark, TextAnchor::MiddleCenter, true);
    // Blue on the standard banner, pink elsewhere, like every fate picture.
    mvc.FateIcoImgs.push_back(&Picture(c, "Fate", 570, 130, 130, 130, UiArt("FatePink")));
    mvc.ConvertPrimoDesc = &Body(c, "ConvertPrimoDesc", 290, 220, "", 30);
    mvc.DoConvertPrimoBtn = &Action(c, "DoConvertPrimo", Tr("Exchange", "Exchange"));
}

void BuildBuyFatePanel(GameObject& pop, game::MainWishViewController& mvc) {
    GameObject& c = Card(pop, "buyFate", "");
    // The title is created empty and its text component is given to the controller, which needs it
    // to name what is being bought.
    if (auto* title = c.Find("Title")) mvc.BuyMoreTitleType = title->GetComponent<engine::Text>();
    mvc.FateIcoImgs.push_back(&Picture(c, "Fate", 430, 120, 140, 140, UiArt("FatePink")));

    // The price turns red when the balance cannot pay one fate and is white
    // otherwise, so it sits on a dark pill.
    GameObject& primoHolder = Panel(c, "FatePriceHolder", 360, 280, 280, 72, kInkDark, 36).gameObject();
    Picture(primoHolder, "Icon", 0, 0, 72, 72, UiArt("Primogem"));
    mvc.FatePriceTxt = &Label(primoHolder, "FatePriceTxt", 84, 0, 196, 72,
                              std::to_string(game::Wallet::Price(game::Currency::Primos)), 34, kInk, TextAnchor::MiddleLeft, true);
    // Takes exactly the same rectangle as the primogem holder above, so the two prices are
    // alternatives and cannot be read together.
    GameObject& glitterHolder = Panel(c, "GlitterPriceHolder", 360, 280, 280, 72, kInkDark, 36).gameObject();
    Picture(glitterHolder, "Icon", 0, 0, 72, 72, UiArt("Starglitter"));
    mvc.GlitterPriceTxt = &Label(glitterHolder, "GlitterPriceTxt", 84, 0, 196, 72,
                                 std::to_string(game::Wallet::Price(game::Currency::Starglitter)), 34, kInk, TextAnchor::MiddleLeft, true);
    // The order is part of the contract: primogem holder first, starglitter holder second.
    mvc.fateGlitterTxtHolders = {&primoHolder, &glitterHolder};

    // The track is an ordinary panel that also carries the slider component, so its own image is
    // what receives presses.
    auto& track = Panel(c, "BuyFateAmountSlider", 160, 400, 680, 28, Color{0.70f, 0.67f, 0.60f, 1.0f}, 14);
    auto& slider = track.gameObject().AddComponent<engine::Slider>();
    slider.targetGraphic = &track;
    slider.wholeNumbers = true;
    slider.minValue = 1;
    // Minimum and maximum are both 1, so the slider has a single possible value until a larger
    // maximum is set. The amount label below starts at "1" to match.
    slider.maxValue = 1;
    auto& fill = Panel(track.gameObject(), "Fill", 0, 0, 680, 28, kGold, 14);
    // The fill lies over the track and must not take presses meant for the slider. Its fixed
    // rectangle is replaced by the stretch on the next line, and from then on the slider works on
    // it through fillRect.
    fill.raycastTarget = false;
    fill.gameObject().Stretch();
    slider.fillRect = &fill.gameObject();
    // The slider pins the handle to the value on a zero-width anchor spanning
    // the track's height: 56 wide centred on the value, and 28 taller than the
    // track so it stands out by 14 above and below. A press on the handle
    // reaches the slider, so it can be grabbed wherever it is drawn.
    auto& handle = Panel(track.gameObject(), "Handle", -28, -14, 56, 28, Color{0.22f, 0.26f, 0.40f, 1.0f}, 28);
    slider.handleRect = &handle.gameObject();
    mvc.BuyFateAmountSlider = &slider;
    mvc.SliderAmount = &Label(c, "SliderAmount", 160, 450, 680, 60, "1", 34, kInkDark, TextAnchor::MiddleCenter, true);
    mvc.DoBuyMoreFatesBtn = &Action(c, "DoBuyMoreFates", Tr("Buy", "Buy"));
}

void BuildResetPanel(GameObject& pop, game::MainWishViewController& mvc, game::PrimoPopTxtView& view) {
    GameObject& c = Card(pop, "reset", Tr("ResetTitle", "Start over"));
    Body(c, "Desc", 120, 110,
         Tr("ResetDesc", "Every wish, character and counter is cleared. Bred characters and unlocked banners stay."), 28);
    // Each amount is 80 + 200 = 280 wide and the starts are 280 apart, so the three sit edge to
    // edge from 120 to 960. A wider label would run into the next icon.
    view.reset_primoCount = &Amount(c, "reset_primoCount", 120, 270, "Primogem");
    view.reset_pinkCount = &Amount(c, "reset_pinkCount", 400, 270, "FatePink");
    view.reset_blueCount = &Amount(c, "reset_blueCount", 680, 270, "FateBlue");
    // Placed where Action would put it, but made directly because Action has a fixed colour and
    // this button uses the danger one.
    auto& go = MakeButton(c, "DoWatchAdToReset", 330, kCardH - 120, 340, 84, kDanger, "", 30);
    view.reset_buttonDesc = &Label(go.gameObject(), "reset_buttonDesc", 0, 0, 340, 84, "", 30, kInk, TextAnchor::MiddleCenter, true);
    mvc.DoWatchAdToReset = &go;
}

void BuildMailPanel(GameObject& pop, game::MainWishViewController& mvc, game::PrimoPopTxtView& view) {
    GameObject& c = Card(pop, "unlockSpamMail", Tr("MailTitle", "Mail"));
    // The splash is read once, here, so the mail character must be set on the controller before
    // the pop-up is built. Without one the picture simply gets an empty sprite reference.
    Picture(c, "Splash", 300, 110, 400, 300, mvc.CharAloy ? mvc.CharAloy->Splash : engine::SpriteRef{});
    Body(c, "Desc", 420, 80, Tr("MailDesc", "A visitor left you a letter. Watch a short video to meet them."), 28);
    view.AloyRemainTimer = &Body(c, "AloyRemainTimer", 500, 50, "", 26);
    view.GetSpamButt = &Action(c, "GetSpamButt", Tr("Get", "Get"));
}

void BuildUnlockBannerPanel(GameObject& pop, game::PrimoPopTxtView& view) {
    GameObject& c = Card(pop, "unlockBanner", "");
    // After this the card no longer has a child called "Title", so code has to look for the new
    // name. No null check is needed, as Card has just created that child.
    c.Find("Title")->SetName("UnlockBannerTitle");
    // Neither this picture nor the character name below is stored in a field, so their object
    // names are what other code can find them by.
    Picture(c, "UnlockBannerChar", 320, 104, 360, 300);
    Body(c, "UnlockBannerCharName", 404, 50, "", 34).bold = true;
    view.unlock_mainDesc = &Body(c, "unlock_mainDesc", 456, 60, "", 26);
    view.UnlockRemainTimer = &Body(c, "UnlockRemainTimer", 516, 44, "", 24);
    auto& unlock = Action(c, "UnlockBannerButt", "");
    view.unlock_buttonDesc = &Label(unlock.gameObject(), "unlock_buttonDesc", 0, 0, 340, 84, "", 30, kInk,
                                    TextAnchor::MiddleCenter, true);
    view.UnlockBannerButt = &unlock;
}

void BuildReviewPanel(GameObject& pop, game::MainWishViewController& mvc) {
    GameObject& c = Card(pop, "comingSoon", Tr("ReviewTitle", "Enjoying the game?"));
    Picture(c, "Logo", 350, 120, 300, 200, UiArt("Logo"));
    Body(c, "Desc", 340, 120, Tr("ReviewDesc", "A short review helps a lot. Thank you!"), 30);
    // Icon and "x 10" share one parent node, so the incentive can be shown or hidden through a
    // single field.
    auto& incentive = Node(c, "ReviewIncentive", 400, 470, 200, 60);
    Picture(incentive, "Icon", 0, 0, 60, 60, UiArt("FatePink"));
    Label(incentive, "Text", 70, 0, 130, 60, "x 10", 30, kInkDark, TextAnchor::MiddleLeft, true);
    mvc.ReviewIncentive = &incentive;
    mvc.DoReviewApp = &Action(c, "DoReviewApp", Tr("ReviewNow", "Review"));
}

}  // namespace

// Every card is a direct child of the pop-up, in keeping with lookup by panel name. The returned
// object is inactive.
GameObject& BuildPopConvert(GameObject& root, game::MainWishViewController& mvc) {
    auto& dim = Panel(root, "PopConvert", 0, 0, 1920, 1080, Color{0.01f, 0.02f, 0.05f, 0.72f});
    GameObject& pop = dim.gameObject();
    auto& view = pop.AddComponent<game::PrimoPopTxtView>();
    view.MainVC = &mvc;
    mvc.PopConvert = &view;

    BuildAdPanel(pop, mvc, view);
    BuildPrimoPanel(pop, mvc);
    BuildBuyFatePanel(pop, mvc);
    BuildResetPanel(pop, mvc, view);
    BuildMailPanel(pop, mvc, view);
    BuildUnlockBannerPanel(pop, view);
    BuildReviewPanel(pop, mvc);

    // Added after the cards so that it lies on top of whichever one is showing. It is a child of
    // the pop-up, not of a card, so one button serves all seven. With 14 above and 68 high, it is
    // centred in the 96 high header.
    auto& close = MakeButton(pop, "ClosePop", kCardX + kCardW - 110, kCardY + 14, 68, 68,
                             Color{0.93f, 0.91f, 0.86f, 1.0f}, "X", 30, kInkDark);
    // Both callbacks hold a handle instead of the raw reference and check it on use, so a tap
    // after the controller is gone does nothing.
    engine::Handle<game::MainWishViewController> main(&mvc);
    close.onClick.AddListener([main] {
        if (auto* m = main.get()) m->HidePopUp();
    });
    CloseOnBackdrop(pop, [main] {
        if (auto* m = main.get()) m->HidePopUp();
    });
    pop.SetActive(false);
    return pop;
}

}  // namespace app
