/*
 * Builds one page of a banner type's stored pulls as rows cloned from a template. The drop-down
 * and the page buttons all lead to SetHistory, which drops the old rows, reads the history again
 * and fills the page. CurrPage and bannerHist remember what it showed, so the page buttons can
 * step from there. Item ids and pull details share an index only until SetHistory reverses the
 * ids, so the summary and the page's details are taken before that.
 */
#include "game/presentation/WishtoryView.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "platform/localization/Localization.h"
#include "platform/localization/NumberText.h"
#include "platform/localization/ShortDate.h"

namespace game {

namespace {
// Six digits and the closing zero fit the eight bytes. Alpha is left out.
std::string Hex6(engine::Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", engine::Color::ToByte(c.r), engine::Color::ToByte(c.g),
                  engine::Color::ToByte(c.b));
    return buf;
}

engine::Text* RowLabel(engine::GameObject& row) { return row.GetComponentInChildren<engine::Text>(true); }

// Null when the child or its text is absent; callers test for it, so a template without an "Info"
// or "When" child still gives rows.
engine::Text* ChildLabel(engine::GameObject& row, const char* name) {
    engine::GameObject* g = row.Find(name);
    return g ? g->GetComponent<engine::Text>() : nullptr;
}

// Key and colour of each stored 50/50 result.
struct FiftyFiftyLook {
    // Compared with PullDetails::FiftyFifty, so changing one of these strings would leave records
    // already stored with it without their label.
    const char* stored;
    const char* key;
    const char* english;
    const char* colour;
};
constexpr FiftyFiftyLook kFiftyFifty[] = {
    {"won", "History_Won", "50/50 won", "#8FE39A"},
    {"lost", "History_Lost", "50/50 lost", "#F08A7E"},
    {"radiance", "History_Radiance", "won by Capturing Radiance", "#FFD36B"},
    {"guaranteed", "History_Guaranteed", "guaranteed", "#9FD3FF"},
};
}  // namespace

// A pity of 0 means unknown and is left out, as is a 50/50 result that matches no table entry. A
// 4-star shows its pity alone, even if the record holds a 50/50 result.
std::string WishtoryView::InfoText(const CharacterDataTree& ch, const PullDetails& d) {
    if (ch.Rarity < 4) return {};
    const auto& loc = platform::Loc();
    std::string out;
    if (d.Pity > 0) out = loc.Format("History_Pity", {std::to_string(d.Pity)});
    if (ch.Rarity >= 5)
        for (const auto& look : kFiftyFifty)
            if (d.FiftyFifty == look.stored) {
                // The separator is added only after a pity text, so a lone 50/50 result does not
                // start with a dot.
                if (!out.empty()) out += " · ";
                out += std::string("<color=") + look.colour + ">" + loc.Get(look.key, look.english) + "</color>";
            }
    return out;
}

std::string WishtoryView::WhenText(std::int64_t pulledAtMs) {
    if (pulledAtMs <= 0) return {};
    const std::time_t t = static_cast<std::time_t>(pulledAtMs / 1000);
    std::tm local{};
    if (!localtime_r(&t, &local)) return {};
    // The day comes from the local calendar fields, not from the timestamp, so just after local
    // midnight the date agrees with the clock beside it. tm_mon counts from 0: 11 becomes month
    // 12.
    const std::chrono::sys_days day = std::chrono::year_month_day{
        std::chrono::year{local.tm_year + 1900}, std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
        std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
    char clock[8];
    std::snprintf(clock, sizeof clock, "%02d:%02d", local.tm_hour, local.tm_min);
    return platform::ShortDate(day) + " " + clock;
}

// Needs the ids in stored order, because DetailsOf(i) is looked up with the same index. Ids that
// cannot be resolved still count as pulls but not as 4- or 5-stars.
std::string WishtoryView::SummaryText(const BannerHistory& h) const {
    const PanelHost* mvc = MainVC.get();
    const std::size_t count = h.PulledItems ? h.PulledItems->size() : 0;
    std::int64_t fives = 0, fours = 0, pitySum = 0, pityKnown = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const CharacterPtr ch = mvc ? mvc->CharRefAt((*h.PulledItems)[i]) : nullptr;
        if (!ch) continue;
        if (ch->Rarity == 4) ++fours;
        if (ch->Rarity < 5) continue;
        ++fives;
        // Only 5-stars with a known pity enter the average: pities of 80, 0 and 75 count as three
        // 5-stars but average 155 / 2 = 77.5. With none known a dash is shown, which also avoids
        // dividing by zero.
        if (const std::int32_t pity = h.DetailsOf(i).Pity; pity > 0) {
            pitySum += pity;
            ++pityKnown;
        }
    }
    const auto& loc = platform::Loc();
    const auto total = static_cast<std::int64_t>(count);
    const std::string pulls = loc.FormatPlural("xWishes", total, {std::to_string(total)});
    const std::string average =
        pityKnown > 0 ? platform::DecimalText(static_cast<double>(pitySum) / static_cast<double>(pityKnown), 1)
                      : std::string("–");
    return loc.Format("History_Summary", {pulls, std::to_string(fives), std::to_string(fours), average});
}

