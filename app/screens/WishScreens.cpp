// Sections: clips · wish animation overlay · splash card · grid cards ·
// result view · history panel · BuildWishScreens.
#include "app/screens/WishScreens.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/screens/ScreenKit.h"
#include "platform/assets/AssetSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/presentation/WishDisplayCardItem.h"
#include "game/presentation/WishResultController.h"
#include "game/presentation/WishVidView.h"
#include "game/presentation/WishtoryView.h"
#include "game/audio/AudioManager.h"
#include "game/audio/PlaySoundInstance.h"
#include "game/wish/MainWishViewController.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::Handle;
using engine::Image;
using engine::Text;
using engine::TextAnchor;

namespace {

constexpr Color kRarity3{0.50f, 0.70f, 1.00f, 1.0f};
constexpr Color kRarity4{0.77f, 0.55f, 1.00f, 1.0f};
constexpr Color kRarity5{1.00f, 0.77f, 0.36f, 1.0f};
constexpr Color kNight{0.04f, 0.05f, 0.12f, 1.0f};

// A node anchored at its parent's centre, placed by its centre.
GameObject& Centered(GameObject& parent, const std::string& name, float cx, float cy, float w, float h) {
    GameObject& o = parent.AddChild(name);
    o.rect().anchorMin = o.rect().anchorMax = {0.5f, 0.5f};
    o.rect().pivot = {0.5f, 0.5f};
    o.rect().anchoredPosition = {cx, cy};
    o.rect().sizeDelta = {w, h};
    return o;
}

Image& CenteredPicture(GameObject& parent, const std::string& name, float cx, float cy, float w, float h,
                       engine::SpriteRef sprite, Color tint = Color::White()) {
    auto& img = Centered(parent, name, cx, cy, w, h).AddComponent<Image>();
    img.sprite = std::move(sprite);
    img.color = tint;
    img.raycastTarget = false;
    return img;
}

Image& FullScreen(GameObject& parent, const std::string& name, engine::SpriteRef sprite, Color tint) {
    auto& img = parent.AddChild(name).AddComponent<Image>();
    img.gameObject().Stretch();
    img.sprite = std::move(sprite);
    img.color = tint;
    img.raycastTarget = false;
    return img;
}

engine::Button& RoundButton(GameObject& parent, const std::string& name, float x, float y, float w, float h,
                            const std::string& caption, Color colour = kit::kPanelLight) {
    return kit::MakeButton(parent, name, x, y, w, h, colour, caption, 32);
}


// A night sky of opaque bands and star dots. Stretched pictures and
// translucent full-screen layers cost the software renderer most of a
// frame; opaque fills cost almost nothing, so the backdrop of every frame of
// the wish is built from them. The returned image is a clear full-screen tap
// target (drawn as nothing).
Image& NightSky(GameObject& parent, const std::string& name, float brightness) {
    auto& catcher = parent.AddChild(name).AddComponent<Image>();
    catcher.gameObject().Stretch();
    catcher.color = Color{0, 0, 0, 0};
    catcher.raycastTarget = true;
    GameObject& sky = catcher.gameObject();
    const Color top{0.043f, 0.063f, 0.19f, 1.0f};
    const Color mid{0.16f, 0.12f, 0.36f, 1.0f};
    const Color low{0.29f, 0.19f, 0.50f, 1.0f};
    const int bands = 36;
    for (int i = 0; i < bands; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(bands - 1);
        Color c = t < 0.6f ? Color::Lerp(top, mid, t / 0.6f) : Color::Lerp(mid, low, (t - 0.6f) / 0.4f);
        c.r *= brightness;
        c.g *= brightness;
        c.b *= brightness;
        auto& band = sky.AddChild("Band").AddComponent<Image>();
        band.gameObject().SetRect(0, static_cast<float>(i) * 30.0f, 1920, 30);
        band.color = c;
        band.raycastTarget = false;
    }
    // The same sky every time: a fixed little generator, not the game's dice.
    std::uint32_t seed = 0x9E3779B9u;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 110; ++i) {
        const float x = next() * 1916.0f;
        const float y = next() * 900.0f;
        const float size = next() < 0.15f ? 4.0f : (next() < 0.5f ? 3.0f : 2.0f);
        const float glow = 0.55f + 0.45f * next();
        auto& star = sky.AddChild("Dot").AddComponent<Image>();
        star.gameObject().SetRect(std::round(x), std::round(y), size, size);
        star.color = Color{glow * brightness, glow * brightness, std::min(1.0f, (glow + 0.1f) * brightness), 1.0f};
        star.raycastTarget = false;
    }
    // Low rolling hills against the horizon glow: overlapping pills.
    const Color hill{0.06f * brightness, 0.06f * brightness, 0.15f * brightness, 1.0f};
    const Color farHill{0.10f * brightness, 0.08f * brightness, 0.22f * brightness, 1.0f};
    struct Hill {
        float x, y, w, h;
        bool far;
    };
    const Hill hills[] = {{-300, 905, 1100, 360, true}, {1100, 915, 1200, 360, true}, {-200, 950, 1000, 300, false},
                          {620, 975, 900, 300, false},  {1350, 945, 900, 300, false}, {0, 1020, 1920, 60, false}};
    for (const Hill& h : hills) {
        auto& shape = sky.AddChild("Hill").AddComponent<Image>();
        shape.gameObject().SetRect(h.x, h.y, h.w, h.h);
        shape.color = h.far ? farHill : hill;
        shape.cornerRadius = h.h >= 200 ? 150 : 0;
        shape.raycastTarget = false;
    }
    return catcher;
}

}  // namespace

