#pragma once
// The wish history: the stored pulls of one banner type, newest first, five
// to a page, with a drop-down for the banner type and page buttons. It only
// reads; every page is rebuilt from the database when shown.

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
    std::vector<engine::Handle<engine::GameObject>> spawnedItems;
    std::int32_t CurrPage = 0;
    std::optional<BannerHistory> bannerHist;

    void SetHistory(const std::string& currentBanner, std::int32_t page);
    void setWishDrop();

    // The row text of one item: plain for 3 stars, coloured with its rarity
    // for 4 and 5.
    std::string RowText(const CharacterDataTree& ch) const;

protected:
    void Start() override;

private:
    void OnDropChanged(int option);
    void OnPrevPage();
    void OnNextPage();
};

}  // namespace game
