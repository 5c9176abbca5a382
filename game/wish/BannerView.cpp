/*
 * Draws the shown banner from a character record or from the schedule's pools, and keeps the
 * weapon course and the rates list in step with stored state. The two setup methods write to the
 * same texts, images and theme, so each also hides or overwrites what the other left behind. The
 * weapon setup calls setWepEpitomized, which redraws the course from the preferences; the course
 * handlers write those preferences first and then call it too. OnViewRates rebuilds its tiles on
 * each press and keeps handles to them for the next clean-up.
 */
#include "game/wish/BannerView.h"

// Sections: character and standard banners · weapon banner · epitomized
// course · rates list · helpers.

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterPortraitItem.h"
#include "game/persistence/PrefKeys.h"
#include "game/wish/BannerSchedule.h"
#include "game/wish/OddsText.h"
#include "game/wish/PullStateStore.h"
#include "platform/localization/Localization.h"
#include "platform/storage/PrefStore.h"

namespace game {

namespace {

// The key itself is handed over as the fallback text; the overload below hands over an English
// wording instead.
std::string Localised(const char* key) { return platform::Loc().Get(key, key); }
std::string Localised(const char* key, const char* english) { return platform::Loc().Get(key, english); }

// One template serves objects and components: for a component handle the whole object it sits on
// is switched, so anything else on that object goes with it. An empty handle is skipped.
template <typename T>
void Show(const engine::Handle<T>& h, bool on) {
    if (T* t = h.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            t->SetActive(on);
        else
            t->gameObject().SetActive(on);
    }
}

void SetText(const engine::Handle<engine::Text>& h, std::string text) {
    if (auto* t = h.get()) t->text = std::move(text);
}

void SetSprite(const engine::Handle<engine::Image>& h, const engine::SpriteRef& sprite) {
    if (auto* img = h.get()) img->sprite = sprite;
}

// The parent is rebuilt at once rather than the text alone, so call this after the new text is in
// place.
void RebuildParentOf(const engine::Handle<engine::Text>& h) {
    if (auto* t = h.get())
        if (auto* parent = t->gameObject().parent()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*parent);
}

}  // namespace

// A missing schedule, or one without a positive number, falls back to kLatestBanner, so the
// preference keys and the course limit have a number to work with.
float BannerView::Latest() const {
    const BannerSchedule* s = Schedule.get();
    return s && s->LatestBanner > 0 ? s->LatestBanner : kLatestBanner;
}

// The banner number is part of the key, so a course chosen under one latest banner is not found
// under the next, where the default 0 reads as no course.
std::string BannerView::SelectedWepKey() const { return PrefKeys::SelectedWep(Latest()).name; }
std::string BannerView::SelectedWepEpitomyKey() const { return PrefKeys::SelectedWepEpitomy(Latest()).name; }

std::string BannerView::HexRgb(engine::Color c) {
    // Six hex digits and the closing zero take seven bytes, so eight are enough while ToByte stays
    // within 0 to 255. White gives FFFFFF.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", engine::Color::ToByte(c.r), engine::Color::ToByte(c.g),
                  engine::Color::ToByte(c.b));
    return buf;
}

// With white, "a [b] c" becomes "a <color=#FFFFFF>b</color> c". Brackets are swapped one at a time
// without pairing them, so the authored text has to balance them itself.
std::string BannerView::ColourHighlights(const std::string& text, engine::Color colour) {
    const std::string open = "<color=#" + HexRgb(colour) + ">";
    std::string out;
    // One highlighted pair adds 21 characters (15 + 8, less the two brackets), so the extra 32
    // cover one; with more pairs the string grows by itself.
    out.reserve(text.size() + 32);
    for (const char c : text) {
        if (c == '[')
            out += open;
        else if (c == ']')
            out += "</color>";
        else
            out += c;
    }
    return out;
}

// The first image stays at 70 percent opacity and the rest are opaque, so the order of
// BannerColorImg in the scene matters.
void BannerView::ApplyTheme(engine::Color colour) {
    for (std::size_t i = 0; i < BannerColorImg.size(); ++i)
        if (auto* img = BannerColorImg[i].get()) img->color = colour.WithAlpha(i == 0 ? 0.7f : 1.0f);
}

void BannerView::RebuildTitleRow() { RebuildParentOf(BannerTypeTitle); }

// --- Character and standard banners ------------------------------------------