void WishtoryView::Start() {
    engine::Handle<WishtoryView> self(this);
    if (auto* d = WishDrop.get()) d->onValueChanged.AddListener([self](int v) { if (self) self->OnDropChanged(v); });
    if (auto* b = PrevPage.get()) b->onClick.AddListener([self] { if (self) self->OnPrevPage(); });
    if (auto* b = NextPage.get()) b->onClick.AddListener([self] { if (self) self->OnNextPage(); });
}

void WishtoryView::OnDropChanged(int option) {
    // The numbers follow the order in which setWishDrop adds the options; change both together,
    // along with the values SetHistory selects.
    SetHistory(option == 0 ? "standard" : option == 2 ? "weapon" : "limited", 0);
}

void WishtoryView::OnPrevPage() {
    if (bannerHist && CurrPage > 0) SetHistory(bannerHist->BannerType, CurrPage - 1);
}

void WishtoryView::OnNextPage() {
    if (!bannerHist) return;
    if (auto* b = PrevPage.get()) b->interactable = true;
    // No upper bound is tested here: SetHistory switches the button off when no further page
    // exists.
    SetHistory(bannerHist->BannerType, CurrPage + 1);
}

void WishtoryView::setWishDrop() {
    engine::Dropdown* d = WishDrop.get();
    // Runs on every SetHistory, so it stops once options exist; otherwise each page turn would add
    // the three again.
    if (!d || !d->options.empty()) return;
    const auto& loc = platform::Loc();
    d->AddOptions({loc.Get("BannerType_Standard", "Evergreen Wish"), loc.Get("BannerType_Character", "Spotlight Wish"),
                   loc.Get("BannerType_Weapon", "Armoury Wish")});
}

std::string WishtoryView::RowText(const CharacterDataTree& ch) const {
    const std::string name = ch.Nickname();
    if (ch.Rarity < 4) return name;
    // Rarity 4 takes colour 0 and rarity 5 colour 1. A rarity with no colour set falls back to
    // white, so the tag stays well formed.
    const std::size_t idx = static_cast<std::size_t>(ch.Rarity - 4);
    const engine::Color c = idx < RarityColors.size() ? RarityColors[idx] : engine::Color::White();
    const auto& loc = platform::Loc();
    const std::vector<std::string> args{std::to_string(ch.Rarity)};
    const std::string stars = loc.HasKey("xStar") ? loc.Format("xStar", args)
                                                  : platform::Localization::FillPlaceholders("{0}-Star", args);
    return "<color=#" + Hex6(c) + ">" + name + " (" + stars + ")</color>";
}

