/*
 * Sorts the catalogue into pools in one pass over the characters and one over the weapons, with
 * the banner id choosing the rules. For characters, ids 0 and 1 take what is marked for the
 * standard banner, while an event id is compared with each entry's first banner. An entry can sit
 * in a pool more than once, and Sizes counts those copies. Sizes and Clear reach the lists by
 * index through Get, the one mapping from pool to list.
 */
#include "game/wish/BannerPools.h"

namespace game {

using pulls::Pool;

std::vector<CharacterPtr>& BannerPools::Get(Pool pool) {
    switch (pool) {
        case Pool::StandardWep3: return standardWep3;
        case Pool::StandardChars4: return standardChars4;
        case Pool::StandardWep4: return standardWep4;
        case Pool::RateupChars4: return rateupChars4;
        case Pool::RateupWep4: return rateupWep4;
        case Pool::StandardChars5: return standardChars5;
        case Pool::StandardWep5: return standardWep5;
        case Pool::RateupChars5: return rateupChars5;
        case Pool::RateupWep5: return rateupWep5;
    }
    // A value outside the cases lands on standardWep3, so a new Pool value needs its own case or
    // it shares that list.
    return standardWep3;
}

const std::vector<CharacterPtr>& BannerPools::Get(Pool pool) const {
    // The other overload only picks a member and writes nothing, so both can share one switch.
    return const_cast<BannerPools*>(this)->Get(pool);
}

pulls::PoolSizes BannerPools::Sizes() const {
    pulls::PoolSizes sizes;
    for (int i = 0; i < pulls::kPoolCount; ++i) {
        const auto pool = static_cast<Pool>(i);
        sizes[pool] = static_cast<std::int32_t>(Get(pool).size());
    }
    return sizes;
}

void BannerPools::Clear() {
    for (int i = 0; i < pulls::kPoolCount; ++i) Get(static_cast<Pool>(i)).clear();
}

BannerPools BuildBannerPools(const CharacterDatabase& charData, const CharacterDatabase& wepData, float banner,
                             const CharacterPtr& featured, float latestBanner) {
    BannerPools p;
    const bool permanent = banner == kStandardBannerId || banner == kWeaponBannerId;
    for (const auto& ch : charData.data) {
        if (permanent) {
            if (!ch->StandardBannerAvailable) continue;
            if (ch->Rarity == 5) p.standardChars5.push_back(ch);
            if (ch->Rarity == 4) p.standardChars4.push_back(ch);
            continue;
        }
        if (ch->BannersAdded.empty()) continue;
        const float first = ch->FirstBanner();
        // Strictly earlier: a character that debuts in 711 is not in the standard pool of 711,
        // only in that of later event banners.
        if (first < banner && ch->StandardBannerAvailable) {
            if (ch->Rarity == 5) p.standardChars5.push_back(ch);
            // The three starter 4-stars stay out of event banners' standard pool.
            if (ch->Rarity == 4 && ch->CharID >= 4) p.standardChars4.push_back(ch);
        }
        // A 4-star from an earlier banner that is featured again gets into both the standard and
        // the rate-up pool. One featured twice in this banner is added twice.
        if (first <= banner && ch->Rarity == 4) {
            for (int n = ch->TimesFeaturedIn(banner); n > 0; --n) p.rateupChars4.push_back(ch);
        }
    }
    if (!permanent && featured) p.rateupChars5.push_back(featured);

    int featuredWep4 = 0;
    for (const auto& wep : wepData.data) {
        // Unlike the characters above, a weapon without any banner entry is left out of the
        // permanent banners too.
        if (wep->BannersAdded.empty()) continue;
        const float first = wep->FirstBanner();
        bool isFeatured = false;
        if (banner == kWeaponBannerId) {
            for (int n = wep->TimesFeaturedIn(latestBanner); n > 0; --n) {
                isFeatured = true;
                if (wep->Rarity == 4) {
                    p.rateupWep4.push_back(wep);
                    ++featuredWep4;
                }
                if (wep->Rarity == 5) p.rateupWep5.push_back(wep);
            }
        }
        // A featured weapon stays out of the standard pools, whatever its rarity.
        if (isFeatured) continue;
        // Ids 0 and 1 are named separately because they are not release numbers, so comparing them
        // with a first banner would say nothing about age.
        if ((banner == kWeaponBannerId || banner > first || banner == kStandardBannerId) && wep->StandardBannerAvailable) {
            if (wep->Rarity == 3) p.standardWep3.push_back(wep);
            if (wep->Rarity == 4) p.standardWep4.push_back(wep);
            if (wep->Rarity == 5) p.standardWep5.push_back(wep);
        }
    }
    // Event and standard banners show five 4-star weapons in their rates list
    // too; the filler keeps that list full (it is never drawn there).
    if (wepData.data.size() > 1) {
        // Three featured 4-stars get two copies of entry 1; an event banner, with none counted,
        // gets five. More than five are kept as they are.
        for (; featuredWep4 < 5; ++featuredWep4) p.rateupWep4.push_back(wepData.data[1]);
    }
    return p;
}

std::vector<CharacterPtr> FeaturedFiveStars(const CharacterDatabase& charData, float banner) {
    std::vector<CharacterPtr> out;
    for (const auto& ch : charData.data) {
        if (ch->BannersAdded.empty() || ch->Rarity != 5 || !(banner >= ch->FirstBanner())) continue;
        for (int n = ch->TimesFeaturedIn(banner); n > 0; --n) out.push_back(ch);
    }
    return out;
}

}  // namespace game
