#pragma once
// The showcase service's reply, as plain records. Field names are the
// game's; the JSON keys they are read from are beside each one
// (ShowcaseReplyParser binds them). A key the reply lacks leaves the field
// empty: "" for text, 0 for numbers, nullopt for records, lists and maps.
// Number-keyed maps keep the reply's member order (the talent row relies on
// it), so they are lists of pairs rather than sorted maps.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

template <typename K, typename V>
using ReplyMap = std::vector<std::pair<K, V>>;

// The value under `key` in a reply map, or null.
template <typename K, typename V>
const V* FindIn(const std::optional<ReplyMap<K, V>>& map, const K& key) {
    if (!map) return nullptr;
    for (const auto& [k, v] : *map)
        if (k == key) return &v;
    return nullptr;
}

struct showAvInfoList {
    std::string AvId;  // "avatarId"
    std::string Lvl;   // "level"
};

struct playerInfo {
    std::string Nickname;            // "nickname"
    std::string Level;               // "level"
    std::string Sig;                 // "signature"
    std::string WorldLv;             // "worldLevel"
    std::string NameCardId;          // "namecardId"
    std::string FinishAchievements;  // "finishAchievementNum"
    std::string AbyssFloor;          // "towerFloorIndex"
    std::string AbyssLv;             // "towerLevelIndex"
    std::optional<std::vector<showAvInfoList>> ShowAvInfoList;  // "showAvatarInfoList"
    std::optional<showAvInfoList> ProfilePic;                   // "profilePicture"
};

struct propMap {
    float Type = 0;  // "type"
    float Val = 0;   // "val"
    float iVal = 0;  // "ival"
};

struct friendshipLv {
    float Level = 0;  // "expLevel"
};

struct equipReliqMainStat {
    std::string MainPropId;  // "mainPropId"
    float StatValue = 0;     // "statValue"
};

struct equipReliqSubStat {
    std::string SubPropId;  // "appendPropId"
    float StatValue = 0;    // "statValue"
};

struct equipWeapon {
    float Level = 0;         // "level"
    float PromoteLevel = 0;  // "promoteLevel"
    std::optional<ReplyMap<std::string, float>> Refine;  // "affixMap"
};

struct equipReliquary {
    float Level = 0;       // "level": enhancement level + 1
    float MainPropId = 0;  // "mainPropId"
    std::optional<std::vector<float>> AppendPropIdList;  // "appendPropIdList"
};

struct equipFlat {
    std::string NameTextMapHash;     // "nameTextMapHash"
    std::string SetNameTextMapHash;  // "setNameTextMapHash"
    float RankLevel = 0;             // "rankLevel"
    std::optional<std::vector<equipReliqSubStat>> WeaponStats;  // "weaponStats"
    std::optional<equipReliqMainStat> MainStat;                 // "reliquaryMainstat"
    std::optional<std::vector<equipReliqSubStat>> SubStats;     // "reliquarySubstats"
    std::string ItemType;   // "itemType"
    std::string EquipType;  // "equipType"
    std::string Icon;       // "icon"
};

struct equipItem {
    std::string itemId;                       // "itemId"
    std::optional<equipWeapon> Weapon;        // "weapon"
    std::optional<equipReliquary> Reliquary;  // "reliquary"
    std::optional<equipFlat> Flat;            // "flat"
};

struct avatarInfoItem {
    std::string avatarId;                                   // "avatarId"
    std::optional<ReplyMap<float, propMap>> pMap;           // "propMap"
    std::optional<std::vector<float>> TalentIdList;         // "talentIdList"
    std::optional<ReplyMap<float, float>> fpMap;            // "fightPropMap"
    std::int64_t SkillDepotId = 0;                          // "skillDepotId"
    std::optional<std::vector<std::int64_t>> InherentPSkillList;         // "inherentProudSkillList"
    std::optional<ReplyMap<std::int64_t, std::int64_t>> SkillLvMap;      // "skillLevelMap"
    std::optional<ReplyMap<std::int64_t, std::int64_t>> ProudSkillMap;   // "proudSkillExtraLevelMap"
    std::optional<std::vector<equipItem>> EquipList;        // "equipList"
    std::optional<friendshipLv> FriendLvl;                  // "fetterInfo"
};

struct KestoPlayerObject {
    std::optional<playerInfo> PlayerInfo;                // "playerInfo"
    std::optional<std::vector<avatarInfoItem>> AvInfoList;  // "avatarInfoList"
    std::string UID;                                     // "uid"
    // "ttl": how many seconds the service asks clients to keep this reply
    // before asking again; nullopt when it says nothing.
    std::optional<double> Ttl;
};

}  // namespace game
