/*
 * Turns raw showcase values into the strings, talent levels and icon choices a player card
 * displays, without touching a widget. Numbers go through NearestEven for rounding and then
 * ShortestText for their digits; the percentage helpers sit on those two, and ComputeStats and
 * CharacterLevelLine build on both layers. Property ids, icon names and slot names are matched
 * against fixed tables or marks, with a plain default when nothing matches. No mutable state is
 * shared between the functions, so they can be called in any order.
 */
#include "game/showcase/ShowcaseFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace game::showcase {

// ---- numbers ---------------------------------------------------------------------

float NearestEven(float x) {
    // Infinity and NaN pass through unchanged; ShortestText then writes them as text rather than
    // digits.
    if (!std::isfinite(x)) return x;
    const float r = std::round(x);  // halves away from zero
    // A fraction of exactly one half is a tie, and halving, rounding and doubling lands it on an
    // even number: 654.5 gives 327.25, 327, then 654, while 655.5 gives 327.75, 328, then 656.
    // std::round alone would give 655 for the first.
    if (std::fabs(x - std::trunc(x)) == 0.5f) return 2.0f * std::round(x / 2.0f);
    return r;
}

std::string ShortestText(float x) {
    // Negative zero compares equal to zero, so the assignment replaces it with the positive one.
    // NearestEven(-0.2) is one way such a value arrives.
    if (x == 0.0f) x = 0.0f;  // no "-0"
    char buf[128];
    // Fixed format keeps exponents out of the card, so ten million reads 10000000. The buffer has
    // to hold the longest fixed text of a float, which for the tiniest values is dozens of zeros
    // before the first digit.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

namespace {

// Seven significant digits, a float's own precision: a percentage computed
// as a fraction times 100 (0.15 x 100 = 15.000001 in float) reads as 15.
std::string SevenDigitText(float x) {
    if (!std::isfinite(x)) return ShortestText(x);
    char buf[64];
    // General format may switch to an exponent, as in 1e+07, so this text is an intermediate step.
    // It is read back into a float, and ShortestText writes that float out plainly.
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 7);
    if (ec != std::errc()) return ShortestText(x);
    float back = 0;
    std::from_chars(buf, end, back, std::chars_format::general);
    return ShortestText(back);
}

// A fraction as a percentage with one decimal at most: nearest(x * 1000) in
// tenths. Written from the whole number of tenths, so 466 reads 46.6 and not
// the float 46.600002 that 466 x 0.1 lands on.
std::string PercentOfFraction(float fraction) {
    // Rounding happens here, on tenths of a percent: 0.466 becomes 466, split below into 46 and 6
    // for "46.6%", and 0.05 becomes 50, giving "5%" with no decimal part.
    const float tenths = NearestEven(fraction * 1000.0f);
    // Must come before the cast below, because converting a non-finite or out-of-range float to an
    // integer is undefined.
    if (!std::isfinite(tenths) || std::fabs(tenths) >= 1e15f) return ShortestText(tenths * 0.1f) + "%";
    const auto n = static_cast<long long>(tenths);
    const long long whole = n / 10;
    // The remainder takes the sign of n in C++, so it is made positive before being written after
    // the point.
    const long long rest = n % 10 < 0 ? -(n % 10) : n % 10;
    // Integer zero has no sign, so a small negative needs its minus added by hand: -5 tenths
    // splits into 0 and 5 and reads "-0.5%".
    std::string out = (n < 0 && whole == 0 ? "-" : "") + std::to_string(whole);
    if (rest != 0) out += "." + std::to_string(rest);
    return out + "%";
}

}  // namespace

// ---- stat ids ------------------------------------------------------------------------

bool showPercent(std::string_view type) {
    // Substring marks cover whole families of ids: "_ADD_HURT" matches all the elemental bonuses,
    // and "_CRITICAL" matches both crit rate and crit damage. A new id containing one of these
    // marks gains the sign without being listed.
    for (std::string_view mark : {"_ADD_HURT", "_PERCENT", "_CRITICAL", "_CHARGE_EFFICIENCY", "_HEAL_ADD"})
        if (type.find(mark) != std::string_view::npos) return true;
    return false;
}

