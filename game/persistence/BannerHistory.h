#pragma once
// The stored pull history: one document per banner type ("limited", "weapon",
// "standard") with every drawn id, oldest first, and one "general" document
// with the ids not yet opened in the archive. A list that was never set is
// left out of the document, so the "general" document carries no
// PulledItems and the banner documents no NewItems.
//
// Beside PulledItems, a banner document keeps three lists about each pull,
// entry i describing pull i:
//   PulledAt   - when it was drawn, milliseconds since 1970-01-01 UTC;
//   Pity       - the pity count at which the item came: the 5-star count
//                for a 5-star, the 4-star count for a 4-star, and for a
//                3-star the 5-star count of that pull;
//   FiftyFifty - for a 5-star on a character or weapon banner "won", "lost",
//                "radiance" (a lost coin won back by capturing radiance) or
//                "guaranteed" (featured for sure, no 50/50 was played); empty
//                otherwise.
// Records written before these lists existed have none, or lists shorter
// than PulledItems; the lists always end with the newest pull, so the older
// pulls simply have no details (0, 0 and empty). AppendPull pads the lists
// at the front first, so a record written since holds them index-aligned.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

struct PullDetails {
    std::int64_t PulledAt = 0;  // 0: not known
    std::int32_t Pity = 0;      // 0: not known
    std::string FiftyFifty;     // empty: none or not known

    bool operator==(const PullDetails&) const = default;
};

class BannerHistory {
public:
    std::string BannerType;
    std::optional<std::vector<std::int32_t>> PulledItems;
    std::optional<std::vector<std::int32_t>> NewItems;
    // Left out of a brace-initialised record, which then has no details.
    std::optional<std::vector<std::int64_t>> PulledAt = std::nullopt;
    std::optional<std::vector<std::int32_t>> Pity = std::nullopt;
    std::optional<std::vector<std::string>> FiftyFifty = std::nullopt;

    bool operator==(const BannerHistory&) const = default;

    // Pull i of PulledItems (oldest first); defaults where nothing was kept.
    PullDetails DetailsOf(std::size_t i) const {
        PullDetails d;
        const std::size_t n = PulledItems ? PulledItems->size() : 0;
        if (i >= n) return d;
        if (auto* v = At(PulledAt, i, n)) d.PulledAt = *v;
        if (auto* v = At(Pity, i, n)) d.Pity = *v;
        if (auto* v = At(FiftyFifty, i, n)) d.FiftyFifty = *v;
        return d;
    }

    void AppendPull(std::int32_t id, const PullDetails& d) {
        if (!PulledItems) PulledItems.emplace();
        const std::size_t n = PulledItems->size();
        Align(PulledAt, n);
        Align(Pity, n);
        Align(FiftyFifty, n);
        PulledItems->push_back(id);
        PulledAt->push_back(d.PulledAt);
        Pity->push_back(d.Pity);
        FiftyFifty->push_back(d.FiftyFifty);
    }

private:
    // The lists end together, at the newest pull.
    template <class T>
    static const T* At(const std::optional<std::vector<T>>& list, std::size_t i, std::size_t n) {
        if (!list) return nullptr;
        const std::size_t m = list->size();
        if (m >= n) return &(*list)[i + (m - n)];
        const std::size_t missing = n - m;
        return i >= missing ? &(*list)[i - missing] : nullptr;
    }
    // Exactly n entries, the newest kept: defaults in front, or the oldest
    // surplus (which no pull matches) dropped.
    template <class T>
    static void Align(std::optional<std::vector<T>>& list, std::size_t n) {
        if (!list) list.emplace();
        if (list->size() < n) list->insert(list->begin(), n - list->size(), T{});
        else if (list->size() > n) list->erase(list->begin(), list->begin() + static_cast<std::ptrdiff_t>(list->size() - n));
    }
};

}  // namespace game
