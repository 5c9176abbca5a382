/*
 * Computes per-pull rarity rates by moving probability mass through a table of pity states, one
 * pull at a time, and caches the figures shown to players. Rarity does the stepping with two
 * buffers that swap after each pull; ConsolidatedRates runs it for wishes of one and of ten.
 */
#include "game/wish/ExactRates.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace game::pulls::exact {

RarityRates Rarity(BannerKind kind, int wishSize, int warmupPulls, int averagedPulls) {
    const int S = SoftPity(kind);
    const int H = HardPity(kind);
    constexpr int kP4 = 12;
    // dist[g][p5][p4]
    using Layer = std::vector<double>;
    auto at = [&](int g, int p5, int p4) { return (g * H + p5) * kP4 + p4; };
    Layer dist(static_cast<std::size_t>(2 * H * kP4), 0.0), next(dist.size(), 0.0);
    dist[static_cast<std::size_t>(at(0, 0, 0))] = 1.0;
    RarityRates out;
    out.fiveAtPity.assign(static_cast<std::size_t>(H + 1), 0.0);
    // Both stretches are cut to whole wishes, so 2005 averaged pulls in tens become 2000. At least
    // one whole wish must remain, as the sums are divided by this count.
    averagedPulls -= averagedPulls % wishSize;
    const int total = warmupPulls - warmupPulls % wishSize + averagedPulls;
    for (int pull = 0; pull < total; ++pull) {
        const bool counting = pull >= total - averagedPulls;
        std::fill(next.begin(), next.end(), 0.0);
        const bool lastOfWish = (pull + 1) % wishSize == 0;
        for (int g = 0; g < 2; ++g)
            for (int p5 = 0; p5 < H; ++p5)
                for (int p4 = 0; p4 < kP4; ++p4) {
                    const double mass = dist[static_cast<std::size_t>(at(g, p5, p4))];
                    if (mass == 0.0) continue;
                    const int n5 = p5 + 1;
                    const int n4raw = p4 + 1;  // 12 means "more than 11", same as 11
                    const int n4 = std::min(n4raw, kP4 - 1);
                    const float t5 = n5 < S ? kBase5 : (n5 == H ? 1.0f : kSoft5);
                    float t4 = kBase4;
                    int g2 = g;
                    if (n4raw >= kSoftPity4) {
                        t4 = n4raw == kHardPity4 ? 1.0f : (g ? 1.0f : kSoft4);
                        if (n4raw == kHardPity4) g2 = 1;
                    }
                    const double q5 = P(t5);
                    // One draw decides both rarities, with the 5-star taking the low end; the
                    // three shares add up to 1.
                    const double q4 = std::max(0.0, P(t4) - q5);
                    const double q3 = 1.0 - std::max(q5, P(t4));
                    const int gNext = lastOfWish ? 0 : g2;
                    if (counting) {
                        out.five += mass * q5;
                        out.four += mass * q4;
                        out.three += mass * q3;
                        out.fiveAtPity[static_cast<std::size_t>(n5)] += mass * q5;
                    }
                    // At hard pity q5 is 1, so no mass is lost by skipping a row the table does
                    // not have.
                    if (n5 < H) {
                        next[static_cast<std::size_t>(at(gNext, n5, n4))] += mass * q3;
                        next[static_cast<std::size_t>(at(gNext, n5, 0))] += mass * q4;
                    }
                    // A 5-star restarts its own pity while the 4-star pity counts on.
                    next[static_cast<std::size_t>(at(gNext, 0, n4))] += mass * q5;
                }
        dist.swap(next);
    }
    out.five /= averagedPulls;
    out.four /= averagedPulls;
    out.three /= averagedPulls;
    for (double& v : out.fiveAtPity) v /= averagedPulls;
    return out;
}

const Consolidated& ConsolidatedRates(BannerKind kind) {
    // The character and standard banners share their rarity rules.
    static std::array<Consolidated, 2> cache;
    static std::array<std::once_flag, 2> once;
    const std::size_t k = kind == BannerKind::Weapon ? 1 : 0;
    std::call_once(once[k], [&] {
        const RarityRates one = Rarity(kind, 1);
        const RarityRates ten = Rarity(kind, 10);
        // The 5-star chance depends on its own pity alone, so one figure serves both wish sizes.
        cache[k] = {ten.five, one.four, ten.four};
    });
    return cache[k];
}

}  // namespace game::pulls::exact