std::string getStatType(std::string_view propId) {
    // Ids are compared whole, so FIGHT_PROP_HP and FIGHT_PROP_HP_PERCENT stay apart although one
    // begins with the other.
    static const std::pair<std::string_view, const char*> kLabels[] = {
        {"FIGHT_PROP_HP", "HP"},
        {"FIGHT_PROP_HP_PERCENT", "HP%"},
        {"FIGHT_PROP_ATTACK", "ATK"},
        {"FIGHT_PROP_ATTACK_PERCENT", "ATK%"},
        {"FIGHT_PROP_BASE_ATTACK", "BaseATK"},
        {"FIGHT_PROP_DEFENSE", "DEF"},
        {"FIGHT_PROP_DEFENSE_PERCENT", "DEF%"},
        {"FIGHT_PROP_ELEMENT_MASTERY", "EM"},
        {"FIGHT_PROP_CRITICAL", "CritR"},
        {"FIGHT_PROP_CRITICAL_HURT", "CritDam"},
        {"FIGHT_PROP_CHARGE_EFFICIENCY", "ER"},
        {"FIGHT_PROP_HEAL_ADD", "Heal%"},
        {"FIGHT_PROP_PHYSICAL_ADD_HURT", "PhysDMG"},
        {"FIGHT_PROP_FIRE_ADD_HURT", "PyroDMG"},
        {"FIGHT_PROP_ELEC_ADD_HURT", "ElectroDMG"},
        {"FIGHT_PROP_WATER_ADD_HURT", "HydroDMG"},
        {"FIGHT_PROP_GRASS_ADD_HURT", "DendroDMG"},
        {"FIGHT_PROP_WIND_ADD_HURT", "AnemoDMG"},
        {"FIGHT_PROP_ROCK_ADD_HURT", "GeoDMG"},
        {"FIGHT_PROP_ICE_ADD_HURT", "CryoDMG"},
    };
    for (const auto& [id, label] : kLabels)
        if (id == propId) return label;
    return "";
}

std::string FormatStatValue(const equipReliqSubStat& stat, bool noPlusInFront) {
    std::string out = noPlusInFront ? "" : "+";
    // The value is taken as already being in percent units and is not multiplied: 5.8 on
    // FIGHT_PROP_CRITICAL_HURT reads "+5.8%". ComputeStats differs, since it starts from
    // fractions.
    out += ShortestText(stat.StatValue);
    if (showPercent(stat.SubPropId)) out += "%";
    return out;
}

// ---- icons and classes ------------------------------------------------------------------

StatIcon IconForProp(std::string_view id) {
    using T = StatIcon::Table;
    // Flat and percentage forms of a stat share one picture. The EquipStat indices follow the
    // order of eEquipStat, so renumbering that enum means renumbering these rows too.
    static const std::pair<std::string_view, StatIcon> kIcons[] = {
        {"FIGHT_PROP_HP", {T::EquipStat, 0}},
        {"FIGHT_PROP_HP_PERCENT", {T::EquipStat, 0}},
        {"FIGHT_PROP_ATTACK", {T::EquipStat, 1}},
        {"FIGHT_PROP_ATTACK_PERCENT", {T::EquipStat, 1}},
        {"FIGHT_PROP_DEFENSE", {T::EquipStat, 2}},
        {"FIGHT_PROP_DEFENSE_PERCENT", {T::EquipStat, 2}},
        {"FIGHT_PROP_ELEMENT_MASTERY", {T::EquipStat, 3}},
        {"FIGHT_PROP_CRITICAL", {T::EquipStat, 4}},
        {"FIGHT_PROP_CRITICAL_HURT", {T::EquipStat, 5}},
        {"FIGHT_PROP_CHARGE_EFFICIENCY", {T::EquipStat, 6}},
        {"FIGHT_PROP_HEAL_ADD", {T::EquipStat, 7}},
        {"FIGHT_PROP_FIRE_ADD_HURT", {T::Element, 1}},
        {"FIGHT_PROP_WATER_ADD_HURT", {T::Element, 2}},
        {"FIGHT_PROP_WIND_ADD_HURT", {T::Element, 3}},
        {"FIGHT_PROP_ELEC_ADD_HURT", {T::Element, 4}},
        {"FIGHT_PROP_GRASS_ADD_HURT", {T::Element, 5}},
        {"FIGHT_PROP_ICE_ADD_HURT", {T::Element, 6}},
        {"FIGHT_PROP_ROCK_ADD_HURT", {T::Element, 7}},
        {"FIGHT_PROP_PHYSICAL_ADD_HURT", {T::Element, 8}},
    };
    for (const auto& [key, icon] : kIcons)
        if (key == id) return icon;
    // The default has Table::None and index 0, so a caller must test the table before using the
    // index.
    return {};
}

