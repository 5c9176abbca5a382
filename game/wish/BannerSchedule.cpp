#include "game/wish/BannerSchedule.h"

// Sections: the built-in schedule · setupBanners · spawnBannerRange ·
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

// --- The built-in schedule ---------------------------------------------------
// Phases run back to back from 1.0 (first phase) to 7.1; the table is kept in
// the order the screen adds them, newest first.

const std::vector<ScheduleRow>& BuiltInSchedule() {
    static const std::vector<ScheduleRow> rows = {
    {"711", "09/23/2026 - 10/14/2026"},
    {"702", "09/02/2026 - 09/23/2026"},
    {"701", "08/12/2026 - 09/02/2026"},
    {"672", "07/22/2026 - 08/12/2026"},
    {"671", "07/01/2026 - 07/22/2026"},
    {"662", "06/10/2026 - 07/01/2026"},
    {"661", "05/20/2026 - 06/10/2026"},
    {"652", "04/29/2026 - 05/20/2026"},
    {"651", "04/08/2026 - 04/29/2026"},
    {"642", "03/18/2026 - 04/08/2026"},
    {"641", "02/25/2026 - 03/18/2026"},
    {"632", "02/04/2026 - 02/25/2026"},
    {"631", "01/14/2026 - 02/04/2026"},
    {"622", "12/24/2025 - 01/14/2026"},
    {"621", "12/03/2025 - 12/24/2025"},
    {"612", "11/12/2025 - 12/03/2025"},
    {"611", "10/22/2025 - 11/12/2025"},
    {"602", "10/01/2025 - 10/22/2025"},
    {"601", "09/10/2025 - 10/01/2025"},
    {"582", "08/20/2025 - 09/10/2025"},
    {"581", "07/30/2025 - 08/20/2025"},
    {"572", "07/09/2025 - 07/30/2025"},
    {"571", "06/18/2025 - 07/09/2025"},
    {"562", "05/28/2025 - 06/18/2025"},
    {"561", "05/07/2025 - 05/28/2025"},
    {"552", "04/16/2025 - 05/07/2025"},
    {"551", "03/26/2025 - 04/16/2025"},
    {"542", "03/05/2025 - 03/26/2025"},
    {"541", "02/12/2025 - 03/05/2025"},
    {"532", "01/22/2025 - 02/12/2025"},
    {"531", "01/01/2025 - 01/22/2025"},
    {"522", "12/11/2024 - 01/01/2025"},
    {"521", "11/21/2024 - 12/11/2024"},
    {"512", "10/31/2024 - 11/21/2024"},
    {"511", "10/11/2024 - 10/31/2024"},
    {"502", "09/20/2024 - 10/11/2024"},
    {"501", "08/30/2024 - 09/20/2024"},
    {"482", "08/10/2024 - 08/30/2024"},
    {"481", "07/20/2024 - 08/10/2024"},
    {"472", "06/30/2024 - 07/20/2024"},
    {"471", "06/09/2024 - 06/30/2024"},
    {"462", "05/20/2024 - 06/09/2024"},
    {"461", "04/29/2024 - 05/20/2024"},
    {"452", "04/08/2024 - 04/29/2024"},
    {"451", "03/19/2024 - 04/08/2024"},
    {"442", "02/27/2024 - 03/19/2024"},
    {"441", "02/07/2024 - 02/27/2024"},
    {"432", "01/17/2024 - 02/07/2024"},
    {"431", "12/27/2023 - 01/17/2024"},
    {"422", "12/07/2023 - 12/27/2023"},
    {"421", "11/16/2023 - 12/07/2023"},
    {"412", "10/27/2023 - 11/16/2023"},
    {"411", "10/06/2023 - 10/27/2023"},
    {"402", "09/16/2023 - 10/06/2023"},
    {"401", "08/26/2023 - 09/16/2023"},
    {"382", "08/05/2023 - 08/26/2023"},
    {"381", "07/16/2023 - 08/05/2023"},
    {"372", "06/25/2023 - 07/16/2023"},
    {"371", "06/05/2023 - 06/25/2023"},
    {"362", "05/15/2023 - 06/05/2023"},
    {"361", "04/24/2023 - 05/15/2023"},
    {"352", "04/04/2023 - 04/24/2023"},
    {"351", "03/14/2023 - 04/04/2023"},
    {"342", "02/22/2023 - 03/14/2023"},
    {"341", "02/01/2023 - 02/22/2023"},
    {"332", "01/11/2023 - 02/01/2023"},
    {"331", "12/22/2022 - 01/11/2023"},
    {"322", "12/01/2022 - 12/22/2022"},
    {"321", "11/11/2022 - 12/01/2022"},
    {"312", "10/21/2022 - 11/11/2022"},
    {"311", "10/01/2022 - 10/21/2022"},
    {"302", "09/10/2022 - 10/01/2022"},
    {"301", "08/20/2022 - 09/10/2022"},
    {"282", "07/31/2022 - 08/20/2022"},
    {"281", "07/10/2022 - 07/31/2022"},
    {"272", "06/20/2022 - 07/10/2022"},
    {"271", "05/30/2022 - 06/20/2022"},
    {"262", "04/19/2022 - 05/30/2022"},
    {"261", "03/29/2022 - 04/19/2022"},
    {"252", "03/08/2022 - 03/29/2022"},
    {"251", "02/15/2022 - 03/08/2022"},
    {"242", "01/25/2022 - 02/15/2022"},
    {"241", "01/04/2022 - 01/25/2022"},
    {"232", "12/14/2021 - 01/04/2022"},
    {"231", "11/23/2021 - 12/14/2021"},
    {"222", "11/02/2021 - 11/23/2021"},
    {"221", "10/12/2021 - 11/02/2021"},
    {"212", "09/21/2021 - 10/12/2021"},
    {"211", "08/31/2021 - 09/21/2021"},
    {"202", "08/10/2021 - 08/31/2021"},
    {"201", "07/20/2021 - 08/10/2021"},
    {"162", "06/29/2021 - 07/20/2021"},
    {"161", "06/08/2021 - 06/29/2021"},
    {"152", "05/18/2021 - 06/08/2021"},
    {"151", "04/27/2021 - 05/18/2021"},
    {"142", "04/06/2021 - 04/27/2021"},
    {"141", "03/16/2021 - 04/06/2021"},
    {"133", "03/02/2021 - 03/16/2021"},
    {"132", "02/16/2021 - 03/02/2021"},
    {"131", "02/02/2021 - 02/16/2021"},
    {"122", "01/12/2021 - 02/02/2021"},
    {"121", "12/22/2020 - 01/12/2021"},
    {"112", "12/01/2020 - 12/22/2020"},
    {"111", "11/10/2020 - 12/01/2020"},
    {"102", "10/20/2020 - 11/10/2020"},
    {"101", "09/28/2020 - 10/18/2020"},
    {"1", "Always"},
    };
    return rows;
}

