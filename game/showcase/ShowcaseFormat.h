#pragma once
// The player card's arithmetic and text, without any widget: stat values,
// talent slots, the damage-bonus pick, level lines, icon choices, the
// service-id table. The card and equipment views call these; the tests and
// the fuzz target use them directly.
//
// Sections: numbers · stat ids · icons and classes · levels · talents ·
// character stats · artifacts and sets · ids.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/showcase/KestoPlayerObject.h"

namespace game::showcase {

// ---- numbers
// To the nearest whole number, halves to the even neighbour (654.5 -> 654).
float NearestEven(float x);
// Shortest decimal text that reads back as the same float: 46.6, 311, 5.8.
std::string ShortestText(float x);

// ---- stat ids
// Shown with a "%": the id holds "_ADD_HURT", "_PERCENT", "_CRITICAL",
// "_CHARGE_EFFICIENCY" or "_HEAL_ADD".
bool showPercent(std::string_view type);
// The short label of a property id ("CritR"); "" for any other id.
std::string getStatType(std::string_view propId);
// "" or "+", the value's shortest text, then "%" when the id asks for it.
std::string FormatStatValue(const equipReliqSubStat& stat, bool noPlusInFront);

// ---- icons and classes
enum class eEquipStat { HP = 0, ATK = 1, DEF = 2, EM = 3, CR = 4, CD = 5, ER = 6, HEAL = 7 };
enum class eWepStat { BOW = 0, CATA = 1, GS = 2, POLE = 3, SW = 4 };
struct StatIcon {
    enum class Table { None, EquipStat, Element } table = Table::None;
    int index = 0;  // into equipStatIcos, or ElementalSprites (8 physical)
};
StatIcon IconForProp(std::string_view propId);
// The weapon class read from the icon name (compared in lower case); -1 none.
int WeaponClassOfIcon(std::string_view icon);

// ---- levels
// Maximum level for an ascension phase: 6 -> 90 ... 1 -> 40, else 20.
int MaxLevelForPhase(float phase);
// "Lv. 80/90\n♥ 10" from the character's property map and friendship.
std::string CharacterLevelLine(const avatarInfoItem& av);

// ---- talents
struct TalentSlot {
    bool set = false;     // a talent landed in this slot
    float level = 0;      // after raising
    bool raised = false;  // constellations raise it: shown in blue
};
inline constexpr const char* kRaisedTalentColour = "#75ACFF";
inline constexpr const char* kTalentColour = "#434343";
// The three slots (0 normal attack, 1 skill, 2 burst) from the talent map in
// reply order; catalogue id 1 shows them the other way round.
std::array<TalentSlot, 3> TalentSlots(const avatarInfoItem& av, std::int32_t catalogueId, bool burstFirst);

// ---- character stats
struct CharacterStats {
    std::string hp, atk, def, em, critRate, critDamage, energyRecharge, heal;
    bool showEm = false, showCrit = false, showHeal = false, showDamage = false;
    // The best damage bonus: its text, label (with the label's table key)
    // and element icon (8 physical). The label stays empty (and the icon
    // -1) when no bonus is above 0.
    std::string damageBonus, damageKey, damageLabel;
    int damageIcon = -1;
};
// `f(n)` is the character's final stat n (0 when absent).
CharacterStats ComputeStats(const std::function<float(int)>& f);

// ---- artifacts and sets
// The artifact card a slot name goes to: bracer 0 ... dress 4, else 0.
int ArtifactCardOf(std::string_view equipType);
// "Name x2" lines for every set with two or more pieces, in order of first
// appearance, joined by "\n".
std::string SetBonusText(const std::vector<equipItem>& equipment,
                         const std::function<std::string(const std::string&)>& itemName);

// ---- ids
// The service's character ids -> catalogue ids (the starters by every form).
void FillKestoIdTable(std::map<std::string, std::int32_t>& table);
// Catalogue ids whose burst constellations come before their skill ones.
const std::vector<std::int64_t>& BurstFirstCharacters();

}  // namespace game::showcase