int WeaponClassOfIcon(std::string_view icon) {
    std::string lower(icon);
    // The cast through unsigned char matters: std::tolower is undefined for a negative char, which
    // bytes outside ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::pair<std::string_view, eWepStat> kMarks[] = {
        {"_bow", eWepStat::BOW},      {"_pole", eWepStat::POLE},     {"_claymore", eWepStat::GS},
        {"_sword", eWepStat::SW},     {"_catalyst", eWepStat::CATA},
    };
    // The first mark in table order wins, wherever it stands in the name, so a name holding two
    // marks gets the class of the earlier row.
    for (const auto& [mark, cls] : kMarks)
        if (lower.find(mark) != std::string::npos) return static_cast<int>(cls);
    return -1;
}

// ---- levels ------------------------------------------------------------------------------------

int MaxLevelForPhase(float phase) {
    // Exact float comparison works because small whole numbers are represented exactly. A
    // fractional phase, 0, or the -1 that CharacterLevelLine passes for a missing phase falls
    // through to 20.
    if (phase == 6.0f) return 90;
    if (phase == 5.0f) return 80;
    if (phase == 4.0f) return 70;
    if (phase == 3.0f) return 60;
    if (phase == 2.0f) return 50;
    if (phase == 1.0f) return 40;
    return 20;
}

std::string CharacterLevelLine(const avatarInfoItem& av) {
    // Property 4001 holds the level and 1002 the ascension phase. With both absent and no
    // friendship record, the line falls back to level 1 of 20 and friendship 1.
    const propMap* level = FindIn(av.pMap, 4001.0f);
    const propMap* phase = FindIn(av.pMap, 1002.0f);
    const float lv = level ? level->Val : 1.0f;
    const int maxLv = MaxLevelForPhase(phase ? phase->Val : -1.0f);
    const float friendship = av.FriendLvl ? av.FriendLvl->Level : 1.0f;
    return "Lv. " + ShortestText(NearestEven(lv)) + "/" + std::to_string(maxLv) + "\n\u2665 " +
           ShortestText(NearestEven(friendship));
}

// ---- talents --------------------------------------------------------------------------------------

std::array<TalentSlot, 3> TalentSlots(const avatarInfoItem& av, std::int32_t catalogueId, bool burstFirst) {
    // Slots start unset, so a character with fewer than three talents, or with no talent map,
    // leaves the remaining ones marked as holding nothing.
    std::array<TalentSlot, 3> slots{};
    if (!av.SkillLvMap) return slots;
    // h records whether entry 3331 is present. That entry raises the first talent by 1 and is also
    // counted in n, so the thresholds below add h to keep it from passing as a skill or burst
    // constellation.
    const int h = FindIn(av.ProudSkillMap, std::int64_t{3331}) ? 1 : 0;
    const std::size_t n = av.ProudSkillMap ? av.ProudSkillMap->size() : 0;
    const int b = burstFirst ? 1 : 0;
    const bool reversed = catalogueId == 1;
    auto raise = [](std::int64_t level, std::int64_t by) {
        // Where the addition would overflow, the level is returned unraised rather than clamped to
        // the maximum.
        return level > std::numeric_limits<std::int64_t>::max() - by ? level : level + by;
    };
    int i = 0;
    for (const auto& [talent, level] : *av.SkillLvMap) {
        // These two ids are skipped before i advances, so they don't take up one of the three
        // positions.
        if (talent == 10013 || talent == 10413) continue;
        if (i > 2) break;
        TalentSlot s;
        s.set = true;
        int slot = 0;
        std::int64_t shown = level;
        if (i == 0) {
            // Only the displayed slot is swapped for catalogue id 1; which raise applies still
            // depends on i, the position in the map.
            slot = reversed ? 2 : 0;
            s.raised = h == 1;
            if (s.raised) shown = raise(level, 1);
        } else if (i == 1) {
            slot = 1;
            // With h at 0, the second talent is raised from one entry and the third from two.
            // Burst-first exchanges the thresholds to two and one, so a lone entry then raises the
            // third talent instead.
            s.raised = n >= static_cast<std::size_t>(1 + h + b);
            if (s.raised) shown = raise(level, 3);
        } else {
            slot = reversed ? 0 : 2;
            s.raised = n >= static_cast<std::size_t>(2 + h - b);
            if (s.raised) shown = raise(level, 3);
        }
        s.level = static_cast<float>(shown);
        slots[static_cast<std::size_t>(slot)] = s;
        ++i;
    }
    return slots;
}