// --- setupBanners ------------------------------------------------------------

void BannerSchedule::setupBanners() {
    LatestBanner = kLatestBanner;
    bannerDates.clear();
    bannerDict.clear();
    for (const ScheduleRow& row : BuiltInSchedule()) bannerDates[row.key] = row.period;

    for (std::int32_t v = 1; v <= 7; ++v) {
        std::vector<float>& list = bannerDict[v];
        for (const ScheduleRow& row : BuiltInSchedule()) {
            const float id = BannerIdValue(row.key);
            if (id >= 100.0f && static_cast<std::int32_t>(id) / 100 == v) list.push_back(id);
        }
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
    if (!tmpl || !tmpl->parent()) return nullptr;
    engine::GameObject& copy = engine::Instantiate(*tmpl, *tmpl->parent());
    copy.rect().anchoredPosition = {0.0f, 0.0f};
    auto* item = copy.GetComponent<BannerButtonItem>();
    if (!item) {
        engine::Log::Line("SelectBannerTemplate has no BannerButtonItem");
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
    pools.Clear();
    if (banner != kWeaponBannerId)
        currentBannerKey = PrefKeys::BannerNumberText(banner) + "_" + (ch ? ch->Name : std::string());
    else
        currentBannerKey = PrefKeys::BannerNumberText(banner) + "_wep";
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
        period = PeriodText(LatestBanner);
    } else if (ch) {
        MainVC->SetBannerType("limited");
        if (view) view->setupCharacterBanner(ch);
        period = PeriodText(banner);
    } else {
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
    if (auto* drop = SetPatchDrop.get()) {
        drop->ClearOptions();
        for (int n = 7; n >= 1; --n) {
            const std::string label = std::to_string(n) + ".0";
            drop->AddOptions({label});
            engine::Log::Line("set patch ", 7 - n, "with num ", label);
        }
        drop->RefreshShownValue();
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
    const int r = count - option;
    engine::Log::Line("SetPatchDrop spawn banner", r);
    spawnBannerRange(r);
    if (auto* b = StandardBanner.get()) b->interactable = true;
    if (auto* b = WeaponBanner.get()) b->interactable = true;
    SetSelectorAlpha(1.0f);
}

void BannerSchedule::OnStandardBanner() {
    if (auto* b = StandardBanner.get()) b->interactable = false;
    if (auto* b = WeaponBanner.get()) b->interactable = true;
    SetSelectorAlpha(0.2f);
    spawnBannerRange(0);
    if (auto* back = HiddenPatchButt.get()) back->gameObject().SetActive(true);
}

void BannerSchedule::OnWeaponBanner() {
    SpawnBanner(kWeaponBannerId, nullptr);
    if (auto* b = StandardBanner.get()) b->interactable = true;
    SetSelectorAlpha(0.2f);
    if (auto* b = WeaponBanner.get()) b->interactable = false;
}

void BannerSchedule::OnHiddenPatchButt() {
    const bool permanentShown = (WeaponBanner && !WeaponBanner->interactable) || (StandardBanner && !StandardBanner->interactable);
    if (!permanentShown) return;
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
        if (drop) drop->SetValueWithoutNotify(v);
        engine::Log::Line("hello setpatch SECRETLY called", v);
        const int range = options - v;
        engine::Log::Line("SetPatchDrop spawn banner", range);
        spawnBannerRange(range);
        if (auto* b = StandardBanner.get()) b->interactable = true;
        if (auto* b = WeaponBanner.get()) b->interactable = true;
        SetSelectorAlpha(1.0f);
    } else if (auto* b = StandardBanner.get()) {
        b->onClick.Invoke();
    }
    engine::Log::Line("banner butt got ", k);
    if (k >= 0 && static_cast<std::size_t>(k) < bannerButtons.size())
        if (BannerButtonItem* item = bannerButtons[static_cast<std::size_t>(k)].get())
            if (auto* sel = item->SetBannerBtn.get()) sel->onClick.Invoke();
}

}  // namespace game
