/*
 * Builds the battle screen and the hub in front of it as trees of GameObjects, and stores the
 * controls, pictures and templates it makes in the fields of two view components, BattleModeView
 * and BattleChooserView. BuildBattleScreens runs first: it creates the hub, then the battle on
 * top, joins them through BMView and gives the main screen a reset hook. LinkHubToActivities then
 * takes the finished chooser and fills the hooks that need the scene: breeder, holiday card and
 * showcase. Both screens start hidden. Callbacks reach the views through engine::Handle and test
 * it on each call, so they do nothing harmful once a view is gone.
 */
#include "app/screens/BattleScreens.h"

// Sections: helpers · battle area (backdrop, fighter, enemy, bars, numbers,
// drop badge, controls) · hub (modes, party slots, holiday fields, scroller)
// · BuildBattleScreens (wiring to the main screen).

#include <array>
#include <string>
#include <vector>

#include "app/SpriteStreamer.h"
#include "app/screens/BannerScreens.h"
#include "app/screens/BreederScreens.h"
#include "app/screens/ScreenKit.h"
#include "app/screens/ShowcaseScreens.h"
#include "app/screens/WishScreens.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/battle/BattleChooserView.h"
#include "game/battle/BattleModeView.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/showcase/ShowcaseLookup.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using namespace kit;

