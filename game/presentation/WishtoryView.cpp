#include "game/presentation/WishtoryView.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/persistence/DBLocal.h"
#include "platform/localization/Localization.h"

namespace game {

namespace {
std::string Hex6(engine::Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", engine::Color::ToByte(c.r), engine::Color::ToByte(c.g),
                  engine::Color::ToByte(c.b));
    return buf;
}

engine::Text* RowLabel(engine::GameObject& row) { return row.GetComponentInChildren<engine::Text>(true); }
}  // namespace

void WishtoryView::Start() {
    engine::Handle<WishtoryView> self(this);
    if (auto* d = WishDrop.get()) d->onValueChanged.AddListener([self](int v) { if (self) self->OnDropChanged(v); });
    if (auto* b = PrevPage.get()) b->onClick.AddListener([self] { if (self) self->OnPrevPage(); });
    if (auto* b = NextPage.get()) b->onClick.AddListener([self] { if (self) self->OnNextPage(); });
}

void WishtoryView::OnDropChanged(int option) {
    SetHistory(option == 0 ? "standard" : option == 2 ? "weapon" : "limited", 0);
}

void WishtoryView::OnPrevPage() {
    if (bannerHist && CurrPage > 0) SetHistory(bannerHist->BannerType, CurrPage - 1);
}

void WishtoryView::OnNextPage() {
    if (!bannerHist) return;
    if (auto* b = PrevPage.get()) b->interactable = true;
    SetHistory(bannerHist->BannerType, CurrPage + 1);
}

void WishtoryView::setWishDrop() {
    engine::Dropdown* d = WishDrop.get();
    if (!d || !d->options.empty()) return;
    const auto& loc = platform::Loc();
    d->AddOptions({loc.Get("BannerType_Standard", "Evergreen Wish"), loc.Get("BannerType_Character", "Spotlight Wish"),
                   loc.Get("BannerType_Weapon", "Armoury Wish")});
}

std::string WishtoryView::RowText(const CharacterDataTree& ch) const {
    const std::string name = ch.Nickname();
    if (ch.Rarity < 4) return name;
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
    if (auto* t = CurrPageTxt.get()) t->text = std::to_string(page + 1);

    for (const auto& row : spawnedItems)
        if (engine::GameObject* g = row.get()) g->Destroy();
    spawnedItems.clear();

    setWishDrop();
    if (auto* d = WishDrop.get()) {
        if (currentBanner == "standard") d->SetValueWithoutNotify(0);
        else if (currentBanner == "limited") d->SetValueWithoutNotify(1);
        else if (currentBanner == "weapon") d->SetValueWithoutNotify(2);
    }

    bannerHist = DBLocal::Instance().ReadPullHistory(currentBanner);
    engine::GameObject* tmpl = PulledItemTemplate.get();
    std::size_t count = 0;
    if (bannerHist && bannerHist->PulledItems && !bannerHist->PulledItems->empty()) {
        auto& items = *bannerHist->PulledItems;
        std::reverse(items.begin(), items.end());  // newest first; the stored copy stays oldest first
        count = items.size();
        const std::size_t start = static_cast<std::size_t>(std::max(0, CurrPage)) * kPageSize;
        engine::Log::Line(currentBanner, " has ", count, " history, on page #", CurrPage, ", startnum", start);
        const PanelHost* mvc = MainVC.get();
        for (std::size_t i = start; i < count && i < start + kPageSize; ++i) {
            const std::int32_t id = items[i];
            CharacterPtr ch = mvc ? mvc->CharRefAt(id) : nullptr;
            if (!ch) {
                engine::Log::Line("missing ", id, " from ref???");
                continue;
            }
            if (!tmpl || !tmpl->parent()) continue;
            engine::GameObject& row = engine::Instantiate(*tmpl, *tmpl->parent());
            if (engine::Text* label = RowLabel(row)) label->text = RowText(*ch);
            spawnedItems.emplace_back(row);
            row.SetActive(true);
        }
        if (tmpl) tmpl->SetActive(false);
    } else if (tmpl) {
        if (engine::Text* label = RowLabel(*tmpl)) label->text = platform::Loc().Get("NothingYet", "No wishes made yet.");
        tmpl->SetActive(true);
    }

    if (auto* b = PrevPage.get()) b->interactable = CurrPage > 0;
    if (auto* b = NextPage.get())
        b->interactable = bannerHist.has_value() && static_cast<std::size_t>(CurrPage) * kPageSize + kPageSize < count;
    gameObject().SetActive(true);
}

}  // namespace game
