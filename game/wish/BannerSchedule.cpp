/*
 * Turns the authored rows into a period lookup and a list of banners per version, then drives the
 * wish screen from them. Picking a version spawns its buttons through spawnBannerRange, and
 * SpawnBanner rebuilds the pools and updates the view and the period text. Range 0 stands for the
 * standard banner throughout. At start the order is setupBanners, WireControls, RestoreBanner,
 * since the restore reads the options and fires the listeners that wiring adds. Whether a
 * permanent banner is showing is kept in the interactable flags of its two buttons.
 */
#include "game/wish/BannerSchedule.h"

// Sections: setupBanners · spawnBannerRange ·
// SpawnBanner · navigation controls · restore at start.

#include <algorithm>
#include <functional>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/PrefKeys.h"
#include "game/presentation/BannerButtonItem.h"
#include "game/wish/BannerView.h"
#include "platform/localization/Localization.h"

namespace game {

// --- setupBanners ------------------------------------------------------------

void BannerSchedule::setupBanners() {
    // SpawnBanner takes the weapon banner's featured weapons and period from this value, so it
    // must be set before any banner is shown.
    LatestBanner = kLatestBanner;
    bannerDates.clear();
    bannerDict.clear();
    static const ScheduleRows kNone;
    const ScheduleRows& rows = Rows ? *Rows : kNone;
    if (!Rows) engine::Log::Warn("setupBanners: no banner schedule");
    for (const ScheduleRow& row : rows) bannerDates[row.key] = row.period;

    for (std::int32_t v = 1; v <= 7; ++v) {
        // The lookup creates the entry even when no row matches, so a version without banners
        // still counts as known and simply lists nothing.
        std::vector<float>& list = bannerDict[v];
        for (const ScheduleRow& row : rows) {
            const float id = BannerIdValue(row.key);
            // The hundreds digit is the version: 711 / 100 gives 7. The lower bound keeps the
            // standard banner's id 1 out of the version lists.
            if (id >= 100.0f && static_cast<std::int32_t>(id) / 100 == v) list.push_back(id);
        }
        // Newest first, which also fixes the order of the buttons and therefore the index that
        // RestoreBanner receives.
        std::sort(list.begin(), list.end(), std::greater<float>());
    }
    bannerDict[0] = {kStandardBannerId};
    if (auto* t = SelectBannerTemplate.get()) t->SetActive(false);
}

std::string BannerSchedule::PeriodText(float banner) const {
    const auto it = bannerDates.find(PrefKeys::BannerNumberText(banner));
    return it == bannerDates.end() ? std::string("???") : it->second;
}

// --- spawnBannerRange --------------------------------------------------------

void BannerSchedule::ClearBannerButtons() {
    for (auto& b : bannerButtons)
        if (auto* item = b.get()) item->gameObject().Destroy();
    bannerButtons.clear();
}

BannerButtonItem* BannerSchedule::SpawnButton() {
    engine::GameObject* tmpl = SelectBannerTemplate.get();
    // The copy is placed under the template's own parent, so a template without one cannot be
    // used.
    if (!tmpl || !tmpl->parent()) return nullptr;
    engine::GameObject& copy = engine::Instantiate(*tmpl, *tmpl->parent());
    copy.rect().anchoredPosition = {0.0f, 0.0f};
    auto* item = copy.GetComponent<BannerButtonItem>();
    if (!item) {
        engine::Log::Warn("SelectBannerTemplate has no BannerButtonItem");
        // Without its component the copy would stay in the scene with nothing in bannerButtons to
        // remove it later.
        copy.Destroy();
        return nullptr;
    }
    item->MainVC = MainVC;
    item->Schedule = this;
    item->UnlockBannerTitle = UnlockBannerTitle;
    item->UnlockBannerChar = UnlockBannerChar;
    item->UnlockBannerCharName = UnlockBannerCharName;
    item->DoWatchAdForBanner = DoWatchAdForBanner;
    return item;
}

void BannerSchedule::spawnBannerRange(std::int32_t bannerRange) {
    engine::Log::Line("spawnBannerRange:: ", bannerRange);
    currentBannerRange = bannerRange;
    // The range is recorded and the old buttons go before the lookup, so an unknown range leaves
    // an empty list rather than the previous version's buttons.
    ClearBannerButtons();
    const auto range = bannerDict.find(bannerRange);
    if (range == bannerDict.end()) return;
    if (auto* back = HiddenPatchButt.get()) back->gameObject().SetActive(bannerRange == 0);

    if (bannerRange == 0) {
        if (BannerButtonItem* item = SpawnButton()) {
            bannerButtons.emplace_back(item);
            item->Init(kStandardBannerId, MainVC ? MainVC->CharRefAt(ids::kStandardBannerFace) : nullptr, 0, 0);
        }
        return;
    }
    if (!MainVC) return;
    for (const float b : range->second) {
        const std::vector<CharacterPtr> featured = FeaturedFiveStars(MainVC->CharDataList(), b);
        // k restarts at 0 for each banner, while n counts on across the whole version. With two
        // featured characters in the first banner, the next banner's first button gets k = 0 and n
        // = 2.
        for (std::size_t k = 0; k < featured.size(); ++k) {
            BannerButtonItem* item = SpawnButton();
            if (!item) return;
            const auto n = static_cast<std::int32_t>(bannerButtons.size());
            bannerButtons.emplace_back(item);
            item->Init(b, featured[k], static_cast<std::int32_t>(k), n);
        }
    }
}

// --- SpawnBanner ---------------------------------------------------------------

void BannerSchedule::SpawnBanner(float banner, const CharacterPtr& ch) {
    // Cleared before the host is checked, so without a main screen the pools end up empty instead
    // of holding the previous banner's items.
    pools.Clear();
    if (banner != kWeaponBannerId)
        currentBannerKey = PrefKeys::BannerNumberText(banner) + "_" + (ch ? ch->Name : std::string());
    else
        currentBannerKey = PrefKeys::BannerNumberText(banner) + "_wep";
    // Both permanent banners show the back button and pass no featured character to the pools,
    // even when ch is given for the standard banner.
    const bool permanent = banner == kWeaponBannerId || banner == kStandardBannerId;
    if (auto* back = HiddenPatchButt.get()) back->gameObject().SetActive(permanent);
    if (!MainVC) return;

    // The pools hold the catalogue's own records (the ones CharRef holds).
    pools = BuildBannerPools(MainVC->CharDataList(), MainVC->WepDataList(), banner, permanent ? nullptr : ch, LatestBanner);

    BannerView* view = View.get();
    bool periodChanged = true;
    std::string period;
    if (banner == kStandardBannerId) {
        MainVC->SetBannerType("standard");
        if (view && ch) view->setupCharacterBanner(ch);
        period = PeriodText(kStandardBannerId);
    } else if (banner == kWeaponBannerId) {
        MainVC->SetBannerType("weapon");
        // The weapon banner has no schedule row of its own, so it borrows the newest banner's
        // period.
        period = PeriodText(LatestBanner);
    } else if (ch) {
        MainVC->SetBannerType("limited");
        if (view) view->setupCharacterBanner(ch);
        period = PeriodText(banner);
    } else {
        // An event banner without a character keeps the previous banner type, view and period
        // text; only the key and the pools have changed by then.
        periodChanged = false;
    }
    if (periodChanged)
        if (auto* t = BannerTimeline.get()) {
            // The schedule's "Always" is data; the player reads it in their language.
            const auto& loc = platform::Loc();
            const std::string shown = period == "Always" ? loc.Get("BannerPeriodAlways", "Always") : period;
            t->text = loc.Get("BannerPeriod", "Banner Period:") + "\n" + shown;
        }

    if (banner == kWeaponBannerId && view) view->setupWeaponBanner();
}

// --- Navigation controls -----------------------------------------------------

void BannerSchedule::SetSelectorAlpha(float alpha) {
    engine::Dropdown* drop = SetPatchDrop.get();
    if (!drop) return;
    if (auto* img = drop->gameObject().GetComponent<engine::Image>())
        img->color = engine::Color(kSelectorRgb[0], kSelectorRgb[1], kSelectorRgb[2], alpha);
}

void BannerSchedule::WireControls() {
    // Options run from 7.0 down to 1.0, so option 0 is the newest version. The handlers turn an
    // option back into a version by subtracting it from the option count.
    if (auto* drop = SetPatchDrop.get()) {
        drop->ClearOptions();
        for (int n = 7; n >= 1; --n) {
            const std::string label = std::to_string(n) + ".0";
            drop->AddOptions({label});
            engine::Log::Line("set patch ", 7 - n, "with num ", label);
        }
        drop->RefreshShownValue();
        // Listeners are added, not replaced, so wiring twice would run every handler twice per
        // click.
        drop->onValueChanged.AddListener([this](int v) { OnPatchDropChanged(v); });
    }
    if (auto* back = HiddenPatchButt.get()) {
        back->gameObject().SetActive(false);
        back->onClick.AddListener([this] { OnHiddenPatchButt(); });
    }
    if (auto* b = StandardBanner.get()) b->onClick.AddListener([this] { OnStandardBanner(); });
    if (auto* b = WeaponBanner.get()) b->onClick.AddListener([this] { OnWeaponBanner(); });
}

void BannerSchedule::OnPatchDropChanged(int option) {
    engine::Log::Line("hello setpatch called", option);
    engine::Dropdown* drop = SetPatchDrop.get();
    const int count = drop ? static_cast<int>(drop->options.size()) : 7;
    // With seven options, option 0 gives version 7 and option 6 gives version 1. Range 0 cannot
    // come from the selector's own options.
    const int r = count - option;
    engine::Log::Line("SetPatchDrop spawn banner", r);
    spawnBannerRange(r);
    if (auto* b = StandardBanner.get()) b->interactable = true;
    if (auto* b = WeaponBanner.get()) b->interactable = true;
    SetSelectorAlpha(1.0f);
}

void BannerSchedule::OnStandardBanner() {
    // Besides blocking a second click, the disabled button is how OnHiddenPatchButt knows that a
    // permanent banner is showing.
    if (auto* b = StandardBanner.get()) b->interactable = false;
    if (auto* b = WeaponBanner.get()) b->interactable = true;
    SetSelectorAlpha(0.2f);
    spawnBannerRange(0);
    if (auto* back = HiddenPatchButt.get()) back->gameObject().SetActive(true);
}

void BannerSchedule::OnWeaponBanner() {
    // The range is left as it was, since only spawnBannerRange writes it; no character is needed
    // because the weapon banner is chosen by id alone.
    SpawnBanner(kWeaponBannerId, nullptr);
    if (auto* b = StandardBanner.get()) b->interactable = true;
    SetSelectorAlpha(0.2f);
    if (auto* b = WeaponBanner.get()) b->interactable = false;
}

void BannerSchedule::OnHiddenPatchButt() {
    const bool permanentShown = (WeaponBanner && !WeaponBanner->interactable) || (StandardBanner && !StandardBanner->interactable);
    if (!permanentShown) return;
    // The selector still holds the version last picked, so its event is fired by hand to list that
    // version again. OnPatchDropChanged then enables both permanent buttons and restores the full
    // colour.
    if (auto* drop = SetPatchDrop.get()) drop->onValueChanged.Invoke(drop->value());
}

// --- Restore at start ----------------------------------------------------------

void BannerSchedule::RestoreBanner(std::int32_t r, std::int32_t k) {
    if (r != 0) {
        engine::Dropdown* drop = SetPatchDrop.get();
        const int options = drop ? static_cast<int>(drop->options.size()) : 7;
        // Option v lists range options - v, so the stored range comes back as
        // it was left. (Counting from 6 instead reopened the next version up
        // on every start.) A range past the newest opens the newest.
        const int v = std::clamp(options - r, 0, options - 1);
        engine::Log::Line("doset patch drop to ", v, ", banner range of ", r);
        // Set without notifying because the steps of OnPatchDropChanged follow here; a
        // notification would spawn the buttons twice.
        if (drop) drop->SetValueWithoutNotify(v);
        engine::Log::Line("hello setpatch SECRETLY called", v);
        const int range = options - v;
        engine::Log::Line("SetPatchDrop spawn banner", range);
        spawnBannerRange(range);
        if (auto* b = StandardBanner.get()) b->interactable = true;
        if (auto* b = WeaponBanner.get()) b->interactable = true;
        SetSelectorAlpha(1.0f);
    } else if (auto* b = StandardBanner.get()) {
        // Goes through the click so that OnStandardBanner does the whole job, which needs
        // WireControls to have run.
        b->onClick.Invoke();
    }
    engine::Log::Line("banner butt got ", k);
    // The index refers to the buttons just spawned. A negative or too large one clicks nothing and
    // leaves the list open without a selection; the sign is tested before the cast to an unsigned
    // type.
    if (k >= 0 && static_cast<std::size_t>(k) < bannerButtons.size())
        if (BannerButtonItem* item = bannerButtons[static_cast<std::size_t>(k)].get())
            if (auto* sel = item->SetBannerBtn.get()) sel->onClick.Invoke();
}

}  // namespace game
