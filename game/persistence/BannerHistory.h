#pragma once
// The stored pull history: one document per banner type ("limited", "weapon",
// "standard") with every drawn id, oldest first, and one "general" document
// with the ids not yet opened in the archive. A list that was never set is
// left out of the document, so the "general" document carries no
// PulledItems and the banner documents no NewItems.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class BannerHistory {
public:
    std::string BannerType;
    std::optional<std::vector<std::int32_t>> PulledItems;
    std::optional<std::vector<std::int32_t>> NewItems;

    bool operator==(const BannerHistory&) const = default;
};

}  // namespace game