// ---- character stats ----------------------------------------------------------------------------------

CharacterStats ComputeStats(const std::function<float(int)>& f) {
    CharacterStats s;
    // The base f(1) is scaled by one plus the fraction f(3), then the flat f(2) is added: 10000,
    // 0.466 and 4780 give 14660 + 4780 = 19440. Attack and defence follow the same pattern with
    // their own three indices.
    s.hp = ShortestText(NearestEven(f(2) + f(1) * (f(3) + 1.0f)));
    s.atk = ShortestText(NearestEven(f(5) + f(4) * (f(6) + 1.0f)));
    s.def = ShortestText(NearestEven(f(8) + f(7) * (f(9) + 1.0f)));
    s.critRate = PercentOfFraction(f(20));
    s.critDamage = PercentOfFraction(f(22));
    s.energyRecharge = PercentOfFraction(f(23));
    s.em = ShortestText(NearestEven(f(28)));
    // The flags test the raw values, not the rounded text, and the strings above are filled even
    // when a flag is false.
    s.showEm = f(28) > 0;
    s.showCrit = f(20) > 0;
    s.showHeal = f(26) > 0;
    // Healing keeps more decimals than the other percentages: 0.1538 reads "15.38%" here, where
    // PercentOfFraction would give "15.4%".
    if (s.showHeal) s.heal = SevenDigitText(f(26) * 100.0f) + "%";

    // Physical first, then the elements: a later one must be strictly
    // greater, so a tie keeps the earlier.
    static const struct {
        int stat;
        const char* key;
        const char* label;
        int icon;
    } kBonuses[] = {
        {30, "StatBonus_Phys", "Phys Bonus", 8},       {40, "StatBonus_Pyro", "Pyro Bonus", 1},
        {41, "StatBonus_Electro", "Electro Bonus", 4}, {42, "StatBonus_Hydro", "Hydro Bonus", 2},
        {43, "StatBonus_Dendro", "Dendro Bonus", 5},   {44, "StatBonus_Anemo", "Anemo Bonus", 3},
        {45, "StatBonus_Geo", "Geo Bonus", 7},         {46, "StatBonus_Cryo", "Cryo Bonus", 6},
    };
    // Starting at 0 means that zero and negative bonuses are never picked, which leaves the label
    // empty and the icon at -1.
    float best = 0;
    for (const auto& bonus : kBonuses)
        if (f(bonus.stat) > best) {
            best = f(bonus.stat);
            s.damageBonus = PercentOfFraction(best);
            s.damageKey = bonus.key;
            s.damageLabel = bonus.label;
            s.damageIcon = bonus.icon;
        }
    s.showDamage = best > 0;
    return s;
}

// ---- artifacts and sets -----------------------------------------------------------------------------------

int ArtifactCardOf(std::string_view equipType) {
    if (equipType == "EQUIP_BRACER") return 0;
    if (equipType == "EQUIP_NECKLACE") return 1;
    if (equipType == "EQUIP_SHOES") return 2;
    if (equipType == "EQUIP_RING") return 3;
    if (equipType == "EQUIP_DRESS") return 4;
    // An unknown slot name shares card 0 with the bracer, so the result can't tell a caller that
    // the name was unrecognised.
    return 0;
}

std::string SetBonusText(const std::vector<equipItem>& equipment,
                         const std::function<std::string(const std::string&)>& itemName) {
    // A vector rather than a map, since a map would sort by set hash and lose the order of
    // appearance.
    std::vector<std::pair<std::string, int>> counts;  // in order of first appearance
    for (const auto& item : equipment) {
        // Entries without Flat data and equipment of other types, such as weapons, don't count
        // towards a set.
        if (!item.Flat || item.Flat->ItemType != "ITEM_RELIQUARY") continue;
        const std::string& set = item.Flat->SetNameTextMapHash;
        auto it = std::find_if(counts.begin(), counts.end(), [&set](const auto& c) { return c.first == set; });
        if (it == counts.end()) counts.emplace_back(set, 1);
        else ++it->second;
    }
    std::string out;
    for (const auto& [set, count] : counts) {
        // Pieces A, B, A, A, C leave one line, "A x3". Names are looked up after this test, so
        // itemName is not called for single pieces.
        if (count < 2) continue;
        if (!out.empty()) out += "\n";
        out += itemName(set) + " x" + std::to_string(count);
    }
    return out;
}

