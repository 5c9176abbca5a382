/*
 * Turns a wish request into drawn items and stored results. SetBannerType picks the banner type
 * and loads its two pity counters into members, and OnWish starts from those members rather than
 * from the stored pities, so the selection has to come first. OnWish works in two passes: the
 * first draws every pull on a local PullState and collects items and history details side by side,
 * the second applies ownership, refund and history to each item. The view callbacks are optional
 * and are told about values after they have been set.
 */
#include "game/wish/PullEngine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/persistence/DBLocal.h"
#include "game/persistence/PrefKeys.h"
#include "game/wish/PullStateStore.h"
#include "platform/clock/Clock.h"
#include "platform/localization/Localization.h"
#include "platform/storage/PrefStore.h"

namespace game {

namespace keys = PrefKeys;
using pulls::BannerKind;

namespace {

// Every draw of the game goes through the Random facade.
struct GameRandom {
    float Unit() { return engine::Random::Value(); }
    int Below(int n) { return engine::Random::Range(0, n); }
};

// As the history stores it.
std::string FiftyFiftyText(pulls::FiveStarOutcome o) {
    switch (o) {
        case pulls::FiveStarOutcome::Won: return "won";
        case pulls::FiveStarOutcome::Lost: return "lost";
        case pulls::FiveStarOutcome::Radiance: return "radiance";
        case pulls::FiveStarOutcome::Guaranteed: return "guaranteed";
        // None leaves the switch and gives empty text, so the history entry of such a pull carries
        // no outcome word.
        case pulls::FiveStarOutcome::None: break;
    }
    return {};
}

}  // namespace

// The star number is passed in as a format argument, so one localized string serves both lines.
// The 4-star line comes first, and each line sits in its own rich-text colour tag.
std::string PullEngine::PityLabel(std::int32_t pity4, std::int32_t pity5) {
    const auto& loc = platform::Loc();
    return "<color=#9638B5>" + loc.Format("PityCount", {"4", std::to_string(pity4)}) + "</color>\n<color=#AE610E>" +
           loc.Format("PityCount", {"5", std::to_string(pity5)}) + "</color>";
}

// The larger amount starts at the eighth copy and needs an element. A 5-star with an element gives
// 10 for copy 7 and 25 for copy 8, a 4-star gives 2 and then 5. With Element None the amount stays
// at 10 or 2 however many copies there are.
std::int32_t PullEngine::Refund(const CharacterDataTree& item, std::int32_t copies) {
    if (item.Rarity <= 3) return 0;
    const bool five = item.Rarity >= 5;
    if (copies >= 8 && item.Element != eElementType::None) return five ? 25 : 5;
    return five ? 10 : 2;
}

// The banner is stored before the callbacks run, so a callback that looks at currentBanner finds
// the new one.
void PullEngine::SetBannerType(const std::string& banner) {
    currentBanner = banner;
    // A counter edited below zero outside the game counts as none.
    currentPity5 = std::max(0, keys::Pity5(banner).Get());
    currentPity4 = std::max(0, keys::Pity4(banner).Get());
    if (View.setPityText) View.setPityText(PityLabel(currentPity4, currentPity5));
    if (View.refreshMoney) View.refreshMoney();
}

// Makes the same banner and pool checks as OnWish, but without logging, so it can be asked freely
// before fates are taken.
bool PullEngine::CanWish() const {
    BannerKind kind;
    if (!BannerKindOf(currentBanner, kind)) return false;
    return pulls::PoolsReady({kind, LatestBanner}, Pools.Sizes());
}

bool PullEngine::OnWish(int pullCount) {
    BannerKind kind;
    // BannerKindOf sets kind only when it returns true, so kind must not be read on the refusal
    // path.
    if (pullCount < 1 || !BannerKindOf(currentBanner, kind)) {
        engine::Log::Warn("OnWish refused: pull count ", pullCount, " on banner type '", currentBanner, "'");
        return false;
    }
    const pulls::BannerRules rules{kind, LatestBanner};
    const pulls::PoolSizes sizes = Pools.Sizes();
    // Drawing from an empty pool would hand out nothing for the fates spent.
    if (!pulls::PoolsReady(rules, sizes)) {
        engine::Log::Warn("OnWish refused: a pool of banner type ", currentBanner, " is empty");
        return false;
    }
    auto& prefs = platform::storage::Prefs();
    const std::string& b = currentBanner;

    // The totals go up only after both refusals have been passed, because a refused wish must
    // leave the store as it was.
    keys::PlayerTotalPull.Set(prefs, keys::PlayerTotalPull.Get(prefs) + pullCount);
    keys::BannerTotalPull(b).Set(prefs, keys::BannerTotalPull(b).Get(prefs) + pullCount);

    // The members replace the stored pities here, and `before` stays untouched during the draw so
    // that WritePullState can tell which counters moved.
    pulls::PullState before = ReadPullState(prefs, kind, LatestBanner);
    before.pity5 = currentPity5;
    before.pity4 = currentPity4;
    pulls::PullState s = before;
    pulls::WishChances chances;
    GameRandom rng;

    last_ = WishOutcome{};
    std::vector<PullDetails> details;
    bool any5 = false, any4 = false, rescued = false;
    for (int i = 0; i < pullCount; ++i) {
        // Pull changes s in place, while OutcomeOf has to judge the result against the state the
        // pull started from.
        const pulls::PullState prior = s;
        const pulls::PullResult r = pulls::Pull(s, chances, rules, sizes, rng);
        PullDetails d;
        // A 5-star or 4-star records the count reported for its own rarity. A 3-star takes the
        // 5-star counter as it stands after the pull.
        d.Pity = r.rarity == 5 ? r.pity5At : r.rarity == 4 ? r.pity4At : s.pity5;
        d.FiftyFifty = FiftyFiftyText(pulls::OutcomeOf(prior, rules, r));
        details.push_back(std::move(d));
        // The index was drawn against the sizes taken before the loop, so Pools must not change
        // while a wish runs. Entry i of items and entry i of details describe the same pull, which
        // the second loop relies on.
        last_.items.push_back(Pools.Get(r.pool)[static_cast<std::size_t>(r.index)]);
        any5 = any5 || r.rarity == 5;
        any4 = any4 || r.rarity == 4;
        rescued = rescued || r.capturingRadiance;
        // The course display reads the points as they change, so they are
        // stored at once rather than with the other counters.
        if (r.fatePointsReset) {
            keys::SelectedWepEpitomy(LatestBanner).Set(prefs, 0);
            engine::Log::Line("RESET wep epitomy to 0 cuz won what I wanted");
            if (View.setWepEpitomized) View.setWepEpitomized();
        }
        if (r.fatePointAdded) {
            engine::Log::Line("ADD wep epitomy cuz lost what I wanted, add 1 to ", r.oldFatePoints);
            keys::SelectedWepEpitomy(LatestBanner).Set(prefs, r.oldFatePoints + 1);
            if (View.setWepEpitomized) View.setWepEpitomized();
        }
    }
    currentPity5 = s.pity5;
    currentPity4 = s.pity4;
    pulls::PullState written = s;
    // The store already holds the current points, so both states get that value. WritePullState
    // then sees no difference and leaves the key alone.
    written.fatePoints = keys::SelectedWepEpitomy(LatestBanner).Get(prefs);
    before.fatePoints = written.fatePoints;  // already stored above
    WritePullState(prefs, kind, LatestBanner, before, written);

    DBLocal& db = DBLocal::Instance();
    BannerHistory history;
    if (auto stored = db.ReadPullHistory(b)) {
        history = std::move(*stored);
    } else {
        history.BannerType = b;
    }
    // A stored record can also come without a list, so this check covers both branches.
    if (!history.PulledItems) history.PulledItems.emplace();

    std::int32_t refund = 0;
    const std::int64_t now = DBLocal::ConvertDateTimeToTimestamp(platform::clock::Now());
    for (std::size_t i = 0; i < last_.items.size(); ++i) {
        const CharacterPtr& item = last_.items[i];
        // Copies are counted up as the loop goes. If the same pool entry was drawn twice in one
        // wish, only its first occurrence still finds 0 copies and counts as new.
        if (item->CopiesOwned < 1) {
            item->JoinTimestamp = now;
            if (std::find(NewPulledChars.begin(), NewPulledChars.end(), item->CharID) == NewPulledChars.end())
                NewPulledChars.push_back(item->CharID);
        }
        details[i].PulledAt = now;
        history.AppendPull(item->CharID, details[i]);
        // Raised before Refund, which expects the new copy to be included: 7 owned becomes 8, and
        // a 5-star with an element pays 25.
        ++item->CopiesOwned;
        refund += Refund(*item, item->CopiesOwned);
        db.SaveCharacterInfo(*item);
    }
    if (refund > 0) {
        const std::int32_t balance = keys::PlayerStarglitter.Get(prefs) + refund;
        keys::PlayerStarglitter.Set(prefs, balance);
        if (View.setGlitterText) View.setGlitterText(balance);
    }
    db.SavePullHistory(history);
    // Written without comparing. A stored -3 was loaded as 0, so a wish that ends on 0 would look
    // unchanged to WritePullState and leave the -3 in place.
    keys::Pity5(b).Set(prefs, currentPity5);
    keys::Pity4(b).Set(prefs, currentPity4);
    if (View.setPityText) View.setPityText(PityLabel(currentPity4, currentPity5));

    last_.rarity = WishRarity(any5, any4);
    last_.capturingRadiance = last_.rarity == 5 && rescued;
    last_.starglitter = refund;
    // Items, counters and starglitter are stored by now, so the animation shows a wish that has
    // already been applied.
    if (View.startWishAnim) View.startWishAnim(last_.items, last_.rarity, last_.capturingRadiance);

    // The unopened characters are kept across all banner types in a record of their own, saved
    // after every wish even when nothing new was drawn.
    BannerHistory general;
    general.BannerType = "general";
    general.NewItems = NewPulledChars;
    db.SavePullHistory(general);
    if (View.setNewCharAlert) View.setNewCharAlert(!NewPulledChars.empty());
    return true;
}

}  // namespace game
