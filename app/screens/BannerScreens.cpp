/*
 * Builds the wish screen's widgets and plugs them into BannerView and BannerSchedule, which hold
 * them from then on. BuildBannerSelector and BuildBannerArea both link the schedule and the view
 * to one another, so they may run in either order. BuildPortraitTile makes the tile used for the
 * course picks and, through MakePortraitTemplate, for the rates list and other grids. Default doll
 * layers and the banner card get a picture address without a texture, which arrives later.
 * LinkUnlockOffer creates nothing: it needs a finished popup, whose parts it looks up by name.
 */
#include "app/screens/BannerScreens.h"

// Sections: portrait tile · banner selector · banner
// area (art, texts, featured items, weapon course) · rates list · unlock offer.

#include <memory>

#include "app/screens/ScreenKit.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayerCache.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/presentation/BannerButtonItem.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/BannerView.h"

namespace app {

using namespace kit;

// --- Portrait tile -------------------------------------------------------------

void BuildPortraitTile(GameObject& tile, game::BannerHost* host, float size) {
    // The name strip adds 22% below the square: size 150 gives 33, so a tile of 150 x 183. That
    // ratio is repeated as 1.22 in MakePortraitTemplate and in the cell sizes of the grids (130 x
    // 159 for the rates), so change them together.
    const float labelH = size * 0.22f;
    auto& bg = Panel(tile, "BG", 0, 0, size, size + labelH, kTile4, size * 0.08f);
    auto& button = tile.AddComponent<engine::Button>();
    button.targetGraphic = &bg;

    auto& portrait = Picture(tile, "portraitImg", size * 0.04f, size * 0.04f, size * 0.92f, size * 0.92f);
    // Doll miniature layers, back to front, with the rig's part names: a
    // bust, the head and shoulders of the 512 x 768 part canvas. Layers with
    // a default picture start on it.
    GameObject& doll = Node(tile, "CursedDoll", 0, 0, size, size);
    doll.AddComponent<engine::RectMask>();
    doll.AddComponent<engine::LayerCache>();  // a long grid of bred tiles scrolls smoothly
    struct Layer {
        const char* part;
        const char* fallback;
    };
    // The table's order is also the order of CursedCharImgs, so code that picks a layer by
    // position depends on it. A nullptr fallback means that no default sprite is set for the layer
    // here.
    static const Layer kLayers[] = {{"hairBack", "hairBack"}, {"hairAccessoryBack", nullptr},
                                    {"clothing_shirtBack", nullptr}, {"baseAdult", "baseAdult_TeenM"},
                                    {"headbase", "headbase"}, {"clothing_shirtFront", nullptr},
                                    {"eyes", "eyes"}, {"eyespupils", "eyespupils"}, {"mouth", "mouth"},
                                    {"hairFront", "hairFront"}, {"hairAccessoryFront", nullptr}};
    // Scales the canvas so that 400 of its 512 columns span the tile. For size 150, k is 0.375: a
    // layer measures 192 x 288 and is shifted by -(192 - 150) / 2 = -21 across and -7.5 down,
    // which shows columns 56 to 456 and rows 20 to 420. The RectMask cuts off the rest.
    const float k = size / 400.0f;
    std::vector<engine::Handle<engine::Image>> layers;
    for (const Layer& l : kLayers) {
        auto& layer = Picture(doll, l.part, -(512.0f * k - size) / 2, -20.0f * k, 512.0f * k, 768.0f * k);
        if (l.fallback) {
            // A sprite object of this tile's own, with just an address: SpriteStreamer finds it
            // without a texture and requests the picture, or hands over the one already loaded for
            // that address.
            layer.sprite = std::make_shared<engine::Sprite>();
            layer.sprite->address = std::string("Assets/Art/Doll/0Default/") + l.fallback + ".png";
        }
        layer.gameObject().SetActive(false);
        layers.emplace_back(&layer);
    }

    auto& element = Picture(tile, "Element", size * 0.03f, size * 0.03f, size * 0.26f, size * 0.26f);
    // Starts visible, unlike the gene mark, EmptyChar and Alert. Like the other overlays with
    // raycastTarget off, it lies over BG, the button's graphic, and would otherwise catch presses
    // meant for the tile.
    auto& veil = Panel(tile, "Unowned", 0, 0, size, size + labelH, Color(0.03f, 0.04f, 0.08f, 0.55f), size * 0.08f);
    veil.raycastTarget = false;
    auto& gene = Panel(tile, "geneIco", size * 0.80f, size * 0.80f, size * 0.14f, size * 0.14f,
                       Color(0.62f, 0.90f, 0.70f, 0.85f), size * 0.07f);
    gene.raycastTarget = false;
    gene.gameObject().SetActive(false);

    auto& strip = Panel(tile, "LabelStrip", 0, size, size, labelH, Color(0.05f, 0.06f, 0.10f, 0.85f), size * 0.06f);
    strip.raycastTarget = false;
    auto& name = ShadedLabel(tile, "CharName", 2, size, size - 4, labelH, "", static_cast<int>(size * 0.14f), kInk,
                             TextAnchor::MiddleCenter);
    name.wrap = false;
    name.bestFit = true;

    auto& empty = ShadedLabel(tile, "EmptyChar", 0, 0, size, size, "+", static_cast<int>(size * 0.4f), kInkPale,
                              TextAnchor::MiddleCenter);
    empty.gameObject().SetActive(false);
    auto& alert = Panel(tile, "Alert", size * 0.76f, size * 0.02f, size * 0.22f, size * 0.22f, Color(0.92f, 0.30f, 0.28f),
                        size * 0.11f);
    alert.raycastTarget = false;
    alert.gameObject().SetActive(false);

    // Everything of a tile draws inside it: in a long scrolled grid, tiles
    // out of view are skipped whole.
    tile.AddComponent<engine::RectMask>();
    auto& item = tile.AddComponent<game::CharacterPortraitItem>();
    // May be null: the rates list and the weapon course pass nullptr for the host.
    item.MainVC = host;
    item.portraitButt = &button;
    item.BG = &bg;
    item.portraitImg = &portrait;
    item.Element = &element;
    // Not in order of rarity: position 0 is kTile4, 1 is kTile5 and 2 is kTile3.
    item.RareColors = {kTile4, kTile5, kTile3};
    item.CharName = &name;
    item.Unowned = &veil.gameObject();
    item.geneIco = &gene.gameObject();
    item.CursedCharImgs = layers;
}

GameObject& MakePortraitTemplate(GameObject& parent, const std::string& name, game::BannerHost* host, float size) {
    // The builder captures host and size by value, so it doesn't depend on this call's locals; the
    // host it points to must outlive the use of the template.
    GameObject& t = engine::MakeTemplate(&parent, name, [host, size](GameObject& o) { BuildPortraitTile(o, host, size); });
    t.SetRect(0, 0, size, size * 1.22f);
    return t;
}

// --- Banner selector ---------------------------------------------------------------

void BuildBannerSelector(GameObject& parent, game::BannerSchedule& schedule, game::BannerView& view) {
    schedule.View = &view;
    view.Schedule = &schedule;
    GameObject& bar = Node(parent, "BannerSelector", 0, 0, 1920, 130);

    // Version selector.
    auto& dropBg = Panel(bar, "SetPatchDrop", 30, 28, 170, 74, Color(game::kSelectorRgb[0], game::kSelectorRgb[1],
                                                                      game::kSelectorRgb[2], 1.0f), 18);
    auto& drop = dropBg.gameObject().AddComponent<engine::Dropdown>();
    drop.targetGraphic = &dropBg;
    auto& caption = ShadedLabel(dropBg.gameObject(), "Label", 8, 0, 116, 74, "7.0", 34, kInk,
                                TextAnchor::MiddleCenter, true);
    ShadedLabel(dropBg.gameObject(), "Arrow", 118, 0, 44, 74, "\u25BC", 20, kInkPale, TextAnchor::MiddleCenter);
    drop.captionText = &caption;
    drop.itemHeight = 64;
    schedule.SetPatchDrop = &drop;

    auto& back = ShadedButton(bar, "HiddenPatchButt", 212, 28, 74, 74, kPanelLight, "<", 40);
    schedule.HiddenPatchButt = &back;

    // The strip of banner buttons scrolls sideways: version 6 has many.
    auto& viewportImg = Panel(bar, "BannerStrip", 300, 8, 1000, 116, Color(0, 0, 0, 0.0f));
    GameObject& viewport = viewportImg.gameObject();
    viewport.AddComponent<engine::RectMask>();
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    scroll.horizontal = true;
    scroll.vertical = false;
    // Pinned at its top-left, so the fitter grows it to the right only.
    GameObject& content = viewport.AddChild("Content");
    content.rect().pivot = {0, 0};
    content.SetRect(0, 0, 1000, 116);
    // Cards of 168 with gaps of 12 and 6 of padding at both ends come to 180 units a card: five
    // take 900 and fit the 1000-unit strip, six take 1080 and need scrolling. In height, 104 plus
    // twice 6 is exactly the strip's 116.
    auto& row = content.AddComponent<engine::HorizontalLayoutGroup>();
    row.spacing = 12;
    row.padding = {6, 6, 6, 6};
    row.childAlignment = TextAnchor::MiddleLeft;
    auto& fit = content.AddComponent<engine::ContentSizeFitter>();
    fit.horizontalFit = engine::ContentSizeFitter::Fit::PreferredSize;
    // The height stays as SetRect gave it, since the strip scrolls sideways.
    fit.verticalFit = engine::ContentSizeFitter::Fit::Unconstrained;
    scroll.content = &content;
    scroll.viewport = &viewport;

    GameObject& tmpl = engine::MakeTemplate(&content, "SelectBannerTemplate", [](GameObject& o) {
        auto& card = o.AddComponent<engine::Image>();
        card.color = Color(0.98f, 0.86f, 0.58f, 1.0f);
        card.cornerRadius = 16;
        auto& select = o.AddComponent<engine::Button>();
        select.targetGraphic = &card;
        // The selected banner is the one not pressable: its card glows gold
        // while the others sit in slate.
        select.normalColor = Color(0.30f, 0.34f, 0.46f, 1.0f);
        select.pressedColor = Color(0.45f, 0.48f, 0.60f, 1.0f);
        select.disabledColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
        auto& iconBg = Panel(o, "IconBg", 6, 6, 92, 92, Color(0.05f, 0.06f, 0.10f, 0.6f), 12);
        iconBg.raycastTarget = false;
        auto& icon = Picture(o, "BannerIcon", 8, 8, 88, 88);
        // The lock covers the whole card, so a press on a locked banner
        // opens the offer; the padlock sits where the label is.
        auto& lockBg = Panel(o, "LockBtn", 0, 0, 168, 104, Color(0.02f, 0.03f, 0.07f, 0.55f), 16);
        auto& lock = lockBg.gameObject().AddComponent<engine::Button>();
        lock.targetGraphic = &lockBg;
        // Drawn from three panels: a gold shackle of 22 x 24, a dark 12 x 19 hole that leaves a
        // bow 5 thick, and the body from y 16 down, which hides the lower ends of both. The order
        // of creation matters, as later panels cover earlier ones.
        GameObject& padlock = Node(lockBg.gameObject(), "Padlock", 115, 52, 32, 40);
        auto& shackle = Panel(padlock, "Shackle", 5, 0, 22, 24, kGold, 11);
        shackle.raycastTarget = false;
        auto& hole = Panel(padlock, "ShackleHole", 10, 5, 12, 19, Color(0.10f, 0.11f, 0.18f, 1.0f), 6);
        hole.raycastTarget = false;
        auto& body = Panel(padlock, "Body", 0, 16, 32, 24, kGold, 5);
        body.raycastTarget = false;
        // Created after the lock panel, so the label is drawn over its dark cover. It spans y 6 to
        // 50 and the padlock starts at 52, so the two don't collide.
        auto& label = ShadedLabel(o, "BannerTxt", 98, 6, 66, 44, "", 28, kInk, TextAnchor::MiddleCenter, true);
        label.wrap = false;
        label.bestFit = true;
        label.minSize = 12;
        auto& item = o.AddComponent<game::BannerButtonItem>();
        item.BannerIcon = &icon;
        item.BannerTxt = &label;
        item.SetBannerBtn = &select;
        item.LockBtn = &lock;
    });
    tmpl.SetRect(0, 0, 168, 104);
    schedule.SelectBannerTemplate = &tmpl;

    // Permanent banners, as two tabs down the left edge.
    auto& standard = ShadedButton(parent, "StandardBanner", 20, 150, 170, 90, Color(0.30f, 0.46f, 0.72f, 1.0f),
                                  Tr("Tab_Standard", "Standard"), 28);
    auto& weapon = ShadedButton(parent, "WeaponBanner", 20, 256, 170, 90, Color(0.62f, 0.42f, 0.26f, 1.0f),
                                Tr("Tab_Weapon", "Weapon"), 28);
    schedule.StandardBanner = &standard;
    schedule.WeaponBanner = &weapon;
}

// --- Banner area --------------------------------------------------------------------

void BuildBannerArea(GameObject& parent, game::BannerSchedule& schedule, game::BannerView& view) {
    schedule.View = &view;
    view.Schedule = &schedule;
    GameObject& area = Node(parent, "BannerArea", 210, 130, 1500, 800);

    // Theme: a tinted card, a ribbon under the title and a band under the name.
    auto& card = Panel(area, "BannerColorBG", 0, 0, 1500, 800, Color(0.4f, 0.4f, 0.5f, 0.7f), 36);
    card.raycastTarget = false;
    card.sprite = std::make_shared<engine::Sprite>();
    card.sprite->address = "Assets/Art/UI/BannerBg_Character.png";
    // Darkens the left 740 units, where the texts go; the art window starts exactly at its right
    // edge.
    auto& shade = Panel(area, "BannerShade", 0, 0, 740, 800, Color(0.03f, 0.04f, 0.09f, 0.55f));
    shade.raycastTarget = false;

    auto& circle = Panel(area, "WeaponFGCircle", 820, 60, 640, 640, Color(1, 1, 1, 0.10f), 320);
    circle.raycastTarget = false;
    // The circle and BannerWepImg start hidden while BannerCharImg is visible: the area is built
    // in its character form, and the view gets the parts of both forms.
    circle.gameObject().SetActive(false);
    // The featured art fills a window on the right; a splash is cropped to
    // its upper part, where the face is.
    GameObject& window = Node(area, "BannerArt", 740, 18, 742, 764);
    window.AddComponent<engine::RectMask>();
    // The picture is 1039 tall in a window of 764 and starts 24 above it, so rows 24 to 788 are
    // seen and the lowest 251 are cut off.
    auto& art = Picture(window, "BannerCharImg", 0, -24, 742, 1039);
    art.preserveAspect = false;
    auto& wepArt = Picture(window, "BannerWepImg", 400, 170, 320, 448);
    auto& wepEdge = wepArt.gameObject().AddComponent<engine::Outline>();
    wepEdge.effectColor = kGold;
    wepEdge.effectDistance = {4, 4};
    wepArt.gameObject().SetActive(false);

    // Title row: banner type on a coloured ribbon.
    GameObject& titleRow = Node(area, "TitleRow", 40, 36, 680, 56);
    auto& rowLayout = titleRow.AddComponent<engine::HorizontalLayoutGroup>();
    rowLayout.spacing = 12;
    rowLayout.childAlignment = TextAnchor::MiddleLeft;
    auto& ribbon = Panel(titleRow, "BannerColorRibbon", 0, 0, 18, 48, Color(0.5f, 0.5f, 0.6f, 1.0f), 6);
    ribbon.raycastTarget = false;
    auto& typeTitle = ShadedLabel(titleRow, "BannerTypeTitle", 0, 0, 600, 56, "", 32, kInkPale,
                                  TextAnchor::MiddleLeft, true);
    typeTitle.wrap = false;

    // The texts are stacked by hand: title down to 196, subtitle 200 to 270, description 276 to
    // 456, then the featured items from 468. A longer description shrinks, down to size 18, before
    // it would run into the pictures.
    auto& headline = ShadedLabel(area, "RateUpTitle", 40, 100, 680, 96, "", 72, kInk, TextAnchor::MiddleLeft, true);
    auto& headDesc = ShadedLabel(area, "RateUpDesc", 40, 200, 660, 70, "", 26, kGold, TextAnchor::UpperLeft);
    auto& desc = ShadedLabel(area, "BannerDesc", 40, 276, 660, 180, "", 26, kInkPale, TextAnchor::UpperLeft);
    desc.lineSpacing = 1.1f;
    desc.bestFit = true;
    desc.minSize = 18;

    // Featured 4-star items: three character pictures, or five weapon ones.
    GameObject& fours = Node(area, "Banner4Stars", 44, 468, 680, 160);
    std::vector<engine::Handle<engine::Image>> fourImgs, fourWepImgs;
    auto fourTile = [&fours](const std::string& name, float x, float w, float h, float edgeWidth) -> engine::Image& {
        auto& img = Picture(fours, name, x, 0, w, h);
        img.preserveAspect = false;
        auto& edge = img.gameObject().AddComponent<engine::Outline>();
        edge.effectColor = kTile4;
        edge.effectDistance = {edgeWidth, edgeWidth};
        return img;
    };
    // Both sets share the row: three pictures at a pitch of 132 end at 264 + 112 = 376, five at a
    // pitch of 104 end at 416 + 84 = 500. The weapon set starts hidden; showing both would put one
    // over the other.
    for (int i = 0; i < 3; ++i)
        fourImgs.emplace_back(&fourTile("Banner4StarImg" + std::to_string(i), i * 132.0f, 112, 156, 4));
    for (int i = 0; i < 5; ++i) {
        auto& img = fourTile("Banner4StarWepImg" + std::to_string(i), i * 104.0f, 84, 118, 3);
        img.gameObject().SetActive(false);
        fourWepImgs.emplace_back(&img);
    }

    // The featured name block, bottom right over the art.
    // Nearly opaque: the art runs on under it, and a dark button of a coat
    // showing through reads as a stray dot beside the name.
    auto& plate = Panel(area, "NamePlate", 860, 640, 600, 130, Color(0.04f, 0.05f, 0.10f, 0.93f), 24);
    plate.raycastTarget = false;
    // Lies on the plate's top edge, inset by the plate's corner radius on both sides: 860 + 24 =
    // 884 and 600 - 2 x 24 = 552. Keep the numbers in step when the plate changes.
    auto& band = Panel(area, "BannerColorBand", 884, 640, 552, 6, Color(0.5f, 0.5f, 0.6f, 1.0f), 3);
    band.raycastTarget = false;
    // Right-aligned and ending at x 1350, which leaves the space up to the plate's edge at 1460
    // for the element icon at 1364.
    GameObject& nameBlock = Node(area, "FeaturedName", 880, 646, 470, 120);
    auto& nameLayout = nameBlock.AddComponent<engine::VerticalLayoutGroup>();
    nameLayout.childAlignment = TextAnchor::MiddleRight;
    auto& charName = ShadedLabel(nameBlock, "RateUpCharName", 0, 0, 470, 76, "", 46, kInk, TextAnchor::MiddleRight,
                                 true);
    charName.bestFit = true;
    auto& charDesc = ShadedLabel(nameBlock, "RateUpCharDesc", 0, 0, 470, 40, "", 24, kInkPale, TextAnchor::MiddleRight);
    charDesc.wrap = false;
    charDesc.bestFit = true;
    charDesc.minSize = 14;
    auto& element = Picture(area, "BannerElement", 1364, 662, 86, 86);

    // Top right, over the art: the details button and the banner period.
    auto& rates = ShadedButton(area, "ViewRates", 1290, 26, 180, 56, kPanelLight, Tr("Details", "Details"), 26);
    // On its own dark plate: the art behind it may be as light as the text.
    auto& periodPlate = Panel(area, "BannerTimelinePlate", 1120, 92, 350, 70, Color(0.04f, 0.05f, 0.10f, 0.62f), 16);
    periodPlate.raycastTarget = false;
    auto& period = ShadedLabel(periodPlate.gameObject(), "BannerTimeline", 12, 4, 326, 62, "", 22, kInk,
                               TextAnchor::MiddleRight);
    period.wrap = false;
    period.bestFit = true;
    period.minSize = 14;

    // Weapon course: the two featured weapons as tiles, the chosen course
    // with its fate points and a cancel button.
    auto& courseBg = Panel(area, "WeaponEpitomyArea", 40, 590, 700, 180, Color(0.05f, 0.06f, 0.12f, 0.82f), 24);
    GameObject& course = courseBg.gameObject();
    ShadedLabel(course, "CourseTitle", 20, 8, 660, 34, Tr("EpitomizedPath", "Epitomized Path"), 26, kGold,
                TextAnchor::MiddleLeft, true);
    // A row, so that with a course set the remaining tile moves to the front.
    GameObject& tileRow = Node(course, "CourseTiles", 20, 46, 240, 127);
    auto& tileLayout = tileRow.AddComponent<engine::HorizontalLayoutGroup>();
    tileLayout.spacing = 12;
    std::array<engine::Handle<game::CharacterPortraitItem>, 2> tiles;
    for (int i = 0; i < 2; ++i) {
        GameObject& tile = Node(tileRow, "WepPortraitButt" + std::to_string(i), 0, 0, 104, 127);
        // Built directly instead of from a template, as the course has exactly two tiles. The
        // height of 127 is 104 x 1.22 rounded up. BuildPortraitTile returns nothing, so the item
        // is fetched from the tile afterwards.
        BuildPortraitTile(tile, nullptr, 104);
        auto& alert = Panel(tile, "Alert1", 82, -6, 26, 26, Color(0.95f, 0.72f, 0.25f), 13);
        alert.raycastTarget = false;
        tiles[static_cast<std::size_t>(i)] = tile.GetComponent<game::CharacterPortraitItem>();
    }
    auto& hint = ShadedLabel(course, "CourseHint", 270, 50, 410, 110,
                             Tr("CourseHint", "Tap a weapon to chart its course. Each miss adds a fate point."), 22,
                             kInkPale, TextAnchor::UpperLeft);
    hint.bestFit = true;
    hint.minSize = 14;
    // Opaque, so it covers the hint while a course is set.
    auto& holderBg = Panel(course, "WepCurrentCourseHolder", 262, 44, 426, 131, Color(0.06f, 0.07f, 0.13f, 1.0f), 16);
    holderBg.raycastTarget = false;
    GameObject& holder = holderBg.gameObject();
    ShadedLabel(holder, "CourseChosen", 8, 2, 410, 40, Tr("CourseSet", "Course set"), 24, kInkPale,
                TextAnchor::MiddleLeft);
    auto& counter = ShadedLabel(holder, "WepEpiCounter", 8, 46, 200, 60, "", 40, kInk, TextAnchor::MiddleLeft, true);
    auto& cancel = ShadedButton(holder, "CancelWepEpitomyButt", 222, 50, 180, 56, Color(0.55f, 0.25f, 0.25f, 1.0f),
                                Tr("Cancel", "Cancel"), 24);
    holder.SetActive(false);
    course.SetActive(false);

    view.BannerTypeTitle = &typeTitle;
    view.RateUpTitle = &headline;
    view.RateUpDesc = &headDesc;
    view.BannerDesc = &desc;
    view.RateUpCharName = &charName;
    view.RateUpCharDesc = &charDesc;
    view.WepEpiCounter = &counter;
    view.BannerCharImg = &art;
    view.BannerWepImg = &wepArt;
    view.BannerElement = &element;
    // The three parts that take the banner's theme colour, in the order card, ribbon, band.
    view.BannerColorImg = {&card, &ribbon, &band};
    view.Banner4StarImgs = fourImgs;
    view.Banner4StarWepImgs = fourWepImgs;
    view.WeaponFGCircle = &circle.gameObject();
    view.WeaponEpitomyArea = &course;
    view.WepCurrentCourseHolder = &holder;
    view.WepPortraitButts = tiles;
    view.CancelWepEpitomyButt = &cancel;
    view.ViewRates = &rates;
    // The period text belongs to the schedule, unlike the widgets above, which go to the view.
    schedule.BannerTimeline = &period;
}

// --- Rates list ------------------------------------------------------------------------

void BuildRatesPanel(GameObject& parent, game::BannerView& view) {
    auto& dim = Panel(parent, "RatesPanel", 0, 0, 1920, 1080, Color(0, 0, 0, 0.6f));
    GameObject& panel = dim.gameObject();
    // Opaque: the banner's own texts must not ghost through the list.
    Panel(panel, "RatesCard", 210, 70, 1500, 940, kPanel.WithAlpha(1.0f), 32);
    ShadedLabel(panel, "RatesHeading", 260, 96, 900, 64, Tr("RatesTitle", "Items in this wish"), 44, kInk,
                TextAnchor::MiddleLeft, true);
    auto& close = ShadedButton(panel, "CloseRates", 1580, 96, 90, 64, kPanelLight, "X", 32);
    // The listener holds a handle and not the reference, so a press after the panel is gone finds
    // null and does nothing.
    engine::Handle<GameObject> panelHandle(&panel);
    close.onClick.AddListener([panelHandle] {
        if (GameObject* p = panelHandle.get()) p->SetActive(false);
    });
    CloseOnBackdrop(panel);

    auto& viewportImg = Panel(panel, "RateScroller", 250, 180, 1420, 800, Color(0, 0, 0, 0));
    GameObject& viewport = viewportImg.gameObject();
    viewport.AddComponent<engine::RectMask>();
    auto& scroll = viewport.AddComponent<engine::ScrollRect>();
    GameObject& content = viewport.AddChild("Content");
    content.rect().pivot = {0, 0};
    content.SetRect(0, 0, 1420, 800);
    auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
    column.spacing = 14;
    // The column sets the width and height of its children, so the sizes passed below are starting
    // values and a section can grow with its number of tiles.
    column.childControlWidth = true;
    column.childControlHeight = true;
    column.childForceExpandWidth = true;
    content.AddComponent<engine::ContentSizeFitter>();
    scroll.content = &content;
    scroll.viewport = &viewport;

    // First in the list: the chances and the player's own pity, filled on opening.
    auto& odds = Label(content, "RatesOdds", 0, 0, 1420, 300, "", 28, kInk, TextAnchor::UpperLeft);
    odds.wrap = true;
    view.RatesOddsTxt = &odds;

    static const char* kTitles[3][2] = {{"RatesFeatured", "Featured"},
                                        {"Rates5Star", "5-Star Items"},
                                        {"Rates4Star", "4-Star Items"}};
    // Title and grid are added in turn, so the column stacks each heading over its own tiles, and
    // RateTitles and RateAreas share the index: 0 featured, 1 five-star, 2 four-star.
    for (int i = 0; i < 3; ++i) {
        auto& title = ShadedLabel(content, "RateTitle" + std::to_string(i), 0, 0, 1420, 52,
                                  Tr(kTitles[i][0], kTitles[i][1]), 32, i == 2 ? Color(0.78f, 0.66f, 0.95f) : kGold,
                                  TextAnchor::MiddleLeft, true);
        GameObject& areaObj = Node(content, "RateArea" + std::to_string(i), 0, 0, 1420, 200);
        auto& grid = areaObj.AddComponent<engine::GridLayoutGroup>();
        // Ten cells fit a row: 10 x 130 + 9 x 12 = 1408 of 1420. The height of 159 is 130 x 1.22
        // rounded up.
        grid.cellSize = {130, 159};
        grid.spacing = {12, 12};
        view.RateTitles.emplace_back(&title.gameObject());
        view.RateAreas.emplace_back(&areaObj);
    }
    view.RateScroller = &scroll;
    // Kept under the panel and not under the content, where it would be one more child of the
    // column layout.
    view.PortraitTemplate = &MakePortraitTemplate(panel, "PortraitTemplate", nullptr, 130);
    view.RatesPanel = &panel;
    panel.SetActive(false);
}

// --- Unlock offer ------------------------------------------------------------------------

void LinkUnlockOffer(game::BannerSchedule& schedule, GameObject& popConvert) {
    // Paths are relative to popConvert, such as unlockBanner/UnlockBannerButt. A part that isn't
    // found leaves its schedule field as it was; one found without the expected component stores a
    // null.
    auto find = [&](const char* name) { return popConvert.Find(std::string("unlockBanner/") + name); };
    if (GameObject* o = find("UnlockBannerTitle")) schedule.UnlockBannerTitle = o->GetComponent<engine::Text>();
    if (GameObject* o = find("UnlockBannerChar")) schedule.UnlockBannerChar = o->GetComponent<engine::Image>();
    if (GameObject* o = find("UnlockBannerCharName")) schedule.UnlockBannerCharName = o->GetComponent<engine::Text>();
    if (GameObject* o = find("UnlockBannerButt")) schedule.DoWatchAdForBanner = o->GetComponent<engine::Button>();
}

}  // namespace app