namespace {

// ---- helpers ------------------------------------------------------------------

// A node anchored at its parent's centre, placed by its centre: it scales
// and moves about its middle.
GameObject& Centered(GameObject& parent, const std::string& name, float cx, float cy, float w, float h) {
    // The position is an offset from the parent's centre, with y growing downwards, so (0, 0) puts
    // the two centres on the same point whatever the sizes are.
    GameObject& o = parent.AddChild(name);
    o.rect().anchorMin = o.rect().anchorMax = {0.5f, 0.5f};
    o.rect().pivot = {0.5f, 0.5f};
    o.rect().anchoredPosition = {cx, cy};
    o.rect().sizeDelta = {w, h};
    return o;
}

// The picture ignores taps, so effects and creatures may overlap buttons. A null sprite is
// accepted for pictures whose art is set later, and a tint with zero alpha makes an effect that
// exists but does not show until its alpha is raised.
Image& CenteredPicture(GameObject& parent, const std::string& name, float cx, float cy, float w, float h,
                       engine::SpriteRef sprite, Color tint = Color::White()) {
    auto& img = Centered(parent, name, cx, cy, w, h).AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = tint;
    img.preserveAspect = true;
    img.raycastTarget = false;
    return img;
}

// Returns the same text it was given, so a call can wrap Label() and still be bound or assigned.
// Each call adds another Outline component, so wrap a label once.
Text& Outlined(Text& t, float distance = 2.0f) {
    auto& outline = t.gameObject().AddComponent<engine::Outline>();
    outline.effectColor = {0.02f, 0.03f, 0.08f, 0.8f};
    outline.effectDistance = {distance, distance};
    return t;
}

// The bar keeps its full rectangle and shows a share of it from the left through fillAmount.
// Aspect is released because the art has to stretch to w by h. The fill is not set here; a caller
// that needs an empty start sets it to 0 itself, as the experience bar does.
Image& FilledBar(GameObject& parent, const std::string& name, float x, float y, float w, float h, Color tint) {
    auto& img = Picture(parent, name, x, y, w, h, UiArt("Bar_Fill"));
    img.preserveAspect = false;
    img.type = Image::Type::Filled;
    img.fillMethod = engine::FillMethod::Horizontal;
    img.fillOrigin = engine::FillOrigin::Left;
    img.color = tint;
    return img;
}

// Typed text and hint share one rectangle and alignment, so the first letter appears where the
// hint began. The 18 px margin on each side leaves w - 36 for text: a field of 480 has 444. The
// limit of 24 characters is a default that callers may change on the returned field.
engine::InputField& Field(GameObject& parent, const std::string& name, float x, float y, float w, float h,
                          const std::string& hint) {
    auto& bg = Panel(parent, name, x, y, w, h, Color{0.04f, 0.05f, 0.10f, 0.9f}, 14);
    auto& field = bg.gameObject().AddComponent<engine::InputField>();
    field.targetGraphic = &bg;
    field.characterLimit = 24;
    auto& shown = Label(bg.gameObject(), "Text", 18, 0, w - 36, h, "", 30, kInk, TextAnchor::MiddleLeft);
    shown.wrap = false;
    field.textComponent = &shown;
    auto& placeholder = Label(bg.gameObject(), "Placeholder", 18, 0, w - 36, h, hint, 30, kInkSoft.WithAlpha(0.5f),
                              TextAnchor::MiddleLeft);
    placeholder.wrap = false;
    field.placeholder = &placeholder.gameObject();
    return field;
}

// ---- battle area ---------------------------------------------------------------

constexpr float kEnemyX = 1290;  // the enemy's centre on the canvas
constexpr float kEnemyY = 560;
// Edge of the enemy's square. With the centre at (1290, 560) its top left corner lands at 1290 -
// 250 = 1040 and 560 - 250 = 310.
constexpr float kEnemySize = 500;

// The creature's two pictures sit under Body, while slashes, burst and puff are siblings of Body.
// That split matters: fading Body's CanvasGroup leaves the effects at their own alpha. Later
// children draw over earlier ones, so the effects also land in front of the creature.
void BuildEnemy(GameObject& area, game::BattleModeView& bm) {
    GameObject& enemy = area.AddChild("Enemy");
    enemy.SetRect(kEnemyX - kEnemySize / 2, kEnemyY - kEnemySize / 2, kEnemySize, kEnemySize);
    GameObject& body = Centered(enemy, "Body", 0, 0, kEnemySize, kEnemySize);
    body.AddComponent<engine::CanvasGroup>();  // the refresh fades the whole creature
    auto& normal = CenteredPicture(body, "Normal", 0, 0, kEnemySize, kEnemySize, nullptr);
    auto& hurt = CenteredPicture(body, "Hurt", 0, 0, kEnemySize, kEnemySize, nullptr);
    // The two poses lie exactly on top of each other, so one of them has to be inactive; the
    // creature starts in its normal pose.
    hurt.gameObject().SetActive(false);
    // The second slash cuts the other way (its own picture: a flipped draw
    // is a slow one).
    for (const char* slash : {"Slash1", "Slash2"}) {
        auto& s = CenteredPicture(enemy, slash, 0, -20, 420, 420, UiArt(std::string("Fx_") + slash));
        // Invisible through alpha, not through SetActive: the node stays active and shows as soon
        // as its alpha rises.
        s.color.a = 0;
    }
    CenteredPicture(enemy, "BurstFx", 0, 0, 640, 640, UiArt("Fx_Burst")).color.a = 0;
    CenteredPicture(enemy, "Puff", 0, 30, 420, 420, UiArt("Sparkle"), Color{1, 1, 1, 0});

    // The order is part of the contract: index 0 is the normal picture, index 1 the hurt one.
    bm.EnemyImgs = {&normal, &hurt};
    // The position in this list is the enemy type's index in both sprite arrays. The hurt art is
    // found by suffix, so index 1 loads "Enemy_pyroSlime" and "Enemy_pyroSlime_hurt". Extend the
    // list together with kEnemyTypeCount: a larger count would leave null names at the end, and
    // building a std::string from null is undefined.
    const char* kinds[game::kEnemyTypeCount] = {"Enemy_hydroSlime", "Enemy_pyroSlime", "Enemy_hilichurl",
                                                "Enemy_bossTaglia"};
    for (int k = 0; k < game::kEnemyTypeCount; ++k) {
        bm.EnemyNormalSprs[static_cast<std::size_t>(k)] = UiArt(kinds[k]);
        bm.EnemyHurtSprs[static_cast<std::size_t>(k)] = UiArt(std::string(kinds[k]) + "_hurt");
    }
    bm.EnemyAnim = &enemy.AddComponent<engine::Animator>(AnimClips("BattleEnemy"));
}

// The wave is added before the character so that it draws behind. Its centre is 380 right of and
// 40 above the hero's centre (430, 542), that is at (810, 502) on the canvas, between fighter and
// enemy.
void BuildFighter(GameObject& area, game::BattleModeView& bm) {
    GameObject& hero = area.AddChild("Hero");
    hero.SetRect(150, 150, 560, 784);
    auto& glow = CenteredPicture(hero, "BurstWave", 380, -40, 900, 900, UiArt("Fx_Burst"), Color{1, 0.95f, 0.8f, 0});
    // Starts shrunk to 900 * 0.4 = 360 px across, and unseen because its tint has zero alpha.
    glow.gameObject().rect().localScale = {0.4f, 0.4f};
    auto& splash = CenteredPicture(hero, "mainCharImg", 0, 0, 560, 784, nullptr);
    bm.mainCharImg = &splash;
    bm.MCAnim = &hero.AddComponent<engine::Animator>(AnimClips("BattleHero"));
}

// Both health fills share one rectangle, inset by 4 and 2 px from the frame (1060 - 8 = 1052, 52 -
// 4 = 48). Yellow is added first and red covers it, so yellow shows just where its fill reaches
// further than the red one. Swapping the two lines would hide the red bar behind the yellow.
void BuildBars(GameObject& area, game::BattleModeView& bm) {
    GameObject& hp = Node(area, "EnemyHP", 760, 150, 1060, 52);
    auto& back = Picture(hp, "Back", 0, 0, 1060, 52, UiArt("Bar_Back"));
    back.preserveAspect = false;
    bm.EnemyHPYellow = &FilledBar(hp, "EnemyHPYellow", 4, 2, 1052, 48, Color{1.0f, 0.82f, 0.30f, 1.0f});
    bm.EnemyHPRed = &FilledBar(hp, "EnemyHPRed", 4, 2, 1052, 48, Color{0.90f, 0.22f, 0.24f, 1.0f});

    GameObject& exp = Node(area, "Experience", 150, 944, 560, 96);
    Outlined(Label(exp, "LvTxt", 0, 0, 260, 50, "Lv.1", 40, kGold, TextAnchor::MiddleLeft, true));
    bm.LvTxt = exp.Find("LvTxt")->GetComponent<Text>();
    Centered(exp, "ExpTxtHolder", 0, 0, 0, 0);
    auto& expTxt = Outlined(Label(exp, "ExpTxt", 260, 0, 300, 50, "0 / 50", 30, kInk, TextAnchor::MiddleRight, true));
    expTxt.wrap = false;
    expTxt.gameObject().rect().pivot = {1.0f, 0.5f};  // the level-up punch grows it from its right edge
    bm.ExpTxt = &expTxt;
    auto& back2 = Picture(exp, "Back", 0, 54, 560, 36, UiArt("Bar_Back"));
    back2.preserveAspect = false;
    bm.ExpFill = &FilledBar(exp, "ExpFill", 3, 56, 554, 32, Color{0.55f, 0.86f, 1.0f, 1.0f});
    // Matches the "0 / 50" text, so the bar is not drawn full before the first update.
    bm.ExpFill->fillAmount = 0;
}

void BuildControls(GameObject& area, game::BattleModeView& bm) {
    // Attack: a big round button at the thumb; burst beside it, its ring the gauge.
    auto& attackBg = Panel(area, "AttackButt", 1640, 790, 220, 220, Color{0.55f, 0.20f, 0.22f, 0.95f}, 110);
    // The corner radius of 110 is half the 220 px side, which turns the square panel into a disc.
    // The burst button (90 of 180) and the swap buttons (58 of 116) do the same.
    auto& attack = attackBg.gameObject().AddComponent<engine::Button>();
    attack.targetGraphic = &attackBg;
    Picture(attackBg.gameObject(), "Ico", 20, 20, 180, 180, UiArt("AttackIco"));
    Outlined(Label(attackBg.gameObject(), "Key", 0, 176, 220, 40, Tr("KeySpace", "Space"), 24, kInk,
                   TextAnchor::MiddleCenter, true));
    bm.AttackButt = &attack;

    auto& burstBg = Panel(area, "BurstButt", 1420, 840, 180, 180, Color{0.10f, 0.12f, 0.22f, 0.95f}, 90);
    auto& burst = burstBg.gameObject().AddComponent<engine::Button>();
    burst.targetGraphic = &burstBg;
    // The gauge is made of layers: a radially filled disc of 168, then an opaque disc of 136 over
    // its middle. What stays visible is a ring (168 - 136) / 2 = 16 px wide. The order ring, hole,
    // icon has to stay, or the hole covers the icon or the ring shows as a full pie.
    auto& ring = Picture(burstBg.gameObject(), "BurstFill", 6, 6, 168, 168, UiArt("Disc"));
    ring.color = Color{1, 1, 1, 0.55f};
    ring.type = Image::Type::Filled;
    ring.fillMethod = engine::FillMethod::Radial360;
    ring.fillOrigin = engine::FillOrigin::Top;
    ring.fillAmount = 0;
    auto& hole = Panel(burstBg.gameObject(), "Hole", 22, 22, 136, 136, Color{0.08f, 0.09f, 0.16f, 1.0f}, 68);
    hole.raycastTarget = false;
    auto& ico = Picture(burstBg.gameObject(), "BurstIco", 30, 30, 120, 120, UiArt("BurstIco"));
    // Drawn faint to go with the empty gauge; BurstIco is handed to the view so the alpha can be
    // changed later.
    ico.color.a = 0.16f;
    Outlined(Label(burstBg.gameObject(), "Key", 0, 146, 180, 40, "E", 26, kInk, TextAnchor::MiddleCenter, true));
    bm.BurstButt = &burst;
    bm.BurstFill = &ring;
    bm.BurstIco = &ico;

    // The party's other members, with their number keys.
    for (int i = 0; i < 4; ++i) {
        // Buttons stand 136 px apart, so the last one starts at 760 + 3 * 136 = 1168 and ends at
        // 1284, clear of the burst button at 1420.
        auto& bg = Panel(area, "SwapChar" + std::to_string(i), 760.0f + 136.0f * static_cast<float>(i), 900, 116, 116,
                         Color{0.12f, 0.15f, 0.26f, 0.95f}, 58);
        auto& b = bg.gameObject().AddComponent<engine::Button>();
        b.targetGraphic = &bg;
        Picture(bg.gameObject(), "charIco", 8, 8, 100, 100);
        auto& key = Panel(bg.gameObject(), "KeyBadge", 80, -6, 40, 40, kGold, 20);
        key.raycastTarget = false;
        Label(key.gameObject(), "Key", 0, 0, 40, 40, std::to_string(i + 1), 24, kInkDark, TextAnchor::MiddleCenter, true);
        game::AddPlaySound(b, game::ClipToPlay::popIn);
        // Hidden until there is a member to show: the portrait has no sprite yet.
        bg.gameObject().SetActive(false);
        // Appended in slot order, so index i belongs to the button badged i + 1. The list is
        // expected to be empty when this runs.
        bm.SwapChar.emplace_back(&b);
    }

    auto& leave = MakeButton(area, "StopBattle", 1800, 30, 90, 90, Color{0.10f, 0.12f, 0.22f, 0.92f}, "X", 40);
    game::AddPlaySound(leave, game::ClipToPlay::popOut);
    bm.StopBattleButt = &leave;
    auto& hint = Outlined(Label(area, "KeyHint", 760, 1036, 1000, 36,
                                Tr("BattleKeyHint", "Space attack  \u00B7  E burst  \u00B7  1-4 switch  \u00B7  Esc leave"),
                                22, kInkSoft, TextAnchor::MiddleLeft),
                          1.5f);
    hint.wrap = false;
    // With wrapping off, a longer translation is shrunk to fit the 1000 px line, down to size 14,
    // and does not spill into a second line.
    hint.bestFit = true;
    hint.minSize = 14;
}

// Has to run before BuildControls: the effects layer then lies under the buttons but over fighter,
// enemy and bars. The layer stretches over the whole area, so the centred templates in it are
// placed relative to the canvas centre (960, 540).
void BuildCountersAndEffects(GameObject& area, game::BattleModeView& bm) {
    auto& counters = Panel(area, "Counters", 30, 30, 420, 110, Color{0.03f, 0.04f, 0.10f, 0.6f}, 24);
    counters.raycastTarget = false;
    bm.DefeatCounter = &Outlined(Label(counters.gameObject(), "DefeatCounter", 24, 8, 380, 46, "Defeated: 0", 34, kInk,
                                       TextAnchor::MiddleLeft, true));
    bm.HighscoreCounter = &Outlined(Label(counters.gameObject(), "HighscoreCounter", 24, 56, 380, 46, "Highscore: 0",
                                          30, kGold, TextAnchor::MiddleLeft, true));

    // Floating numbers and drop badges live over everything but the controls.
    GameObject& fx = area.AddChild("Effects");
    fx.Stretch();
    // The callback supplies the template's components; its rectangle is set afterwards on the
    // returned object.
    GameObject& num = engine::MakeTemplate(&fx, "DmgNumTemplate", [](GameObject& o) {
        auto& t = o.AddComponent<Text>("0");
        t.fontSize = 60;
        t.bold = true;
        t.wrap = false;
        t.alignment = TextAnchor::MiddleCenter;
        t.color = kInk;
        t.raycastTarget = false;
        auto& outline = o.AddComponent<engine::Outline>();
        outline.effectColor = {0.05f, 0.03f, 0.08f, 0.9f};
        outline.effectDistance = {3, 3};
    });
    num.rect().anchorMin = num.rect().anchorMax = {0.5f, 0.5f};
    num.rect().pivot = {0.5f, 0.5f};
    // Turns canvas coordinates into an offset from the centre: 1290 - 960 = 330 and 560 - 540 -
    // 150 = -130. The number therefore appears at (1290, 410), 150 px above the enemy's centre,
    // and follows if the enemy constants change.
    num.rect().anchoredPosition = {kEnemyX - 960, kEnemyY - 540 - 150};
    num.rect().sizeDelta = {420, 120};
    // Drawn at full size from the start: the scale-in is then a no-op. A
    // label caught mid-scale is stretched afresh every frame by the software
    // renderer, which at twenty taps a second costs most of a frame.
    bm.DmgNumTemplate = &num;

    GameObject& badge = engine::MakeTemplate(&fx, "PrimoDropObj", [](GameObject& o) {
        // One group fades the pill, the gem and the text together. It starts at zero alpha and
        // lets taps through, so a badge over the field cannot swallow one.
        auto& group = o.AddComponent<engine::CanvasGroup>();
        group.alpha = 0;
        group.blocksRaycasts = false;
        auto& pill = o.AddComponent<Image>();
        pill.color = Color{0.05f, 0.06f, 0.14f, 0.85f};
        pill.cornerRadius = 36;
        pill.raycastTarget = false;
        Picture(o, "Primogem", 14, 6, 60, 60, UiArt("Primogem"));
        auto& t = Label(o, "freemoTxt", 84, 0, 220, 72, "Freemo x 5", 34, kGold, TextAnchor::MiddleLeft, true);
        t.wrap = false;
    });
    badge.rect().anchorMin = badge.rect().anchorMax = {0.5f, 0.5f};
    badge.rect().pivot = {0.5f, 0.5f};
    // 560 - 540 - 330 = -310, which is y = 230 on the canvas. That is 180 px above the damage
    // numbers, so the two do not cover each other at their starting places.
    badge.rect().anchoredPosition = {kEnemyX - 960, kEnemyY - 540 - 330};
    badge.rect().sizeDelta = {320, 72};
    bm.PrimoDropObj = &badge;
    // This is the label inside the template itself. A copy of the badge has its own label, which
    // must be looked up in that copy.
    bm.freemoTxt = badge.FindInChildren("freemoTxt")->GetComponent<Text>();
}

// The view component sits on a holder that stays active, and just the BattleArea child is switched
// on and off. The order of the Build calls is the drawing order, from the fighter at the back to
// the controls in front. The view keeps a pointer to mvc, so mvc has to outlive it.
game::BattleModeView& BuildBattle(GameObject& root, game::MainWishViewController& mvc) {
    GameObject& holder = root.AddChild("BattleModeView");
    holder.Stretch();
    auto& bm = holder.AddComponent<game::BattleModeView>();
    bm.MainVC = &mvc;

    GameObject& area = holder.AddChild("BattleArea");
    area.Stretch();
    // Opaque and drawn 1:1: the cheapest full-screen backdrop, and it keeps
    // taps off the screens below.
    auto& bg = Picture(area, "Backdrop", 0, 0, 1920, 1080, UiArt("BattleBg"));
    bg.preserveAspect = false;
    bg.raycastTarget = true;
    bg.coversCanvas = true;  // the main screen and the hub under the battle are not drawn
    BuildFighter(area, bm);
    BuildEnemy(area, bm);
    BuildBars(area, bm);
    BuildCountersAndEffects(area, bm);
    BuildControls(area, bm);
    bm.BattleAreaHolder = &area;
    area.SetActive(false);
    return bm;
}

// ---- hub -------------------------------------------------------------------------

struct ModeSpec {
    // Name given to the button's node.
    const char* button;
    // Translation key; descEnglish goes to Tr() beside it as the English wording.
    const char* descKey;
    const char* descEnglish;
};

// The row number ties everything about a mode together: its button, its "Desc" node and its place
// in DescObjs. BuildChooser also assigns the four Select buttons by index and puts the showcase
// controls into row 2, so reordering the rows means changing those places too.
const ModeSpec kModes[4] = {
    {"SelectSlimeButt", "SlimeValley_Desc",
     "Tap your way through an endless valley of slimes. Every defeat drops glimmerstones and gives your party "
     "experience; every tenth brings a boss."},
    {"SelectGeneButt", "GeneSplicer_Desc",
     "Choose two to four characters with dolls and splice their looks into a brand-new character of your own."},
    {"SelectCardMakerButt", "Showcase_Desc", "Type a player's user id to see their showcase of characters."},
    {"SelectHolidayButt", "HolidayCard_Desc", "Pick a character and send a holiday card to a friend."},
};

// Builds the character picker as an opaque sheet of exactly the card's size and corner radius, so
// the hub's controls disappear behind it while it is open. It leaves one hidden tile template in
// the grid and creates no character tiles itself.
void BuildScroller(GameObject& card, game::BattleChooserView& chooser, game::MainWishViewController& mvc) {
    auto& dim = Panel(card, "CharScrollHolder", 0, 0, 1600, 960, Color{0.05f, 0.06f, 0.12f, 1.0f}, 36);
    GameObject& holder = dim.gameObject();
    Outlined(Label(holder, "Title", 60, 30, 1200, 70, Tr("ChooseCharacter", "Choose a character"), 46, kGold,
                   TextAnchor::MiddleLeft, true));
    auto& close = MakeButton(holder, "CloseScroller", 1480, 30, 80, 80, kPanelLight, "X", 36);
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    // The click handler holds a handle and not the reference, so it can test whether the sheet
    // still exists.
    engine::Handle<GameObject> self(&holder);
    close.onClick.AddListener([self] {
        if (auto* h = self.get()) h->SetActive(false);
    });

    // Fully transparent: the panel serves as the clipping and dragging area, not as something to
    // look at.
    auto& viewportImg = Panel(holder, "Viewport", 60, 130, 1480, 800, Color{0, 0, 0, 0});
    GameObject& viewport = viewportImg.gameObject();
    viewport.AddComponent<engine::RectMask>();
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    GameObject& content = viewport.AddChild("Content");
    content.rect().pivot = {0, 0};
    content.SetRect(0, 0, 1480, 800);
    auto& grid = content.AddComponent<engine::GridLayoutGroup>();
    grid.cellSize = {170, 208};
    grid.spacing = {18, 18};
    grid.constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    // Seven columns take 7 * 170 + 6 * 18 = 1298 px of the 1480 available. An eighth would need
    // 1486 and be cut by the mask.
    grid.constraintCount = 7;
    auto& fit = content.AddComponent<engine::ContentSizeFitter>();
    // Lets the content grow with the number of rows; without it the height would stay at 800 and
    // there would be nothing more to scroll to.
    fit.verticalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    scroll.content = &content;
    scroll.viewport = &viewport;

    game::BannerHost* host = &mvc;
    // The host is captured as a plain pointer and handed to the tile, so the main controller must
    // outlive the tiles.
    GameObject& tmpl = engine::MakeTemplate(&content, "CharPortraitTemplate", [host](GameObject& o) {
        BuildPortraitTile(o, host, 170);
        // The party's members are ringed in gold.
        auto& mark = Panel(o, "selected", -6, -6, 182, 219, Color{0.93f, 0.76f, 0.42f, 0.0f}, 18);
        mark.raycastTarget = false;
        auto& ring = mark.gameObject().AddComponent<engine::Outline>();
        ring.effectColor = kGold;
        ring.effectDistance = {5, 5};
        // Placed in the top right corner of the mark: 136 + 44 = 180 of its 182 px width.
        auto& tick = Panel(mark.gameObject(), "Tick", 136, 0, 44, 44, kGold, 22);
        tick.raycastTarget = false;
        Label(tick.gameObject(), "T", 0, 0, 44, 44, "\u2713", 28, kInkDark, TextAnchor::MiddleCenter, true);
        // Switching this one node shows or hides the ring and the tick together. Tiles start
        // unselected.
        mark.gameObject().SetActive(false);
    });
    // The same size as the grid's cellSize; change both together.
    tmpl.SetRect(0, 0, 170, 208);
    chooser.CharPortraitTemplate = &tmpl;
    chooser.CharScrollHolder = &holder;
    holder.SetActive(false);
}

// Builds the hub from back to front: dimmed background, card, mode buttons, descriptions, party
// slots, names, start button and lastly the character picker over them. An empty showcaseName
// falls back to the translated default title.
game::BattleChooserView& BuildChooser(GameObject& root, game::MainWishViewController& mvc,
                                      const std::string& showcaseName) {
    GameObject& view = root.AddChild("BattleChooserView");
    view.Stretch();
    auto& dim = view.AddComponent<Image>();
    dim.color = Color{0.01f, 0.02f, 0.06f, 0.7f};  // and it keeps taps off the main screen
    auto& chooser = view.AddComponent<game::BattleChooserView>();
    chooser.MainVC = &mvc;
    chooser.showcaseName = showcaseName.empty() ? Tr("Showcase_Title", "Showcase") : showcaseName;

    auto& cardBg = Panel(view, "Card", 160, 60, 1600, 960, kPanel.WithAlpha(1.0f), 36);
    GameObject& card = cardBg.gameObject();
    auto& close = MakeButton(card, "CloseBattleChooser", 1500, 24, 76, 76, kPanelLight, "X", 34);
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    chooser.CloseButt = &close;

    // Mode buttons and their descriptions.
    std::array<engine::Button*, 4> modeButtons{};
    // Buttons are 336 wide at steps of 352, which leaves gaps of 16; the fourth runs from 1116 to
    // 1452, short of the close button at 1500.
    for (int i = 0; i < 4; ++i) {
        // A cream face that the button's tints turn blue; the shown mode's
        // button (not interactable) keeps the cream, under dark ink.
        auto& b = MakeButton(card, kModes[i].button, 60.0f + 352.0f * static_cast<float>(i), 30, 336, 84, kCream, "");
        b.normalColor = Color{0.30f, 0.37f, 0.62f, 1.0f};
        b.pressedColor = Color{0.24f, 0.30f, 0.50f, 1.0f};
        b.disabledColor = Color::White();
        // The title is left empty here. Best fit lets it shrink from 32 to 18 so that long names
        // stay on one line.
        auto& title = Label(b.gameObject(), "DomainTitle", 10, 0, 316, 84, "", 32, kInk, TextAnchor::MiddleCenter, true);
        title.wrap = false;
        title.bestFit = true;
        title.minSize = 18;
        game::AddPlaySound(b, game::ClipToPlay::popIn);
        modeButtons[static_cast<std::size_t>(i)] = &b;
        GameObject& desc = Node(card, "Desc" + std::to_string(i), 60, 136, 1480, 150);
        // The showcase text is narrowed to 700 px because the id field starts at 740 in the same
        // node; the other modes have the full width.
        auto& text = Label(desc, "Text", 0, 0, i == 2 ? 700 : 1480, 150, Tr(kModes[i].descKey, kModes[i].descEnglish), 30,
                           kInkSoft, TextAnchor::UpperLeft);
        text.lineSpacing = 1.1f;
        // All four descriptions occupy the same place, so they start hidden and SelectMode is
        // called once at the end.
        desc.SetActive(false);
        chooser.DescObjs[static_cast<std::size_t>(i)] = &desc;
    }
    chooser.SelectSlimeButt = modeButtons[0];
    chooser.SelectGeneButt = modeButtons[1];
    chooser.SelectCardMakerButt = modeButtons[2];
    chooser.SelectHolidayButt = modeButtons[3];

    // Showcase: the id, the ids looked up before, the error line.
    GameObject& showcase = *chooser.DescObjs[2];
    // These controls are children of the showcase description, so they appear and vanish with that
    // mode. The node comes from DescObjs[2], which means the loop above must have run first.
    auto& uid = Field(showcase, "inputUid", 740, 0, 420, 72, Tr("EnterUid", "User id"));
    // Replaces the default limit of 24 set by Field().
    uid.characterLimit = 9;
    uid.contentType = engine::InputField::ContentType::IntegerNumber;
    chooser.inputUid = &uid;
    auto& dropBg = Panel(showcase, "savedUid", 1180, 0, 300, 72, kPanelLight, 14);
    auto& drop = dropBg.gameObject().AddComponent<engine::Dropdown>();
    drop.targetGraphic = &dropBg;
    auto& caption = Label(dropBg.gameObject(), "Label", 18, 0, 240, 72, Tr("SavedUids", "Earlier ids"), 26, kInk,
                          TextAnchor::MiddleLeft);
    caption.wrap = false;
    caption.bestFit = true;
    caption.minSize = 14;
    drop.captionText = &caption;
    chooser.savedUid = &drop;
    // Empty until there is an error to tell. It starts 12 px below the 72 px high field and spans
    // the field and the drop-down together (740 to 1480).
    chooser.ServiceErr = &Label(showcase, "ServiceErr", 740, 84, 740, 60, "", 26, Color{1.0f, 0.55f, 0.5f, 1.0f},
                                TextAnchor::UpperLeft);

    // The first-visit banner.
    auto& join = Panel(card, "AmberJoin", 300, 300, 1000, 64, Color{0.93f, 0.76f, 0.42f, 0.95f}, 32);
    // The strip lies over the card just below the descriptions, which end at 136 + 150 = 286, and
    // lets taps through.
    join.raycastTarget = false;
    chooser.AmberJoinTxt = &Label(join.gameObject(), "AmberJoinTxt", 20, 0, 960, 64, "", 30, kInkDark,
                                  TextAnchor::MiddleCenter, true);
    chooser.AmberJoinTxt->wrap = false;
    chooser.AmberJoinTxt->bestFit = true;
    chooser.AmberJoinTxt->minSize = 16;
    join.gameObject().SetActive(false);
    chooser.AmberJoin = &join.gameObject();

    // The party slots: tap one to fill or change it.
    Label(card, "PartyTitle", 60, 380, 600, 50, Tr("YourParty", "Your party"), 34, kGold, TextAnchor::MiddleLeft, true);
    for (int i = 0; i < 4; ++i) {
        // Four slots of 200 px at steps of 240 run from 340 to 1260, which leaves 340 px free on
        // either side of the 1600 px card.
        GameObject& slot = Node(card, "CharPortrait" + std::to_string(i), 340.0f + 240.0f * static_cast<float>(i), 440,
                                200, 244);
        BuildPortraitTile(slot, &mvc, 200);
        // Never painted yet: an empty frame, not a blank picture (painting
        // shows the picture and the element again).
        for (const char* part : {"portraitImg", "Element"})
            if (auto* o = slot.Find(part)) o->SetActive(false);
        // BuildPortraitTile has to come first, since it adds the component fetched here. Appending
        // in loop order makes the index in CharPortraits the slot number.
        chooser.CharPortraits.emplace_back(slot.GetComponent<game::CharacterPortraitItem>());
    }

    // Holiday card names.
    GameObject& names = Node(card, "HolidayToFromHolder", 300, 716, 1000, 80);
    chooser.HolidayToField = &Field(names, "HolidayToField", 0, 0, 480, 76, Tr("HolidayToHint", "To (a friend's name)"));
    chooser.HolidayFromField = &Field(names, "HolidayFromField", 520, 0, 480, 76, Tr("HolidayFromHint", "From (your name)"));
    // The name fields start hidden, as they belong to the holiday card alone.
    names.SetActive(false);
    chooser.HolidayToFromHolder = &names;

    auto& start = MakeButton(card, "StartBattleButt", 600, 830, 400, 100, kGold, Tr("Start", "Start"), 40, kInkDark);
    game::AddPlaySound(start, game::ClipToPlay::confirm);
    chooser.StartBattleButt = &start;

    // Added after the card's other children so that the open picker covers them.
    BuildScroller(card, chooser, mvc);
    // The scene opens the hub on the battle.
    chooser.SelectMode(game::BattleChooserView::Mode::Battle);
    // Hidden last, after the fields are filled and the starting mode is chosen.
    view.SetActive(false);
    return chooser;
}

// The battle's pictures are asked for when the hub opens: they arrive while
// the player picks a party, so the battle's first frames neither wait for
// its backdrop (the hub would show through) nor pay for decoding it.
void PrefetchBattlePictures(game::BattleModeView& bm, const std::vector<game::CharacterPtr>& party) {
    if (auto* area = bm.BattleAreaHolder.get()) {
        std::vector<Image*> images;
        // The flag includes inactive objects. It is needed here: the area is hidden while the hub
        // is open, and the swap buttons start hidden as well.
        area->GetComponentsInChildren(images, true);
        for (auto* image : images) SpriteStreamer::Prefetch(image->sprite);
    }
    // The enemy's Image components start without a sprite, so the walk above does not find this
    // art; the sprite tables are fetched separately for both poses.
    for (const auto& sprite : bm.EnemyNormalSprs) SpriteStreamer::Prefetch(sprite);
    for (const auto& sprite : bm.EnemyHurtSprs) SpriteStreamer::Prefetch(sprite);
    for (const auto& ch : party)
        if (ch) SpriteStreamer::Prefetch(ch->Splash);
}

}  // namespace