void WishtoryView::SetHistory(const std::string& currentBanner, std::int32_t page) {
    CurrPage = page;
    // Pages count from 0 inside and from 1 on screen.
    if (auto* t = CurrPageTxt.get()) t->text = std::to_string(page + 1);

    for (const auto& row : spawnedItems)
        if (engine::GameObject* g = row.get()) g->Destroy();
    spawnedItems.clear();

    setWishDrop();
    // Set without notifying, since a notification would run OnDropChanged and come back here with
    // page 0, losing the page asked for.
    if (auto* d = WishDrop.get()) {
        if (currentBanner == "standard") d->SetValueWithoutNotify(0);
        else if (currentBanner == "limited") d->SetValueWithoutNotify(1);
        else if (currentBanner == "weapon") d->SetValueWithoutNotify(2);
    }

    // On a page turn currentBanner can refer to the BannerType inside bannerHist, which this
    // assignment replaces. Use it below only where bannerHist holds a value.
    bannerHist = DBLocal::Instance().ReadPullHistory(currentBanner);
    engine::GameObject* tmpl = PulledItemTemplate.get();
    // Stays 0 without a history, which keeps NextPage off at the end.
    std::size_t count = 0;
    if (auto* t = SummaryTxt.get()) {
        t->text = bannerHist ? SummaryText(*bannerHist) : std::string();
        t->gameObject().SetActive(bannerHist && bannerHist->PulledItems && !bannerHist->PulledItems->empty());
    }
    if (bannerHist && bannerHist->PulledItems && !bannerHist->PulledItems->empty()) {
        auto& items = *bannerHist->PulledItems;
        count = items.size();
        const std::size_t start = static_cast<std::size_t>(std::max(0, CurrPage)) * kPageSize;
        // Read while the lists still stand oldest first, as the details align to them.
        std::vector<PullDetails> pageDetails;
        // Row i, newest first, is stored at count - 1 - i. With 12 pulls, page 2 starts at 10 and
        // takes the details of stored entries 1 and 0. Every index gets an entry, even if its item
        // turns out to be missing, so i - start stays right below.
        for (std::size_t i = start; i < count && i < start + kPageSize; ++i)
            pageDetails.push_back(bannerHist->DetailsOf(count - 1 - i));
        // From here on an index into items no longer fits DetailsOf.
        std::reverse(items.begin(), items.end());  // newest first; the stored copy stays oldest first
        engine::Log::Line(currentBanner, " has ", count, " history, on page #", CurrPage, ", startnum", start);
        const PanelHost* mvc = MainVC.get();
        for (std::size_t i = start; i < count && i < start + kPageSize; ++i) {
            const std::int32_t id = items[i];
            CharacterPtr ch = mvc ? mvc->CharRefAt(id) : nullptr;
            // A missing item leaves its page one row short; the next page's items do not move up.
            if (!ch) {
                engine::Log::Line("missing ", id, " from ref???");
                continue;
            }
            if (!tmpl || !tmpl->parent()) continue;
            engine::GameObject& row = engine::Instantiate(*tmpl, *tmpl->parent());
            if (engine::Text* label = RowLabel(row)) label->text = RowText(*ch);
            const PullDetails& d = pageDetails[i - start];
            if (engine::Text* info = ChildLabel(row, "Info")) {
                info->text = InfoText(*ch, d);
                // Set both ways, because the empty-history case below switches the template's own
                // "Info" off and later rows are cloned from that template.
                info->gameObject().SetActive(!info->text.empty());
            }
            if (engine::Text* when = ChildLabel(row, "When")) when->text = WhenText(d.PulledAt);
            spawnedItems.emplace_back(row);
            row.SetActive(true);
        }
        // Hidden only after the cloning: the template is not a row itself, and may still be
        // showing the empty-history message.
        if (tmpl) tmpl->SetActive(false);
    } else if (tmpl) {
        // With no history the template itself becomes the one visible row. It is not in
        // spawnedItems, so the next call does not destroy it.
        if (engine::Text* label = RowLabel(*tmpl)) label->text = platform::Loc().Get("NothingYet", "No wishes made yet.");
        if (engine::Text* info = ChildLabel(*tmpl, "Info")) {
            info->text.clear();
            info->gameObject().SetActive(false);
        }
        if (engine::Text* when = ChildLabel(*tmpl, "When")) when->text.clear();
        tmpl->SetActive(true);
    }

    if (auto* b = PrevPage.get()) b->interactable = CurrPage > 0;
    // On only if a pull lies beyond this page: with 10 pulls, page 0 gives 5 < 10 and page 1 gives
    // 10 < 10, so no empty page follows.
    if (auto* b = NextPage.get())
        b->interactable = bannerHist.has_value() && static_cast<std::size_t>(CurrPage) * kPageSize + kPageSize < count;
    gameObject().SetActive(true);
}

}  // namespace game