// ---- ids -----------------------------------------------------------------------------------------------------

void FillKestoIdTable(std::map<std::string, std::int32_t>& table) {
    // Each starter is entered under the bare id and five suffixed forms, and all six lead to one
    // catalogue id. emplace leaves an existing key alone, so filling a table twice changes nothing
    // and entries already present win.
    for (const char* suffix : {"", "-501", "-504", "-506", "-507", "-508"}) table.emplace(std::string("10000005") + suffix, 2000);
    for (const char* suffix : {"", "-701", "-704", "-706", "-707", "-708"}) table.emplace(std::string("10000007") + suffix, 2001);
    static const std::pair<const char*, std::int32_t> kTable[] = {
    {"10000002", 34}, {"10000003", 15}, {"10000006", 3}, {"10000014", 4}, {"10000015", 2}, {"10000016", 16},
    {"10000020", 5}, {"10000021", 1}, {"10000022", 20}, {"10000023", 6}, {"10000024", 7}, {"10000025", 8},
    {"10000026", 28}, {"10000027", 9}, {"10000029", 21}, {"10000030", 25}, {"10000031", 10}, {"10000032", 11},
    {"10000033", 23}, {"10000034", 12}, {"10000035", 17}, {"10000036", 13}, {"10000037", 27}, {"10000038", 26},
    {"10000039", 22}, {"10000041", 18}, {"10000042", 19}, {"10000043", 14}, {"10000044", 24}, {"10000045", 30},
    {"10000046", 29}, {"10000047", 33}, {"10000048", 31}, {"10000049", 36}, {"10000050", 40}, {"10000051", 32},
    {"10000052", 38}, {"10000053", 35}, {"10000054", 39}, {"10000055", 41}, {"10000056", 37}, {"10000057", 42},
    {"10000058", 45}, {"10000059", 49}, {"10000060", 47}, {"10000061", 66}, {"10000062", 3000}, {"10000063", 44},
    {"10000064", 43}, {"10000065", 48}, {"10000066", 46}, {"10000067", 50}, {"10000068", 52}, {"10000069", 51},
    {"10000070", 55}, {"10000071", 54}, {"10000072", 53}, {"10000073", 56}, {"10000074", 57}, {"10000075", 59},
    {"10000076", 58}, {"10000077", 61}, {"10000078", 60}, {"10000079", 62}, {"10000080", 63}, {"10000081", 64},
    {"10000082", 65}, {"10000083", 68}, {"10000084", 67}, {"10000085", 69}, {"10000086", 71}, {"10000087", 70},
    {"10000088", 73}, {"10000089", 72}, {"10000090", 75}, {"10000091", 74}, {"10000092", 77}, {"10000093", 76},
    {"10000094", 78}, {"10000095", 82}, {"10000096", 79}, {"10000097", 81}, {"10000098", 80}, {"10000099", 83},
    {"10000100", 85}, {"10000101", 86}, {"10000102", 84}, {"10000103", 87}, {"10000104", 89}, {"10000105", 88},
    {"10000106", 90}, {"10000107", 91}, {"10000108", 92}, {"10000109", 93}, {"10000110", 94}, {"10000111", 95},
    {"10000112", 96}, {"10000113", 97}, {"10000114", 99}, {"10000115", 98}, {"10000116", 100}, {"10000119", 101},
    {"10000120", 103}, {"10000121", 102}, {"10000122", 104}, {"10000123", 106}, {"10000124", 105}, {"10000125", 107},
    {"10000126", 108}, {"10000127", 109}, {"10000128", 110}, {"10000130", 111},
    };
    for (const auto& [service, id] : kTable) table.emplace(service, id);
}

const std::vector<std::int64_t>& BurstFirstCharacters() {
    // These are catalogue ids, so a service id has to go through the table above before being
    // compared. Id 1 is listed here and is also the reversed character in TalentSlots.
    static const std::vector<std::int64_t> kIds = {1,  3,  4,  5,  6,  8,  9,  13, 15, 17, 18, 19, 20, 22, 27,
                                                   32, 34, 35, 37, 38, 39, 43, 47, 51, 52, 53, 54, 55, 59};
    return kIds;
}

}  // namespace game::showcase
