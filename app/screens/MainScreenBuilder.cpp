/*
 * Builds the main wish screen entirely in code and connects it to the game logic. BuildMainScreen
 * sets the language and sound, puts the controller, banner and pull components on one root object,
 * links them to each other, then runs the section builders from back to front. Each builder
 * creates its widgets under that root and stores them in the controller's fields, which is how the
 * controller reaches them afterwards. The pull engine gets callbacks instead, so it can update
 * text and start the animation without knowing the widgets. WireBackKey is separate and looks the
 * main screen up at each key press.
 */
#include "app/screens/MainScreenBuilder.h"

// Sections: palette tables · wallet bar · side buttons · wish bar · starter
// picker, welcome and blocker · the screen (wiring of the components).
// The shared pop-up lives in PopConvertBuilder.cpp.

#include <array>

#include "app/screens/ArchiveBuilder.h"
#include "app/screens/BannerScreens.h"
#include "app/screens/BattleScreens.h"
#include "app/screens/BreederScreens.h"
#include "app/screens/PopConvertBuilder.h"
#include "app/screens/SaveDataScreens.h"
#include "app/screens/ScreenKit.h"
#include "app/screens/ShowcaseScreens.h"
#include "app/screens/SmallWidgets.h"
#include "app/screens/WishScreens.h"
#include "app/SpriteStreamer.h"
#include "engine/input/EventSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/rewards/PrimoPopTxtView.h"
#include "game/persistence/PrefKeys.h"
#include "game/services/AnalyticsListenerObj.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/BannerView.h"
#include "game/wish/PullEngine.h"
#include "platform/localization/Localization.h"

