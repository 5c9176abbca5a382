#pragma once
// The wish history: the stored pulls of one banner type, newest first, five
// to a page, with a drop-down for the banner type and page buttons. It only
// reads; every page is rebuilt from the database when shown. A row names the
// item and, where the record has them, the pull's time, pity and 50/50; the
// line above the list sums the banner type up.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Handle.h"
#include "game/persistence/BannerHistory.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/host/PanelHost.h"

namespace engine {
class Button;
class Dropdown;
class Text;
}  // namespace engine

namespace game {

class WishtoryView : public engine::Component {
public:
    static constexpr int kPageSize = 5;

    engine::Handle<PanelHost> MainVC;
    engine::Handle<engine::GameObject> PulledItemTemplate;
    std::vector<engine::Color> RarityColors;  // 0: 4-star names, 1: 5-star names
    engine::Handle<engine::Dropdown> WishDrop;
    engine::Handle<engine::Button> PrevPage, NextPage;
    engine::Handle<engine::Text> CurrPageTxt;
    // Above the list: pulls, 5- and 4-star counts and the average 5-star pity.
    engine::Handle<engine::Text> SummaryTxt;
    std::vector<engine::Handle<engine::GameObject>> spawnedItems;
    std::int32_t CurrPage = 0;
    std::optional<BannerHistory> bannerHist;

    void SetHistory(const std::string& currentBanner, std::int32_t page);
    void setWishDrop();

    // The row text of one item: plain for 3 stars, coloured with its rarity
    // for 4 and 5.
    std::string RowText(const CharacterDataTree& ch) const;
    // The second line of a row: the pity at which a 4- or 5-star came and,
    // for a 5-star, how its 50/50 went; empty for what is not known.
    static std::string InfoText(const CharacterDataTree& ch, const PullDetails& d);
    // When the pull was made, in local time ("12/25/2026 07:31"); empty
    // when not known.
    static std::string WhenText(std::int64_t pulledAtMs);
    // The line above the list, over the whole history of the banner type.
    std::string SummaryText(const BannerHistory& h) const;

protected:
    void Start() override;

private:
    void OnDropChanged(int option);
    void OnPrevPage();
    void OnNextPage();
};

}  // namespace game