// ---- clips ------------------------------------------------------------------

std::string AssetRoot() {
    if (const std::string& root = platform::assets::Shared().Root(); !root.empty()) return root;
    if (const char* env = std::getenv("GLIMMER_ASSET_DIR")) return env;
    return {};
}

std::shared_ptr<const engine::AnimatorController> AnimClips(const std::string& name) {
    static std::map<std::string, std::shared_ptr<const engine::AnimatorController>> cache;
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    const std::string rel = "Assets/Anim/" + name + ".json";
    std::vector<std::string> places;
    if (const std::string root = AssetRoot(); !root.empty()) places.push_back(root + "/" + rel);
    std::string why = "no asset folder";
    for (const auto& path : places) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            why = path + " is missing";
            continue;
        }
        if (auto c = engine::AnimatorController::LoadFile(path, &why)) return cache[name] = c;
    }
    engine::Log::Line("animation ", name, " unavailable: ", why);
    return nullptr;
}

float GridCardX(int index) { return -765.0f + 170.0f * static_cast<float>(index); }

namespace {

// ---- wish animation overlay -----------------------------------------------------

game::WishVidView& BuildWishVid(GameObject& root) {
    GameObject& view = root.AddChild("WishVidView");
    view.Stretch();
    view.AddComponent<engine::Button>();  // a tap anywhere on the running animation
    auto& vid = view.AddComponent<game::WishVidView>();

    GameObject& anim = view.AddChild("WishAnim");
    anim.Stretch();
    NightSky(anim, "Sky", 1.0f);  // the tap lands here and reaches the view's button
    CenteredPicture(anim, "Halo", 0, 0, 480, 480, kit::UiArt("Sparkle"), kRarity5).color.a = 0;
    for (const char* m : {"Meteor3", "Meteor4", "Meteor5", "Meteor5CR"}) {
        std::string art = std::string("Wish_") + (m + 6) + "Star";
        if (std::string(m) == "Meteor5CR") art = "Wish_5StarCR";
        // The pictures put the star's head at 42% / 62% of their frame; the
        // pivot there lands the head at the screen's centre. Drawn 1:1 (the
        // clips move and fade it, never scale it): a stretched full-screen
        // picture costs the software renderer most of a frame.
        CenteredPicture(anim, m, 0, 0, 1280, 720, kit::UiArt(art)).gameObject().SetActive(false);
        GameObject& placed = *anim.Find(m);
        placed.rect().pivot = {0.42f, 0.62f};
    }
    CenteredPicture(anim, "Prism", 0, 0, 560, 560, kit::UiArt("Sparkle")).gameObject().SetActive(false);
    GameObject& multi = Centered(anim, "MultiStars", 0, 0, 10, 10);
    for (int i = 0; i < 5; ++i)
        CenteredPicture(multi, "Trail" + std::to_string(i), 0, 0, 96 - 8 * i, 96 - 8 * i, kit::UiArt("Sparkle"));
    CenteredPicture(anim, "Flash", 0, 0, 1920, 1080, nullptr, Color::White()).gameObject().rect().localScale = {0, 0};
    auto& animator = anim.AddComponent<engine::Animator>(AnimClips("WishVid"));

    // Part of the animation: it goes when the animation does.
    auto& skip = RoundButton(anim, "SkipAnim", 1920 - 260, 40, 220, 80, kit::Tr("Skip", "Skip"));
    skip.gameObject().SetActive(false);
    game::AddPlaySound(skip, game::ClipToPlay::whoosh);

    vid.SkipAnim = &skip;
    vid.wishAnim = &animator;
    vid.MultiStarObjs.emplace_back(multi);
    return vid;
}

// ---- splash card ---------------------------------------------------------------------

void BuildSplash(GameObject& resultView, game::WishResultController& rc) {
    GameObject& card = resultView.AddChild("SplashCard");
    card.Stretch();
    struct Glow {
        const char* name;
        Color colour;
        std::vector<Handle<GameObject>>* list;
    };
    const Glow glows[] = {{"Sparkle3", kRarity3, &rc.Sparkle3}, {"Sparkle4", kRarity4, &rc.Sparkle4},
                          {"Sparkle5", kRarity5, &rc.Sparkle5}};
    for (const Glow& g : glows) {
        GameObject& holder = Centered(card, g.name, 0, 0, 10, 10);

        // A scatter of glints round the art; more of them the rarer the item.
        const int count = g.list == &rc.Sparkle3 ? 3 : g.list == &rc.Sparkle4 ? 5 : 8;
        for (int i = 0; i < count; ++i) {
            const float a = 0.8f * static_cast<float>(i) + 0.3f;
            const float r = 400.0f + 40.0f * static_cast<float>(i % 3);
            const float s = 60.0f + 18.0f * static_cast<float>((i * 7) % 4);
            CenteredPicture(holder, "Glint" + std::to_string(i), r * std::cos(a) * 1.25f, r * std::sin(a) * 0.8f, s, s,
                            kit::UiArt("Sparkle"), g.colour);
        }
        g.list->emplace_back(holder);
    }
    // Splash art is 560x784; shown 1:1 once its entrance ends.
    auto& art = CenteredPicture(card, "SplashArt", 0, -40, 560, 784, nullptr);
    art.preserveAspect = true;
    // A border in the rarity's colour that moves with the art; opaque strips
    // are the cheapest thing to draw.
    for (const Glow& g : glows) {
        GameObject& border = art.gameObject().AddChild(std::string("Border") + g.name[7]);
        border.Stretch();
        const float t = 8;
        const float rects[][4] = {{-t, -t, 560 + 2 * t, t}, {-t, 784, 560 + 2 * t, t}, {-t, 0, t, 784}, {560, 0, t, 784}};
        for (const auto& r : rects) {
            auto& strip = border.AddChild("Edge").AddComponent<Image>();
            strip.gameObject().SetRect(r[0], r[1], r[2], r[3]);
            strip.color = g.colour;
            strip.raycastTarget = false;
        }
        g.list->emplace_back(border);
    }
    // The reveal's flash covers the art only: a full-screen translucent
    // layer would cost a frame's budget on its own.
    CenteredPicture(card, "RevealFlash", 0, 0, 560, 784, nullptr, Color{1, 1, 1, 0});

    // The name plate grows with the name: a row laid out to its content.
    GameObject& plate = Centered(card, "NamePlate", 0, 300, 600, 110);
    auto& plateBg = plate.AddComponent<Image>();
    plateBg.color = Color{0.03f, 0.04f, 0.10f, 0.72f};
    plateBg.cornerRadius = 22;
    plateBg.raycastTarget = false;
    auto& row = plate.AddComponent<engine::HorizontalLayoutGroup>();
    row.padding = {28, 40, 10, 10};
    row.spacing = 18;
    row.childAlignment = TextAnchor::MiddleLeft;
    row.childControlWidth = true;
    auto& fit = plate.AddComponent<engine::ContentSizeFitter>();
    fit.horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    fit.verticalFit = engine::ContentSizeFitter::Fit::Unconstrained;
    auto& element = Centered(plate, "Element", 0, 0, 88, 88).AddComponent<Image>();
    element.preserveAspect = true;
    element.raycastTarget = false;
    auto& elementSize = element.gameObject().AddComponent<engine::LayoutElement>();
    elementSize.preferredWidth = 88;
    auto& name = Centered(plate, "SplashName", 0, 0, 400, 90).AddComponent<Text>();
    name.fontSize = 60;
    name.bold = true;
    name.wrap = false;
    name.color = kit::kInk;
    name.alignment = TextAnchor::MiddleLeft;
    // The stars stand on the plate, centred over the name and inside the
    // art's frame, on a backing of their own so they read over any art; the
    // row fits whichever of the five are shown.
    GameObject& stars = Centered(plate, "StarsRow", 0, 0, 5 * 56, 60);
    stars.rect().anchorMin = stars.rect().anchorMax = {0.5f, 0.0f};
    stars.rect().pivot = {0.5f, 1.0f};
    stars.rect().anchoredPosition = {0, -6};
    stars.AddComponent<engine::LayoutElement>().ignoreLayout = true;
    auto& starsBg = stars.AddComponent<Image>();
    starsBg.color = Color{0.03f, 0.04f, 0.10f, 0.6f};
    starsBg.cornerRadius = 30;
    starsBg.raycastTarget = false;
    auto& starRow = stars.AddComponent<engine::HorizontalLayoutGroup>();
    starRow.padding = {14, 14, 4, 4};
    starRow.spacing = 4;
    starRow.childAlignment = TextAnchor::MiddleCenter;
    stars.AddComponent<engine::ContentSizeFitter>().horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    for (int i = 0; i < 5; ++i) {
        auto& s = CenteredPicture(stars, "Star" + std::to_string(i), 0, 0, 52, 52, kit::UiArt("Star"));
        rc.Stars.emplace_back(s.gameObject());
    }

    rc.SplashAnim = &card.AddComponent<engine::Animator>(AnimClips("WishSplash"));
    rc.SplashImg = &art;
    rc.SplashName = &name;
    rc.Element = &element;
}

// ---- grid cards ------------------------------------------------------------------------

// The weapon-class marks, in eWeaponType order from Bow.
std::vector<engine::SpriteRef> WeaponTypeMarks() {
    std::vector<engine::SpriteRef> marks;
    for (const char* name : {"Wep_BOW", "Wep_CATA", "Wep_GS", "Wep_POLE", "Wep_SW"}) marks.push_back(kit::UiArt(name));
    return marks;
}

game::WishDisplayCardItem& BuildCard(GameObject& grid, int index, game::MainWishViewController* mvc) {
    const float w = kGridCardWidth;
    const float h = kGridCardHeight;
    GameObject& card = Centered(grid, "Card" + std::to_string(index), GridCardX(index), 0, w, h);
    auto& item = card.AddComponent<game::WishDisplayCardItem>();
    card.AddComponent<engine::CanvasGroup>();  // the slide-in fades the whole card
    item.MainVC = mvc;
    item.RarityColors = {kRarity3, kRarity4, kRarity5};
    item.WeaponTypeSprites = WeaponTypeMarks();

    auto& base = card.AddChild("Base").AddComponent<Image>();
    base.gameObject().Stretch();
    base.color = Color{0.10f, 0.11f, 0.20f, 1.0f};
    base.cornerRadius = 18;
    base.raycastTarget = false;
    auto& edge = base.gameObject().AddComponent<engine::Outline>();
    edge.effectDistance = {4, 4};
    base.gameObject().AddComponent<engine::RectMask>();
    // The art is square: shown tall, the card keeps its middle strip. It
    // reaches the card's lower edge, so no bare strip shows under the shade.
    auto& art = CenteredPicture(base.gameObject(), "Item", 0, -10, h + 20, h + 20, nullptr);
    art.preserveAspect = true;
    auto& shade = base.gameObject().AddChild("Shade").AddComponent<Image>();
    shade.gameObject().SetRect(0, h - 170, w, 170);
    shade.color = Color{0.02f, 0.02f, 0.07f, 0.78f};
    shade.raycastTarget = false;

    GameObject& holder = card.AddChild("ElementAndStarHolder");
    holder.SetRect(0, h - 160, w, 150);
    auto& ico = CenteredPicture(holder, "ElementIco", 0, -28, 72, 72, nullptr);
    ico.preserveAspect = true;
    item.ElementIco = &ico;
    for (int i = 0; i < 5; ++i) {
        auto& s = CenteredPicture(holder, "Star" + std::to_string(i), -56.0f + 28.0f * static_cast<float>(i), 40, 28, 28,
                                  kit::UiArt("Star"));
        item.Stars.emplace_back(s.gameObject());
    }

    auto& newIco = CenteredPicture(card, "NewIco", 0, 0, 74, 74, kit::UiArt("NewBadge"));
    newIco.gameObject().rect().anchorMin = newIco.gameObject().rect().anchorMax = {0.0f, 0.0f};
    newIco.gameObject().rect().anchoredPosition = {30, 30};

    GameObject& convert = card.AddChild("ConvertHolder");
    convert.SetRect(8, h - 150, w - 16, 140);
    struct Badge {
        const char* name;
        const char* amount;
        const char* caption;
        Color colour;
        Handle<GameObject>* field;
    };
    const Badge badges[] = {
        {"Convert4Constellation", "2", "+1", kRarity4, &item.Convert4Constellation},
        {"Convert4Overflow", "5", "MAX", kRarity4, &item.Convert4Overflow},
        {"Convert5Constellation", "10", "+1", kRarity5, &item.Convert5Constellation},
        {"Convert5Overflow", "25", "MAX", kRarity5, &item.Convert5Overflow},
    };
    for (const Badge& b : badges) {
        GameObject& badge = convert.AddChild(b.name);
        badge.Stretch();
        auto& plate = badge.AddChild("Plate").AddComponent<Image>();
        plate.gameObject().SetRect(4, 8, w - 24, 124);
        plate.color = Color{b.colour.r * 0.35f, b.colour.g * 0.35f, b.colour.b * 0.35f, 0.92f};
        plate.cornerRadius = 14;
        plate.raycastTarget = false;
        auto& tag = kit::Label(badge, "Kind", 4, 12, w - 24, 40, b.caption, 26, b.colour, TextAnchor::MiddleCenter, true);
        tag.raycastTarget = false;
        auto& glitter = CenteredPicture(badge, "Glitter", -26, 28, 46, 46, kit::UiArt("Starglitter"));
        glitter.preserveAspect = true;
        kit::Label(badge, "Amount", w * 0.5f - 14, 64, 60, 52, b.amount, 30, kit::kInk, TextAnchor::MiddleLeft, true);
        badge.SetActive(false);
        *b.field = badge;
    }

    item.Base = &base;
    item.Item = &art;
    item.ElementAndStarHolder = holder;
    item.NewIco = newIco.gameObject();
    item.ConvertHolder = convert;
    return item;
}

// ---- result view -----------------------------------------------------------------------

game::WishResultController& BuildResults(GameObject& parent, game::MainWishViewController* mvc) {
    GameObject& view = parent.AddChild("WishResultView");
    view.Stretch();
    NightSky(view, "Backdrop", 0.7f);  // taps anywhere reveal the next item
    view.AddComponent<engine::Button>();
    auto& rc = view.AddComponent<game::WishResultController>();
    rc.MainVC = mvc;
    rc.WeaponTypeSprites = WeaponTypeMarks();

    BuildSplash(view, rc);

    GameObject& grid = view.AddChild("Grid");
    grid.Stretch();
    for (int i = 0; i < 10; ++i) rc.WishDisplayCardObjs.emplace_back(BuildCard(grid, i, mvc).gameObject());
    rc.CardAnim = &grid.AddComponent<engine::Animator>(AnimClips("WishCards"));
    grid.SetActive(false);

    auto& logo = kit::Picture(view, "Logo", 60, 40, 420, 132, kit::UiArt("Logo"));
    logo.gameObject().SetActive(false);

    auto& skip = RoundButton(view, "SkipBtn", 1920 - 260, 40, 220, 80, kit::Tr("Skip", "Skip"));
    game::AddPlaySound(skip, game::ClipToPlay::whoosh);
    auto& close = RoundButton(view, "CloseBtn", 1920 - 140, 40, 96, 96, "X");
    game::AddPlaySound(close, game::ClipToPlay::popOut);
    auto& share = RoundButton(view, "doShare", 1920 - 300, 1080 - 140, 250, 90, kit::Tr("Share", "Share"), kit::kGold);
    if (auto* t = share.gameObject().GetComponentInChildren<Text>(true)) t->color = kit::kInkDark;
    game::AddPlaySound(share, game::ClipToPlay::publish);
    // Ending the share is a tap anywhere: the control itself must not show
    // on the captured picture.
    auto& doneBg = FullScreen(view, "doneShare", nullptr, Color{0, 0, 0, 0});
    doneBg.raycastTarget = true;
    auto& done = doneBg.gameObject().AddComponent<engine::Button>();
    done.targetGraphic = &doneBg;
    done.pressedColor = Color::White();
    for (engine::Button* b : {&skip, &close, &share, &done}) b->gameObject().SetActive(false);
    // Shown once the picture is taken: without it the share view gives no
    // clue that a tap anywhere leads back.
    auto& hintBg = kit::Panel(view, "ShareDoneHint", 960 - 330, 1080 - 124, 660, 76, Color{0.03f, 0.04f, 0.10f, 0.85f}, 38);
    hintBg.raycastTarget = false;
    auto& hint = kit::Label(hintBg.gameObject(), "Text", 0, 0, 660, 76, kit::Tr("ShareDoneHint", "Tap anywhere to go back"),
                            30, kit::kInk, TextAnchor::MiddleCenter);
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

// ---- history panel -------------------------------------------------------------------

game::WishtoryView& BuildHistory(GameObject& root, game::MainWishViewController* mvc) {
    GameObject& view = root.AddChild("WishtoryView");
    view.Stretch();
    auto& dim = view.AddComponent<Image>();
    dim.color = Color{0, 0, 0, 0.55f};  // and it keeps taps off the screen below
    auto& hv = view.AddComponent<game::WishtoryView>();
    hv.MainVC = mvc;
    hv.RarityColors = {Color{0.75f, 0.52f, 1.0f, 1.0f}, Color{1.0f, 0.72f, 0.28f, 1.0f}};

    const float pw = 1180;
    const float ph = 820;
    Color solid = kit::kPanel;
    solid.a = 1.0f;  // the list reads cleanly over a busy screen
    auto& panel = kit::Panel(view, "Panel", (1920 - pw) / 2, (1080 - ph) / 2, pw, ph, solid, 28);
    GameObject& p = panel.gameObject();
    kit::Label(p, "Title", 50, 30, 600, 80, kit::Tr("WishHistory", "Wish History"), 50, kit::kGold, TextAnchor::MiddleLeft,
               true);

    auto& dropBg = kit::Panel(p, "WishDrop", pw - 540, 36, 420, 72, kit::kPanelLight, 16);
    auto& drop = dropBg.gameObject().AddComponent<engine::Dropdown>();
    drop.targetGraphic = &dropBg;
    auto& caption = kit::Label(dropBg.gameObject(), "Label", 24, 0, 340, 72, "", 30, kit::kInk);
    caption.wrap = false;  // a long banner name shrinks to one line
    caption.bestFit = true;
    caption.minSize = 16;
    drop.captionText = &caption;
    drop.listWidth = 520;
    kit::Label(dropBg.gameObject(), "Arrow", 370, 0, 40, 72, "\u25BC", 22, kit::kGold, TextAnchor::MiddleCenter);
    auto& closeBtn = RoundButton(p, "CloseWishtory", pw - 100, 36, 72, 72, "X");
    game::AddPlaySound(closeBtn, game::ClipToPlay::popOut);
    engine::Handle<GameObject> viewHandle(view);
    closeBtn.onClick.AddListener([viewHandle] {
        if (GameObject* v = viewHandle.get()) v->SetActive(false);
    });

    auto& listBg = kit::Panel(p, "List", 50, 140, pw - 100, 5 * 96 + 40, Color{0.04f, 0.05f, 0.10f, 0.8f}, 18);
    GameObject& list = listBg.gameObject();
    auto& column = list.AddComponent<engine::VerticalLayoutGroup>();
    column.padding = {20, 20, 20, 20};
    column.spacing = 10;
    column.childControlWidth = true;
    column.childForceExpandWidth = true;
    GameObject& tmpl = engine::MakeTemplate(&list, "PulledItemTemplate", [pw](GameObject& row) {
        row.SetRect(0, 0, pw - 140, 86);
        auto& bg = row.AddComponent<Image>();
        bg.color = Color{0.14f, 0.16f, 0.26f, 1.0f};
        bg.cornerRadius = 14;
        bg.raycastTarget = false;
        auto& t = kit::Label(row, "Text", 28, 0, pw - 200, 86, "", 36, kit::kInk);
        t.gameObject().Stretch(28, 0, 28, 0);
    });

    const float by = 140 + 5 * 96 + 70;
    auto& prev = RoundButton(p, "PrevPage", pw / 2 - 230, by, 140, 84, "<");
    auto& pageTxt = kit::Label(p, "CurrPageTxt", pw / 2 - 80, by, 160, 84, "1", 44, kit::kInk, TextAnchor::MiddleCenter, true);
    auto& next = RoundButton(p, "NextPage", pw / 2 + 90, by, 140, 84, ">");
    game::AddPlaySound(prev, game::ClipToPlay::popIn);
    game::AddPlaySound(next, game::ClipToPlay::popIn);

    hv.PulledItemTemplate = tmpl;
    hv.WishDrop = &drop;
    hv.PrevPage = &prev;
    hv.NextPage = &next;
    hv.CurrPageTxt = &pageTxt;
    view.SetActive(false);
    return hv;
}

}  // namespace

WishScreens BuildWishScreens(GameObject& canvasRoot, game::MainWishViewController* mvc) {
    WishScreens out;
    out.vid = &BuildWishVid(canvasRoot);
    out.results = &BuildResults(out.vid->gameObject(), mvc);
    out.vid->WishResultView = out.results;
    out.vid->gameObject().SetActive(false);
    out.history = &BuildHistory(canvasRoot, mvc);

    if (mvc) {
        Handle<game::WishVidView> vid(out.vid);
        Handle<game::WishtoryView> hist(out.history);
        mvc->StartWishAnim = [vid](const std::vector<game::CharacterPtr>& chars, int rarity, bool cr) {
            if (auto* v = vid.get()) v->StartWishAnim(chars, rarity, cr);
        };
        mvc->ShowWishtory = [hist](const std::string& bannerType, int page) {
            if (auto* h = hist.get()) h->SetHistory(bannerType, page);
        };
        engine::Scene* scene = &canvasRoot.scene();
        mvc->PauseMusic = [scene] { game::AudioManager::Instance(*scene).PauseMusic(); };
    }
    return out;
}

}  // namespace app