namespace app {

using namespace kit;

namespace {

// --- Palette tables --------------------------------------------------------

// Theme colours: entry Element - 1 for Pyro .. Cryo, then the weapon banner's
// bronze and the standard banner's indigo.
const std::array<Color, 8> kElementColors = {
    Color{0.84f, 0.36f, 0.25f, 1.0f},  // Pyro
    Color{0.25f, 0.52f, 0.86f, 1.0f},  // Hydro
    Color{0.30f, 0.72f, 0.64f, 1.0f},  // Anemo
    Color{0.60f, 0.40f, 0.84f, 1.0f},  // Electro
    Color{0.45f, 0.70f, 0.26f, 1.0f},  // Dendro
    Color{0.50f, 0.78f, 0.90f, 1.0f},  // Cryo
    Color{0.72f, 0.52f, 0.26f, 1.0f},  // weapon banner
    Color{0.34f, 0.36f, 0.66f, 1.0f},  // standard banner
};

// A name's position is both its dropdown index and the index LanguageOptionText takes, so
// reordering the list changes what an index means. Entry 0 is also the fallback for a bad index.
const std::array<const char*, 16> kLanguageOptions = {
    "English", "繁體中文", "简体中文", "日本語",   "Français",        "Italiano",  "Deutsch",    "Español",
    "한국어",  "ไทย",      "Bahasa Indonesia", "Português", "Русский", "Tiếng Việt", "Polski", "Türkçe",
};

// --- Wallet bar ---------------------------------------------------------------

// One balance: icon, count, and a "+" that opens where more comes from.
struct Pill {
    // Plain pointers into the scene tree: the pill's objects own these components, and this struct
    // only carries them back to the caller.
    engine::Image* icon;
    engine::Text* count;
    engine::Button* plus;
};

// The parts share a width of 190 without touching: the icon covers 6 to 62, the count 64 to 138
// and the button 142 to 186. Widening one means moving the others. The button takes its own name
// from plusName, while the icon and count have the same names in every pill until the caller
// renames them.
Pill MakePill(GameObject& parent, const std::string& name, float x, const std::string& art, const std::string& plusName) {
    auto& bg = Panel(parent, name, x, 0, 190, 64, Color{0.04f, 0.05f, 0.10f, 0.72f}, 32);
    GameObject& o = bg.gameObject();
    auto& icon = Picture(o, "Icon", 6, 4, 56, 56, UiArt(art));
    // The count keeps clear of the icon and the "+", so a long balance
    // shrinks instead of running under them.
    auto& count = Label(o, "Count", 64, 0, 74, 64, "0", 28, kInk, TextAnchor::MiddleCenter, true);
    count.wrap = false;
    count.bestFit = true;
    // The text may shrink from 28 down to 18 before it runs out of room.
    count.minSize = 18;
    auto& plus = MakeButton(o, plusName, 142, 10, 44, 44, kGold, "+", 32, kInkDark);
    return {&icon, &count, &plus};
}

void BuildWallet(GameObject& root, game::MainWishViewController& mvc) {
    // Pills of 190 placed every 204 leave gaps of 14, and the last one ends at 408 + 190 = 598,
    // just inside the bar's 600.
    GameObject& bar = Node(root, "Wallet", 1310, 32, 600, 64);
    const Pill glitter = MakePill(bar, "GlitterPill", 0, "Starglitter", "StartBuyMoreFateGlitter");
    const Pill primos = MakePill(bar, "PrimoPill", 204, "Primogem", "StartWatchAdForPrimos");
    const Pill fates = MakePill(bar, "FatePill", 408, "FatePink", "StartBuyMoreFate");
    // MakePill calls every count "Count"; a name of its own lets a lookup by name tell the three
    // apart.
    glitter.count->gameObject().SetName("GlitterCounter");
    primos.count->gameObject().SetName("PrimoCounter");
    fates.count->gameObject().SetName("FateCounter");
    fates.icon->gameObject().SetName("FateIco");
    mvc.GlitterCounter = glitter.count;
    mvc.PrimoCounter = primos.count;
    mvc.FateCounter = fates.count;
    // The first of three fate icons in this list. BuildWishBar appends those of the two wish
    // buttons, so all of them can change together when the kind of fate does.
    mvc.FateIcoImgs.push_back(fates.icon);
    mvc.StartBuyMoreFateGlitterBtn = glitter.plus;
    mvc.StartWatchAdForPrimosBtn = primos.plus;
    mvc.StartBuyMoreFateBtn = fates.plus;
}

// --- Side buttons ---------------------------------------------------------------

engine::Button& SideButton(GameObject& column, const std::string& name, float y, const std::string& caption,
                           Color colour = Color{0.12f, 0.15f, 0.25f, 0.92f}) {
    auto& b = MakeButton(column, name, 0, y, 180, 70, colour, caption, 24);
    // Some languages' words fill the whole button: keep a margin, shrink if need be.
    if (auto* label = b.gameObject().Find("Text")) {
        // Replaces the label's fixed box with margins of 12 on the left and right, which leaves
        // 156 of the button's 180 for the words.
        label->Stretch(12, 0, 12, 0);
        if (auto* t = label->GetComponent<engine::Text>()) {
            t->wrap = false;
            t->bestFit = true;
            t->minSize = 16;
        }
    }
    return b;
}

// The right edge stays at 190 whatever the width, because x is 190 - width: the default 62 starts
// at 128. On a 180 wide button the badge therefore sticks out by 10 to the right, and by 10 at the
// top.
engine::GameObject& Badge(GameObject& parent, const std::string& name, const std::string& text, float width = 62,
                          Color colour = Color{0.86f, 0.30f, 0.28f, 1.0f}) {
    auto& badge = Panel(parent, name, 190 - width, -10, width, 34, colour, 17);
    // Lets clicks on the badge through to the button beneath it.
    badge.raycastTarget = false;
    auto& t = Label(badge.gameObject(), "Text", 6, 0, width - 12, 34, text, 18, kInk, TextAnchor::MiddleCenter, true);
    t.wrap = false;
    t.bestFit = true;
    t.minSize = 12;
    return badge.gameObject();
}

void BuildSideButtons(GameObject& root, game::MainWishViewController& mvc) {
    GameObject& column = Node(root, "SideButtons", 1724, 140, 180, 790);
    // Nine controls fit above the version label at 868.
    float y = 0;
    // Buttons of 70 every 78 leave gaps of 8. The six before the release text take y to 468, the
    // text adds 34, and two more buttons put the language selector at 658. It ends at 722, or 862
    // on the canvas once the column's 140 is added, so another full row would run into the version
    // label.
    const float step = 78;
    auto& mail = SideButton(column, "CheckMailButt", y, Tr("Mail", "Mail"), Color{0.56f, 0.32f, 0.42f, 0.95f});
    Badge(mail.gameObject(), "MailBadge", "1");
    mvc.CheckMailButt = &mail;
    y += step;
    mvc.OpenWishtory = &SideButton(column, "OpenWishtory", y, Tr("History", "History"));
    y += step;
    auto& archive = SideButton(column, "OpenArchive", y, Tr("Archive", "Archive"));
    // The listener runs long after this function returns, so it captures the scene pointer and not
    // the local references. The button lives in that same scene.
    engine::Scene* scene = &root.scene();
    archive.onClick.AddListener([scene] { OpenArchive(*scene); });
    y += step;
    mvc.DoOpenBattle = &SideButton(column, "DoOpenBattle", y, Tr("Battle", "Battle"));
    y += step;
    mvc.StartReviewApp = &SideButton(column, "StartReviewApp", y, Tr("Review", "Review"));
    y += step;
    auto& sibling = SideButton(column, "BC_GetPrimo", y, Tr("SiblingApp", "Sister app"));
    mvc.BC_GetPrimo = &sibling;
    mvc.BC_Incentive = &Badge(sibling.gameObject(), "BC_Incentive", "+10");
    y += step;
    // Two short lines between the buttons; a longer sentence shrinks to stay there.
    auto& releaseDesc = Label(column, "BC_ReleaseDesc", 0, y - 6, 180, 40, "", 16, kInkSoft, TextAnchor::MiddleCenter);
    releaseDesc.bestFit = true;
    releaseDesc.minSize = 11;
    mvc.BC_ReleaseDesc = &releaseDesc;
    // The release text takes a shorter step than a button: it starts at 462, is 40 high and ends
    // at 502, exactly where the next button begins.
    y += 34;
    mvc.ButtJoinDiscord = &SideButton(column, "ButtJoinDiscord", y, Tr("Community", "Community"));
    y += step;
    mvc.StartPopReset = &SideButton(column, "StartPopReset", y, Tr("Reset", "Reset"), Color{0.40f, 0.16f, 0.18f, 0.95f});
    y += step;

    auto& dropBg = Panel(column, "langSelector", 0, y, 180, 64, Color{0.10f, 0.12f, 0.20f, 0.95f}, 18);
    auto& drop = dropBg.gameObject().AddComponent<engine::Dropdown>();
    drop.targetGraphic = &dropBg;
    auto& caption = Label(dropBg.gameObject(), "Label", 0, 0, 180, 64, "English", 24, kInk, TextAnchor::MiddleCenter, true);
    // Stretching overrides the box given above and keeps 8 free at each side.
    caption.gameObject().Stretch(8, 0, 8, 0);
    caption.wrap = false;  // "Bahasa Indonesia" on one line, a little smaller
    caption.bestFit = true;
    caption.minSize = 14;
    drop.captionText = &caption;
    // The sixteen names open beside the column, wide enough for the longest
    // and short enough to stay below the wallet.
    drop.itemHeight = 44;
    drop.itemFontSize = 24;
    // Sixteen rows of 44 come to 704, so the list stays under this cap. It would take more than
    // twenty languages to reach it.
    drop.maxListHeight = 900;
    drop.listSide = engine::Dropdown::ListSide::Left;
    drop.listWidth = 300;
    // Filled in table order, so the selected option's index can be used with LanguageOptionText
    // directly.
    for (const char* option : kLanguageOptions) drop.options.push_back({option, {}});
    mvc.langSelector = &drop;
}

// --- Wish bar ---------------------------------------------------------------------

engine::Button& WishButton(GameObject& bar, const std::string& name, float x, const std::string& count) {
    // The radius of 56 is half the height, which gives fully round ends. The rim is inset by 6 on
    // all sides, and its radius of 50 is again half its own height, so the two outlines stay
    // parallel.
    auto& bg = Panel(bar, name, x, 0, 360, 112, kCream, 56);
    auto& button = bg.gameObject().AddComponent<engine::Button>();
    button.targetGraphic = &bg;
    auto& rim = Panel(bg.gameObject(), "Rim", 6, 6, 348, 100, Color{0.86f, 0.80f, 0.68f, 1.0f}, 50);
    // The rim lies over the button's target graphic and must not take its clicks.
    rim.raycastTarget = false;
    // Left empty here: only the count is known when the button is built.
    auto& wishTxt = Label(bg.gameObject(), "WishTxt", 0, 12, 360, 50, "", 32, kInkDark, TextAnchor::MiddleCenter, true);
    wishTxt.wrap = false;
    // BuildWishBar finds this picture by its name. Renaming it would not fail, but the icon would
    // silently drop out of FateIcoImgs.
    Picture(bg.gameObject(), "FateIco", 122, 62, 40, 40, UiArt("FatePink"));
    auto& countTxt = Label(bg.gameObject(), "Count", 166, 62, 90, 40, count, 28, kInkDark, TextAnchor::MiddleLeft, true);
    countTxt.wrap = false;
    return button;
}

void BuildWishBar(GameObject& root, game::MainWishViewController& mvc, game::PullEngine& pulls) {
    GameObject& bar = Node(root, "WishBar", 0, 944, 1920, 120);

    // The pity colours are dark on purpose; they sit on a light card.
    auto& pityCard = Panel(bar, "PityCard", 210, 12, 330, 92, Color{0.95f, 0.92f, 0.85f, 0.92f}, 22);
    pityCard.raycastTarget = false;
    auto& pity = Label(bar, "PityCounterTxt", 232, 12, 300, 92, "", 26, kInkDark, TextAnchor::MiddleLeft, true);

    // The marker leads to what is new: it opens the archive.
    auto& alertBg = Panel(bar, "NewCharAlert", 24, 22, 170, 70, Color{0.86f, 0.30f, 0.28f, 0.95f}, 35);
    auto& alertButton = alertBg.gameObject().AddComponent<engine::Button>();
    alertButton.targetGraphic = &alertBg;
    engine::Scene* scene = &root.scene();
    alertButton.onClick.AddListener([scene] { OpenArchive(*scene); });
    auto& alertTxt = Label(alertBg.gameObject(), "Text", 0, 0, 170, 70, Tr("NewItems", "New items!"), 24, kInk,
                           TextAnchor::MiddleCenter, true);
    alertTxt.gameObject().Stretch();
    // Starts hidden; the setNewCharAlert callback below turns it on and off.
    alertBg.gameObject().SetActive(false);
    mvc.NewCharAlert = &alertBg.gameObject();

    auto& wish1 = WishButton(bar, "Wish1", 1140, "x 1");
    auto& wish10 = WishButton(bar, "Wish10", 1530, "x 10");
    mvc.Wish1 = &wish1;
    mvc.Wish10 = &wish10;
    // Must follow BuildWallet if the wallet's icon is to stay first in the list: wallet, single
    // wish, ten wishes.
    for (auto* b : {&wish1, &wish10})
        if (auto* ico = b->gameObject().Find("FateIco")) mvc.FateIcoImgs.push_back(ico->GetComponent<engine::Image>());

    // The pull engine draws into these.
    engine::Handle<engine::Text> pityHandle(&pity);
    engine::Handle<engine::GameObject> alertHandle(&alertBg.gameObject());
    engine::Handle<game::MainWishViewController> main(&mvc);
    // These callbacks belong to the pull engine and may be called after a widget is gone. They
    // hold handles instead of references, so a call for a destroyed object finds null and does
    // nothing.
    pulls.View.setPityText = [pityHandle](const std::string& text) {
        if (auto* t = pityHandle.get()) t->text = text;
    };
    // Goes through the controller and reads GlitterCounter at call time, so it follows the field
    // if another text is assigned to it. Either one missing means no update.
    pulls.View.setGlitterText = [main](std::int32_t balance) {
        if (auto* m = main.get())
            if (auto* t = m->GlitterCounter.get()) t->text = std::to_string(balance);
    };
    pulls.View.setNewCharAlert = [alertHandle](bool visible) {
        if (auto* o = alertHandle.get()) o->SetActive(visible);
    };
    pulls.View.refreshMoney = [main] {
        if (auto* m = main.get()) m->RefreshMoney();
    };
    // StartWishAnim is itself a callback that may be unset. It is checked on each call and not
    // copied here, so it can be assigned after this bar is built; until then the request is
    // dropped.
    pulls.View.startWishAnim = [main](const std::vector<game::CharacterPtr>& chars, int rarity, bool cr) {
        if (auto* m = main.get(); m && m->StartWishAnim) m->StartWishAnim(chars, rarity, cr);
    };
}

// --- Starter picker, welcome, blocker -----------------------------------------------------

void BuildStarterPicker(GameObject& root, game::MainWishViewController& mvc, const game::Catalogue& cat) {
    auto& dim = Panel(root, "McChooserObj", 0, 0, 1920, 1080, Color{0.02f, 0.03f, 0.07f, 0.93f});
    GameObject& picker = dim.gameObject();
    Label(picker, "Title", 0, 90, 1920, 90, Tr("ChooseTraveler", "Choose your traveller"), 64, kGold,
          TextAnchor::MiddleCenter, true);
    Label(picker, "Subtitle", 0, 180, 1920, 50,
          Tr("ChooseTravelerDesc", "Your companion on every wish. You can swap later in the archive."), 28, kInkSoft,
          TextAnchor::MiddleCenter);
    const char* names[2] = {"ChooseBoy", "ChooseGirl"};
    for (int i = 0; i < 2; ++i) {
        // The cards start at 420 and 1000 and are 500 wide, so the pair ends at 1500 and leaves
        // 420 free on both sides of the 1920 canvas.
        const float x = 420.0f + static_cast<float>(i) * 580.0f;
        auto& card = Panel(picker, names[i], x, 270, 500, 700, Color{0.14f, 0.17f, 0.28f, 1.0f}, 36);
        auto& button = card.gameObject().AddComponent<engine::Button>();
        button.targetGraphic = &card;
        // A short list gives null instead of reading past its end: with one entry, i = 1 fails the
        // test 1 > 1. The card is still built and clickable, with an empty picture and its object
        // name as the caption.
        const game::CharacterPtr mc =
            cat.MCData.data.size() > static_cast<std::size_t>(i) ? cat.MCData.data[static_cast<std::size_t>(i)] : nullptr;
        Picture(card.gameObject(), "Splash", 20, 20, 460, 560, mc ? mc->Splash : engine::SpriteRef{});
        auto& band = Panel(card.gameObject(), "Band", 0, 590, 500, 110, Color{0.93f, 0.76f, 0.42f, 0.95f}, 36);
        band.raycastTarget = false;
        Label(card.gameObject(), "Name", 0, 590, 500, 110, mc ? mc->Nickname() : std::string(names[i]), 40, kInkDark,
              TextAnchor::MiddleCenter, true);
        (i == 0 ? mvc.ChooseBoy : mvc.ChooseGirl) = &button;
    }
    // Hidden as soon as it is complete; the controller shows it through McChooserObj.
    picker.SetActive(false);
    mvc.McChooserObj = &picker;
}

// The panel belongs to the pop-up component, not to the main controller, which is why this builder
// takes pop. Without a character in the catalogue it is still built, with an empty picture and
// name, so AloyJoin is set either way.
void BuildAloyJoin(GameObject& root, game::PrimoPopTxtView& pop, const game::Catalogue& cat) {
    auto& dim = Panel(root, "AloyJoin", 0, 0, 1920, 1080, Color{0.02f, 0.03f, 0.07f, 0.85f});
    GameObject& o = dim.gameObject();
    Panel(o, "Card", 560, 170, 800, 740, kPanel, 36);
    Picture(o, "Splash", 610, 200, 700, 520, cat.CharAloy ? cat.CharAloy->Splash : engine::SpriteRef{});
    auto& title = Label(o, "Title", 580, 730, 760, 60, Tr("AloyJoined", "A new friend joined you!"), 40, kGold,
                        TextAnchor::MiddleCenter, true);
    title.wrap = false;
    title.bestFit = true;
    title.minSize = 24;
    Label(o, "Name", 560, 786, 800, 40, cat.CharAloy ? cat.CharAloy->Nickname() : "", 28, kInk, TextAnchor::MiddleCenter);
    auto& ok = MakeButton(o, "CloseAloyJoin", 810, 834, 300, 64, kGold, Tr("OK", "OK"), 30, kInkDark);
    engine::Handle<GameObject> self(&o);
    // The button is a child of the panel it hides, so the listener holds a handle to the panel and
    // checks it before use.
    ok.onClick.AddListener([self] {
        if (auto* g = self.get()) g->SetActive(false);
    });
    CloseOnBackdrop(o);
    o.SetActive(false);
    pop.AloyJoin = &o;
}

void BuildStorageNotice(GameObject& root, game::MainWishViewController& mvc) {
    auto& dim = Panel(root, "StorageNotice", 0, 0, 1920, 1080, Color{0.01f, 0.02f, 0.05f, 0.8f});
    GameObject& o = dim.gameObject();
    Panel(o, "Card", 560, 360, 800, 360, Color{0.93f, 0.91f, 0.86f, 1.0f}, 32);
    // The text starts empty, so it has to be set before the notice is shown.
    mvc.StorageNoticeTxt = &Label(o, "StorageNoticeTxt", 610, 390, 700, 200, "", 30, kInkDark, TextAnchor::MiddleCenter);
    auto& ok = MakeButton(o, "CloseStorageNotice", 810, 610, 300, 80, Color{0.22f, 0.26f, 0.40f, 1.0f}, Tr("OK", "OK"));
    engine::Handle<GameObject> self(&o);
    ok.onClick.AddListener([self] {
        if (auto* g = self.get()) g->SetActive(false);
    });
    CloseOnBackdrop(o);
    o.SetActive(false);
    mvc.StorageNotice = &o;
}

// Covers the whole canvas while something is in progress. The panel keeps its raycast target,
// unlike the decorative panels in this screen, so while it is active it catches the clicks meant
// for what lies below.
void BuildBlocker(GameObject& root, game::MainWishViewController& mvc) {
    auto& dim = Panel(root, "UIBlocker", 0, 0, 1920, 1080, Color{0.0f, 0.0f, 0.0f, 0.35f});
    Label(dim.gameObject(), "Wait", 0, 960, 1760, 80, Tr("PleaseWait", "Please wait..."), 28, kInkSoft,
          TextAnchor::MiddleRight);
    BuildSpinner(dim.gameObject(), 1780, 940, 110);
    dim.gameObject().SetActive(false);
    mvc.UIBlocker = &dim.gameObject();
}

}  // namespace

// One press closes one layer: each call reports whether it closed something, and the first that
// did ends the handling. Only when neither the breeder screens nor the archive was open does the
// press reach the main screen's pop-up. Call this once for an event system, because a second call
// adds a second listener and one press could then close two layers.
void WireBackKey(engine::EventSystem& events, engine::Scene& scene) {
    engine::Scene* s = &scene;
    events.onEscape.AddListener([s] {
        if (CloseBreederScreensIfOpen(*s)) return;
        if (CloseArchiveIfOpen(*s)) return;
        // Looked up at each press, not captured, so the listener still works after the main screen
        // is rebuilt and does nothing while there is none.
        if (auto* main = game::FindMainScreen(*s)) main->HidePopUp();
    });
}

// Accepts any index: -1 and 16 both give entry 0, "English". The result points to a string
// literal, so it stays valid and must not be freed.
const char* LanguageOptionText(int index) {
    return index >= 0 && index < static_cast<int>(kLanguageOptions.size()) ? kLanguageOptions[static_cast<std::size_t>(index)]
                                                                           : kLanguageOptions[0];
}

// --- The screen ------------------------------------------------------------------------------

namespace {

// A stored -1 means that no language has been chosen, and the system's language decides. The
// result is applied but not written back, so the preference is still -1 afterwards.
void ApplyStoredLanguage() {
    std::int32_t lang = game::PrefKeys::PlayerLang.Get();
    if (lang == -1) lang = game::MainWishViewController::LanguageIndexForSystem(platform::SystemLanguageName());
    const char* name = game::MainWishViewController::LanguageName(lang);
    auto& loc = platform::Loc();
    // A language without loaded texts leaves the current one in place.
    if (loc.HasLanguage(name)) loc.SetLanguage(name);
}

}  // namespace

game::MainWishViewController& BuildMainScreen(engine::Scene& scene, const MainScreenConfig& config) {
    // Static, so cat can refer to it when the config brings no catalogue. The screen is then built
    // with empty lists and the placeholders of the single builders.
    static const game::Catalogue kEmpty;
    const game::Catalogue& cat = config.catalogue ? *config.catalogue : kEmpty;

    // Every text below is looked up as it is built, so the player's language
    // has to be current before the first one; the start routine stores it.
    ApplyStoredLanguage();

    // Sound first: it survives reloads, and buttons built below may play it.
    BuildAudioManager(scene);
    GameObject& root = scene.CreateObject("MainWishView");
    root.Stretch();
    root.AddComponent<SpriteStreamer>();
    auto& mvc = root.AddComponent<game::MainWishViewController>();
    auto& schedule = root.AddComponent<game::BannerSchedule>();
    auto& view = root.AddComponent<game::BannerView>();
    auto& pulls = root.AddComponent<game::PullEngine>();
    auto& analytics = root.AddComponent<game::AnalyticsListenerObj>();

    mvc.settings = config.links;
    mvc.CharData = cat.CharData;
    mvc.WepData = cat.WepData;
    mvc.MCData = cat.MCData;
    mvc.CharAloy = cat.CharAloy;
    mvc.Pulls = &pulls;
    mvc.Banners = &schedule;
    mvc.AnalyticsHelper = &analytics;
    // The components refer to each other, so all of them are created first and linked afterwards,
    // before any builder receives them.
    schedule.MainVC = &mvc;
    schedule.Rows = config.schedule;
    view.MainVC = &mvc;
    if (config.elementalSprites.empty()) {
        // Nine pictures, Element_0 to Element_8, so that the list index equals the number in the
        // name. A list from the config replaces the whole set; there is no fallback for single
        // entries and its order has to match.
        for (int e = 0; e <= 8; ++e) mvc.ElementalSprites.push_back(UiArt("Element_" + std::to_string(e)));
    } else {
        for (const auto& address : config.elementalSprites) {
            auto sprite = std::make_shared<engine::Sprite>();
            sprite->address = address;
            mvc.ElementalSprites.push_back(std::move(sprite));
        }
    }
    // The defaults hold eight colours against nine element pictures, because a colour's index is
    // one less than its element's. A list from the config must keep that shift.
    if (config.elementColors.empty()) mvc.ElementColors.assign(kElementColors.begin(), kElementColors.end());
    else mvc.ElementColors = config.elementColors;
    mvc.FateIcos = {UiArt("FateBlue"), UiArt("FatePink")};
    engine::Handle<game::BannerView> viewHandle(&view);
    // Held by handle for the same reason as the callbacks set in BuildWishBar: the view may be
    // gone when the engine calls.
    pulls.View.setWepEpitomized = [viewHandle] {
        if (auto* v = viewHandle.get()) v->setWepEpitomized();
    };

    auto& bg = Picture(root, "Background", 0, 0, 1920, 1080, UiArt("MainBg"));
    // Fills the canvas even if the picture has other proportions, at the price of stretching it.
    bg.preserveAspect = false;
    BuildBannerArea(root, schedule, view);
    BuildBannerSelector(root, schedule, view);
    // Placed after the two banner builders, which are given the view, so that the tiles they
    // register are linked too. Empty handles are skipped.
    for (auto& tile : view.WepPortraitButts)
        if (auto* t = tile.get()) t->MainVC = &mvc;
    BuildWallet(root, mvc);
    BuildSideButtons(root, mvc);
    BuildWishBar(root, mvc, pulls);
    BuildPetFigure(root, 30, 560, 150);
    BuildSoundToggles(root, 790, 978);
    BuildVersionLabel(root, 1734, 868);
    BuildRatesPanel(root, view);

    GameObject& popObject = BuildPopConvert(root, mvc);
    LinkUnlockOffer(schedule, popObject);
    // BuildAloyJoin takes this component by reference, so the object returned by BuildPopConvert
    // has to carry it.
    auto* pop = popObject.GetComponent<game::PrimoPopTxtView>();
    BuildAloyJoin(root, *pop, cat);
    // The wish animation and history draw over the screen; the picker and the
    // blocker over everything.
    BuildWishScreens(root, &mvc);
    BuildArchive(root, mvc);
    const BattleScreens hub = BuildBattleScreens(root, mvc, config.showcaseName);
    BuildBreederScreens(root, mvc);
    BuildShowcaseScreens(root, &mvc, config.showcase, config.showcaseSettingsFile);
    // Receives the scene and not the individual screens, so it comes after the breeder and
    // showcase builders have added theirs.
    LinkHubToActivities(root.scene(), *hub.chooser);
    BuildStarterPicker(root, mvc, cat);
    // Later siblings draw on top, so the save data screens and the storage notice lie above the
    // picker, and the blocker, built last, covers them as well. A new overlay that the blocker
    // should cover has to be added before it.
    BuildSaveDataScreens(root);
    BuildStorageNotice(root, mvc);
    BuildBlocker(root, mvc);
    return mvc;
}

}  // namespace app
