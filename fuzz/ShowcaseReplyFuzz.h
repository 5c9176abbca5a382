#pragma once
// One input of the showcase fuzz target: any bytes as the service's reply.
// A reply the parser accepts is worked through everything the player card
// computes from it (level lines, talents, stats and the damage bonus, set
// lines, every stat value, icon and weapon class), as the card does for each
// character. Shared by fuzz_showcase_reply and the seed test in app_tests,
// which also puts every accepted seed on a real card.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/showcase/ShowcaseFormat.h"
#include "game/showcase/ShowcaseReplyParser.h"

namespace glimmer_fuzz {

inline void ShowcaseCardValues(const game::avatarInfoItem& av) {
    using namespace game::showcase;
    (void)CharacterLevelLine(av);
    (void)TalentSlots(av, 1, true);
    (void)TalentSlots(av, 29, false);
    (void)ComputeStats([&av](int n) {
        const float* v = game::FindIn(av.fpMap, static_cast<float>(n));
        return v ? *v : 0.0f;
    });
    if (!av.EquipList) return;
    (void)SetBonusText(*av.EquipList, [](const std::string& h) { return "Item#" + h; });
    for (const auto& item : *av.EquipList) {
        if (item.Weapon) (void)MaxLevelForPhase(item.Weapon->PromoteLevel);
        if (!item.Flat) continue;
        (void)WeaponClassOfIcon(item.Flat->Icon);
        (void)ArtifactCardOf(item.Flat->EquipType);
        if (item.Flat->MainStat) (void)FormatStatValue({item.Flat->MainStat->MainPropId, item.Flat->MainStat->StatValue}, true);
        for (const auto* list : {&item.Flat->SubStats, &item.Flat->WeaponStats})
            if (*list)
                for (const auto& s : **list) {
                    (void)FormatStatValue(s, false);
                    (void)getStatType(s.SubPropId);
                    (void)IconForProp(s.SubPropId);
                }
    }
}

// The parsed reply when the parser accepted it (callers may show it).
inline game::ShowcaseReplyParse ShowcaseReplyOne(const std::uint8_t* data, std::size_t size) {
    auto parsed = game::ParseShowcaseReply(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.reply && parsed.reply->AvInfoList)
        for (const auto& av : *parsed.reply->AvInfoList) ShowcaseCardValues(av);
    return parsed;
}

}  // namespace glimmer_fuzz