void BannerView::setupCharacterBanner(const CharacterPtr& ch) {
    // Checked before anything is touched, so without a record or a host the panel keeps its former
    // look.
    if (!ch || !MainVC) return;
    const std::vector<engine::SpriteRef>& ElementalSprites = MainVC->ElementalSpritesList();
    const std::vector<engine::Color>& ElementColors = MainVC->ElementColorsList();
    Show(WeaponEpitomyArea, false);
    Show(WeaponFGCircle, false);
    Show(BannerWepImg, false);
    for (auto& img : Banner4StarWepImgs) Show(img, false);
    Show(BannerElement, true);

    SetSprite(BannerCharImg, ch->Splash);
    SetText(RateUpCharName, ch->Nickname());
    SetText(RateUpCharDesc, ch->MemeDescShort());
    const auto element = static_cast<std::size_t>(ch->Element);
    if (element < ElementalSprites.size()) SetSprite(BannerElement, ElementalSprites[element]);

    // Every record shown here is authored with an element; one without would
    // index before the table, so it gets the standard banner's theme instead.
    engine::Color colour = engine::Color::White();
    // The colours have no entry for element 0, so their index is one lower than the sprite's:
    // element 3 takes sprite 3 but colour 2. The signed type lets the check below catch the -1
    // that element 0 gives.
    const int themeIndex = static_cast<int>(ch->Element) - 1;
    if (themeIndex >= 0 && static_cast<std::size_t>(themeIndex) < ElementColors.size())
        colour = ElementColors[static_cast<std::size_t>(themeIndex)];
    else if (ElementColors.size() > 7)
        colour = ElementColors[7];

    // The standard banner is recognised by the id of its face record, not by a banner type. It
    // shows a fixed list of 4-star faces and replaces the face's element colour with entry 7.
    if (ch->CharID == ids::kStandardBannerFace) {
        for (auto& img : Banner4StarImgs) Show(img, true);
        for (std::size_t i = 0; i < 3 && i < Banner4StarImgs.size(); ++i) {
            const CharacterPtr face = MainVC->CharRefAt(kStandardFourStarFaces[i]);
            // A face missing from the catalogue clears the slot, so no art of an earlier banner
            // stays in it.
            SetSprite(Banner4StarImgs[i], face ? face->Splash : nullptr);
        }
        if (ElementColors.size() > 7) colour = ElementColors[7];
        SetText(BannerTypeTitle, Localised("BannerType_Standard"));
        SetText(RateUpTitle, Localised("RateUpTitle_Standard", "Just Standard"));
        SetText(RateUpDesc, Localised("BannerDesc_Standard"));
    } else {
        // The featured 4-stars come from the schedule's pools, so those must already be rebuilt
        // for this banner.
        const BannerSchedule* s = Schedule.get();
        for (std::size_t i = 0; i < 3 && i < Banner4StarImgs.size(); ++i) {
            if (!s || i >= s->pools.rateupChars4.size()) continue;
            SetSprite(Banner4StarImgs[i], s->pools.rateupChars4[i]->Splash);
            Show(Banner4StarImgs[i], true);
        }
        SetText(BannerTypeTitle, Localised("BannerType_Character"));
        SetText(RateUpTitle, Localised("RateUpTitle", "Up Up Up!"));
        SetText(RateUpDesc, Localised("BannerDesc_Character"));
    }
    RebuildTitleRow();
    // The highlights need the final colour, which the standard branch above may have replaced.
    SetText(BannerDesc, ColourHighlights(ch->MemeDescLong(), colour));
    ApplyTheme(colour);
    RebuildParentOf(RateUpCharName);
}

// --- Weapon banner -------------------------------------------------------------