// The hub is added to the root before the battle, so the battle draws over it. Both views keep a
// pointer to mvc, and mvc gets a hook back to them.
BattleScreens BuildBattleScreens(GameObject& root, game::MainWishViewController& mvc, const std::string& showcaseName) {
    BattleScreens out;
    out.chooser = &BuildChooser(root, mvc, showcaseName);
    out.battle = &BuildBattle(root, mvc);
    out.chooser->BMView = out.battle;
    engine::Handle<game::BattleChooserView> chooser(out.chooser);
    engine::Handle<game::BattleModeView> battle(out.battle);
    // Runs each time the main screen resets the hub. Reset() comes before the prefetch, so
    // selectedChars is read in the state the reset leaves behind. If the battle view is gone, the
    // hub is still reset; if the hub is gone, nothing happens.
    mvc.ResetBattleChooser = [chooser, battle] {
        auto* c = chooser.get();
        if (!c) return;
        c->Reset();
        if (auto* b = battle.get()) PrefetchBattlePictures(*b, c->selectedChars);
    };
    return out;
}

// Call this with a chooser that is already built; it overwrites the hooks set here. The scene is
// captured as a plain pointer, so it must outlive the chooser. The chooser itself is captured by
// handle, because these callbacks are stored inside it.
void LinkHubToActivities(engine::Scene& scene, game::BattleChooserView& chooser) {
    engine::Scene* sc = &scene;
    engine::Handle<game::BattleChooserView> hub(&chooser);
    // The opener reports failure by returning false. The tap then has no effect beyond a warning
    // in the log.
    chooser.PassCharList = [sc](const std::vector<game::CharacterPtr>& party) {
        if (!OpenBreeder(*sc, party)) engine::Log::Warn("no breeder in this scene");
    };
    chooser.HoliCardSetInfo = [sc](const std::string& to, const std::string& from, const std::string& desc) {
        if (!ShowHolidayCard(*sc, to, from, desc)) engine::Log::Warn("no holiday card in this scene");
    };
    // The hub's own drop-down offers the ids looked up before and fills its
    // id field; with none remembered it stays hidden (not an empty box).
    chooser.RebuildSavedUids = [hub] {
        if (auto* h = hub.get())
            if (auto* drop = h->savedUid.get()) game::ShowcaseLookup::FillSavedUids(*drop);
    };
    // Passes on the index of the chosen entry along with the id field, so the choice can be
    // applied to that field. Nothing happens if the hub or its drop-down is gone.
    chooser.SavedUidChosen = [hub](int option) {
        if (auto* h = hub.get())
            if (auto* drop = h->savedUid.get()) game::ShowcaseLookup::ApplySavedUid(*drop, h->inputUid.get(), option);
    };
    // Reads the id at the moment of the call, so it sees what the player last typed or picked. If
    // the hub or the field is missing, an empty id is passed on and the lookup still opens.
    chooser.GetPlayerInfo = [sc, hub] {
        auto* h = hub.get();
        auto* field = h ? h->inputUid.get() : nullptr;
        if (!OpenShowcase(*sc, field ? field->text() : std::string(), true)) engine::Log::Warn("no showcase lookup in this scene");
    };
}

}  // namespace app
