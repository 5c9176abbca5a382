#pragma once
// The wish itself, as the main screen runs it: selects a banner type and its
// counters, draws a wish through the pull rules (PullCore), and applies it -
// counters, ownership, starglitter, history, the unseen-new list - before
// handing the result to the wish animation.
//
// The main screen owns one PullEngine, fills `Pools` whenever a banner is
// shown, and plugs its widgets into `View`. Counters live in the preference
// store and records in DBLocal; both are the game's shared ones.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/wish/BannerPools.h"
#include "game/catalogue/CharacterDataTree.h"
#include "game/wish/PullCore.h"

namespace game {

// What the wish changes on screen. Any of them may be left empty.
struct WishView {
    std::function<void(const std::string& text)> setPityText;   // PityCounterTxt
    std::function<void(std::int32_t balance)> setGlitterText;     // GlitterCounter
    std::function<void(bool visible)> setNewCharAlert;            // NewCharAlert
    std::function<void()> refreshMoney;                           // RefreshMoney
    std::function<void()> setWepEpitomized;                       // the weapon course display
    // WishVidView.StartWishAnim(chars, rarity, capturingRadiance)
    std::function<void(const std::vector<CharacterPtr>& chars, int rarity, bool capturingRadiance)> startWishAnim;
};

// What one wish drew, for callers that want more than the animation gets.
struct WishOutcome {
    std::vector<CharacterPtr> items;
    int rarity = 3;
    bool capturingRadiance = false;
    std::int32_t starglitter = 0;
};

class PullEngine : public engine::Component {
public:
    std::string currentBanner;     // "limited", "weapon" or "standard"
    std::string currentBannerKey;  // analytics label of the shown banner
    std::int32_t currentPity5 = 0;
    std::int32_t currentPity4 = 0;
    float LatestBanner = kLatestBanner;
    BannerPools Pools;                          // the shown banner's nine pools
    std::vector<std::int32_t> NewPulledChars;   // obtained for the first time, not yet opened
    WishView View;

    void SetBannerType(const std::string& banner);

    // Draws and applies one wish of `pullCount` pulls; the fates must have
    // been taken. Refuses (logs, changes nothing, returns false) when no
    // banner type is selected, the count is below 1, or a pool the banner
    // needs is empty - check CanWish() before taking the fates.
    bool OnWish(int pullCount);
    bool CanWish() const;
    const WishOutcome& LastWish() const { return last_; }

    // The two pity counters in the player's language. The label after a wish
    // uses it too: in English it reads "4 star pity: n" as always, and in
    // other languages it no longer turns English after every wish.
    static std::string PityLabel(std::int32_t pity4, std::int32_t pity5);

    // The rarity and the capturing-radiance flag the animation gets.
    static int WishRarity(bool any5, bool any4) { return any5 ? 5 : any4 ? 4 : 3; }
    // Starglitter for one 4- or 5-star copy; `copies` counts the new one.
    static std::int32_t Refund(const CharacterDataTree& item, std::int32_t copies);

private:
    WishOutcome last_;
};

}  // namespace game