void BannerView::setupWeaponBanner() {
    BannerSchedule* s = Schedule.get();
    // Runs ahead of the count check, so the old buttons are cleared even when the setup stops
    // below.
    if (s) s->ClearBannerButtons();
    const std::size_t count = s ? s->pools.rateupWep5.size() : 0;
    // The panel has two art slots and two course tiles, so exactly two weapons are needed. A
    // missing schedule counts as 0 and stops here too, which is why s is used unchecked from here
    // on.
    if (count != 2) {
        engine::Log::Line("um wrong num of rateup 5star weapons??", count);
        return;
    }
    // Held by value because one side of the choice is a temporary.
    const std::vector<engine::Color> ElementColors = MainVC ? MainVC->ElementColorsList() : std::vector<engine::Color>();
    const CharacterPtr& w0 = s->pools.rateupWep5[0];
    const CharacterPtr& w1 = s->pools.rateupWep5[1];
    SetText(RateUpCharName, w0->Nickname() + "\n" + w1->Nickname());
    SetSprite(BannerCharImg, w0->Splash);
    SetSprite(BannerWepImg, w1->Splash);
    Show(BannerWepImg, true);
    SetText(RateUpCharDesc, "");
    SetText(RateUpTitle, Localised("RateUpTitle", "Up Up Up!"));
    SetText(BannerTypeTitle, Localised("BannerType_Weapon"));
    // The headline line would otherwise keep the last character banner's
    // "featured 5-star character" wording over two weapons.
    SetText(RateUpDesc, Localised("BannerDesc_WeaponRateUp"));

    if (auto* t = WepPortraitButts[0].get()) t->SetPortrait(w0, "wepbanner");
    if (auto* t = WepPortraitButts[1].get()) t->SetPortrait(w1, "wepbanner");

    for (auto& img : Banner4StarImgs) Show(img, false);
    for (std::size_t i = 0; i < 5 && i < Banner4StarWepImgs.size(); ++i) {
        if (i >= s->pools.rateupWep4.size()) continue;
        SetSprite(Banner4StarWepImgs[i], s->pools.rateupWep4[i]->Splash);
        Show(Banner4StarWepImgs[i], true);
    }

    // Entry 6 is the weapon theme, next to entry 7 for the standard banner; a shorter table gives
    // white.
    const engine::Color colour = ElementColors.size() > 6 ? ElementColors[6] : engine::Color::White();
    SetText(BannerDesc, Localised("WeaponDesc"));
    ApplyTheme(colour);
    RebuildTitleRow();
    Show(BannerElement, false);

    setWepEpitomized();
    Show(WeaponEpitomyArea, true);
    Show(WeaponFGCircle, true);
}

// --- Epitomized course ---------------------------------------------------------

void BannerView::setWepEpitomized() {
    auto& prefs = platform::storage::Prefs();
    // 0 means no course, 1 or 2 the weapon of the first or second tile. With 0 both tiles show so
    // one can be picked; with 2 just the second stays, along with the current-course holder.
    const std::int32_t a = prefs.GetInt(SelectedWepKey(), 0);
    Show(WepCurrentCourseHolder, a > 0);
    if (auto* t = WepPortraitButts[0].get()) t->gameObject().SetActive(a == 0 || a == 1);
    if (auto* t = WepPortraitButts[1].get()) t->gameObject().SetActive(a == 0 || a == 2);
    if (a == 1 || a == 2) {
        const std::int32_t points = prefs.GetInt(SelectedWepEpitomyKey(), 0);
        // The limit shown drops from two points to one at banner 501: with 0 points, a latest
        // banner of 711 shows 0/1 and 402 shows 0/2.
        const char* tail = Latest() >= 501.0f ? "</color>/1" : "</color>/2";
        SetText(WepEpiCounter, "<color=#EF990B>" + std::to_string(points) + tail);
    }
    for (auto& tile : WepPortraitButts)
        if (auto* t = tile.get())
            if (engine::GameObject* alert = t->gameObject().Find("Alert1")) alert->SetActive(a == 0);
}

// The index counts from 0 and is stored as 1 or 2, since 0 stands for no course. A press while a
// course is set is ignored; changing it goes through OnCancelCourse. The points restart at 0 with
// the new course.
void BannerView::OnCourseTile(int index) {
    auto& prefs = platform::storage::Prefs();
    if (prefs.GetInt(SelectedWepKey(), 0) != 0) return;
    prefs.SetInt(SelectedWepKey(), index + 1);
    prefs.SetInt(SelectedWepEpitomyKey(), 0);
    setWepEpitomized();
}

// The points go with the course, so picking the same weapon again does not bring them back.
void BannerView::OnCancelCourse() {
    auto& prefs = platform::storage::Prefs();
    prefs.SetInt(SelectedWepKey(), 0);
    prefs.SetInt(SelectedWepEpitomyKey(), 0);
    setWepEpitomized();
}

// Listeners add up, so a second call would run each handler twice per press.
void BannerView::WireControls() {
    for (int i = 0; i < 2; ++i)
        if (auto* tile = WepPortraitButts[static_cast<std::size_t>(i)].get())
            if (auto* butt = tile->portraitButt.get()) butt->onClick.AddListener([this, i] { OnCourseTile(i); });
    if (auto* b = CancelWepEpitomyButt.get()) b->onClick.AddListener([this] { OnCancelCourse(); });
    if (auto* b = ViewRates.get()) b->onClick.AddListener([this] { OnViewRates(); });
}

// --- Rates list ------------------------------------------------------------------

void BannerView::SpawnRateTile(std::size_t area, const CharacterPtr& record) {
    engine::GameObject* tmpl = PortraitTemplate.get();
    // An area past the end becomes a null parent and is refused with the other missing pieces, so
    // callers need no checks of their own.
    engine::GameObject* parent = area < RateAreas.size() ? RateAreas[area].get() : nullptr;
    if (!tmpl || !parent || !record) return;
    engine::GameObject& copy = engine::Instantiate(*tmpl, *parent);
    copy.SetName(record->Name);
    copy.SetActive(true);
    auto* tile = copy.GetComponent<CharacterPortraitItem>();
    if (!tile) return;
    // Filled in before SetPortrait, so the tile has its host by the time it is given a record.
    if (!tile->MainVC) tile->MainVC = MainVC;
    tile->SetPortrait(record, "none");
    spawnedRateupPorts.emplace_back(tile);
}

void BannerView::OnViewRates() {
    const std::string type = MainVC ? MainVC->CurrentBannerType() : std::string();
    const bool standard = type == "standard";
    Show(RatesPanel, true);
    if (!RateTitles.empty()) Show(RateTitles[0], !standard);
    if (!RateAreas.empty()) Show(RateAreas[0], !standard);
    if (auto* scroller = RateScroller.get()) scroller->SetNormalizedPosition({0.0f, 1.0f});

    // Old tiles go before the early returns below, so a missing schedule or an unknown type leaves
    // an empty list, not the previous banner's.
    for (auto& port : spawnedRateupPorts)
        if (auto* t = port.get()) t->gameObject().Destroy();
    spawnedRateupPorts.clear();

    const BannerSchedule* s = Schedule.get();
    if (!s) return;
    const BannerPools& p = s->pools;
    pulls::BannerKind kind;
    if (!BannerKindOf(type, kind)) return;
    const float latest = Latest();

    if (auto* t = RatesOddsTxt.get()) {
        OddsFacts facts;
        facts.kind = kind;
        facts.latestBanner = latest;
        facts.state = ReadPullState(platform::storage::Prefs(), kind, latest);
        const std::int32_t course = facts.state.selectedWep;
        // Course 2 reads entry 1 and so needs two weapons in the pool; otherwise no course weapon
        // is named in the odds.
        if ((course == 1 || course == 2) && p.rateupWep5.size() >= static_cast<std::size_t>(course))
            if (const auto& w = p.rateupWep5[static_cast<std::size_t>(course - 1)]) facts.courseWeapon = w->Nickname();
        t->text = OddsDisclosure(facts);
    }

    // Only what a pull here can give is listed: a character banner's 5-star
    // weapons and the weapon banner's 5-star characters never drop, and the
    // filler in a character banner's featured 4-star weapons is never drawn
    // there, so it hides nothing from the standard 4-star weapons.
    using pulls::Pool;
    const auto drawn = [kind](Pool pool) { return pulls::CanDraw(kind, pool); };
    const auto featuredTiles = [&](Pool pool) {
        if (drawn(pool))
            for (const auto& r : p.Get(pool)) SpawnRateTile(0, r);
    };
    featuredTiles(Pool::RateupWep5);
    featuredTiles(Pool::RateupChars5);
    featuredTiles(Pool::RateupWep4);
    featuredTiles(Pool::RateupChars4);
    const auto standardTiles = [&](std::size_t area, Pool pool, Pool featured) {
        if (!drawn(pool)) return;
        const auto& skip = p.Get(featured);
        for (const auto& r : p.Get(pool)) {
            // An item already listed as featured is left out here. Records are compared by
            // pointer, so both pools must share the same record objects.
            if (drawn(featured) && std::find(skip.begin(), skip.end(), r) != skip.end()) continue;
            SpawnRateTile(area, r);
        }
    };
    // Area 1 takes the 5-stars and area 2 the 4-stars, characters ahead of weapons in both.
    standardTiles(1, Pool::StandardChars5, Pool::RateupChars5);
    standardTiles(2, Pool::StandardChars4, Pool::RateupChars4);
    standardTiles(1, Pool::StandardWep5, Pool::RateupWep5);
    standardTiles(2, Pool::StandardWep4, Pool::RateupWep4);
}

}  // namespace game
