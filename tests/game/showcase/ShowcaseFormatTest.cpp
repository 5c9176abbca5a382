// The player card's arithmetic and text without any widget.

#include <gtest/gtest.h>

#include <map>

#include "game/showcase/ShowcaseFormat.h"

namespace {

using namespace game::showcase;

// A tie goes to the even neighbour, so 654.5 falls to 654 while 655.5 rises to 656; a value off
// the half goes to the nearest whole number, 825.8 to 826.
TEST(ShowcaseFormat, RoundsHalvesToTheEvenNeighbour) {
    const std::pair<float, float> cases[] = {{654.5f, 654.0f}, {655.5f, 656.0f}, {0.5f, 0.0f},   {1.5f, 2.0f},
                                             {2.5f, 2.0f},     {-2.5f, -2.0f},   {86.5f, 86.0f}, {825.8f, 826.0f},
                                             {1256.5f, 1256.0f}, {3.49f, 3.0f}};
    for (const auto& [in, out] : cases) EXPECT_EQ(NearestEven(in), out) << in;
    // 46.6f is really about 46.599998; the text is the shortest that still names that float. Whole
    // numbers get no decimal point, and negative zero loses its sign.
    EXPECT_EQ(ShortestText(46.6f), "46.6");
    EXPECT_EQ(ShortestText(311.0f), "311");
    EXPECT_EQ(ShortestText(4780.0f), "4780");
    EXPECT_EQ(ShortestText(-0.0f), "0");
}

TEST(ShowcaseFormat, PercentSignsAndShortLabels) {
    // Ids match by exact case: the lower-case one at the end gets an empty label although its
    // upper-case form reads HP.
    const struct {
        const char* id;
        bool percent;
        const char* label;
    } cases[] = {
        {"FIGHT_PROP_HP", false, "HP"},
        {"FIGHT_PROP_HP_PERCENT", true, "HP%"},
        {"FIGHT_PROP_ATTACK", false, "ATK"},
        {"FIGHT_PROP_ATTACK_PERCENT", true, "ATK%"},
        {"FIGHT_PROP_BASE_ATTACK", false, "BaseATK"},
        {"FIGHT_PROP_DEFENSE", false, "DEF"},
        {"FIGHT_PROP_DEFENSE_PERCENT", true, "DEF%"},
        {"FIGHT_PROP_ELEMENT_MASTERY", false, "EM"},
        {"FIGHT_PROP_CRITICAL", true, "CritR"},
        {"FIGHT_PROP_CRITICAL_HURT", true, "CritDam"},
        {"FIGHT_PROP_CHARGE_EFFICIENCY", true, "ER"},
        {"FIGHT_PROP_HEAL_ADD", true, "Heal%"},
        {"FIGHT_PROP_PHYSICAL_ADD_HURT", true, "PhysDMG"},
        {"FIGHT_PROP_FIRE_ADD_HURT", true, "PyroDMG"},
        {"FIGHT_PROP_ELEC_ADD_HURT", true, "ElectroDMG"},
        {"FIGHT_PROP_WATER_ADD_HURT", true, "HydroDMG"},
        {"FIGHT_PROP_GRASS_ADD_HURT", true, "DendroDMG"},
        {"FIGHT_PROP_WIND_ADD_HURT", true, "AnemoDMG"},
        {"FIGHT_PROP_ROCK_ADD_HURT", true, "GeoDMG"},
        {"FIGHT_PROP_ICE_ADD_HURT", true, "CryoDMG"},
        {"FIGHT_PROP_SHIELD_COST_MINUS_RATIO", false, ""},
        {"fight_prop_hp", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(showPercent(c.id), c.percent) << c.id;
        EXPECT_EQ(getStatType(c.id), c.label) << c.id;
    }
    // With true the value prints bare, with false it gets a leading plus. Values here are already
    // percentages: 3.9 becomes +3.9%, unlike the fractions that ComputeStats takes.
    EXPECT_EQ(FormatStatValue({"FIGHT_PROP_HP", 4780.0f}, true), "4780");
    EXPECT_EQ(FormatStatValue({"FIGHT_PROP_CRITICAL", 3.9f}, false), "+3.9%");
    EXPECT_EQ(FormatStatValue({"FIGHT_PROP_ELEMENT_MASTERY", 23.0f}, false), "+23");
    EXPECT_EQ(FormatStatValue({"FIGHT_PROP_WATER_ADD_HURT", 46.6f}, true), "46.6%");
}

TEST(ShowcaseFormat, IconsAndWeaponClasses) {
    using T = StatIcon::Table;
    // An index has to be read together with its table. An id without an icon reports T::None, and
    // a lower-case id counts as unknown.
    EXPECT_EQ(IconForProp("FIGHT_PROP_HP_PERCENT").table, T::EquipStat);
    EXPECT_EQ(IconForProp("FIGHT_PROP_HEAL_ADD").index, 7);
    EXPECT_EQ(IconForProp("FIGHT_PROP_CRITICAL_HURT").index, 5);
    EXPECT_EQ(IconForProp("FIGHT_PROP_ROCK_ADD_HURT").table, T::Element);
    EXPECT_EQ(IconForProp("FIGHT_PROP_ROCK_ADD_HURT").index, 7);
    EXPECT_EQ(IconForProp("FIGHT_PROP_PHYSICAL_ADD_HURT").index, 8);
    EXPECT_EQ(IconForProp("FIGHT_PROP_BASE_ATTACK").table, T::None);
    EXPECT_EQ(IconForProp("fight_prop_hp").table, T::None);

    // Unlike the property ids, icon names match whatever their case. A name with no known class
    // word gives -1, so the result must be checked before it serves as an index.
    EXPECT_EQ(WeaponClassOfIcon("UI_EquipIcon_Sword_Verse"), static_cast<int>(eWepStat::SW));
    EXPECT_EQ(WeaponClassOfIcon("UI_EQUIPICON_SWORD_VERSE"), static_cast<int>(eWepStat::SW));
    EXPECT_EQ(WeaponClassOfIcon("ui_equipicon_Claymore_x"), static_cast<int>(eWepStat::GS));
    EXPECT_EQ(WeaponClassOfIcon("UI_EquipIcon_Pole_Loam"), static_cast<int>(eWepStat::POLE));
    EXPECT_EQ(WeaponClassOfIcon("UI_EquipIcon_Catalyst_Tome"), static_cast<int>(eWepStat::CATA));
    EXPECT_EQ(WeaponClassOfIcon("UI_Bow_Sword"), static_cast<int>(eWepStat::BOW));  // bow is tested first
    EXPECT_EQ(WeaponClassOfIcon("UI_EquipIcon_Fan"), -1);
}

TEST(ShowcaseFormat, LevelLines) {
    // Phases 1 to 6 give 30 + 10 * phase, so 5 gives 80. Phase 0, a phase past 6 and a fraction
    // such as 5.5 give 20.
    const std::pair<float, int> phases[] = {{6, 90}, {5, 80}, {4, 70}, {3, 60}, {2, 50}, {1, 40}, {0, 20}, {7, 20}, {5.5f, 20}};
    for (const auto& [phase, max] : phases) EXPECT_EQ(MaxLevelForPhase(phase), max) << phase;

    game::avatarInfoItem bare;
    EXPECT_EQ(CharacterLevelLine(bare), "Lv. 1/20\n\u2665 1");
    game::avatarInfoItem full;
    // Entry 4001 supplies the level 80; entry 1002 supplies phase 5, whose maximum is the second
    // 80.
    full.pMap = game::ReplyMap<float, game::propMap>{{4001.0f, {4001, 80, 80}}, {1002.0f, {1002, 5, 5}}};
    full.FriendLvl = game::friendshipLv{7};
    EXPECT_EQ(CharacterLevelLine(full), "Lv. 80/80\n\u2665 7");
}

// The second map may be absent or present but empty; the cases below cover both, and neither
// raises a talent.
game::avatarInfoItem Talents(game::ReplyMap<std::int64_t, std::int64_t> levels,
                             std::optional<game::ReplyMap<std::int64_t, std::int64_t>> proud) {
    game::avatarInfoItem av;
    av.SkillLvMap = std::move(levels);
    av.ProudSkillMap = std::move(proud);
    return av;
}

TEST(ShowcaseFormat, TalentSlotsAndTheirConstellationRaises) {
    using Map = game::ReplyMap<std::int64_t, std::int64_t>;
    const Map three{{101, 9}, {102, 10}, {103, 8}};
    struct Expect {
        float level;
        bool raised;
    };
    // Slots stand for attack, skill and burst. One ordinary constellation entry adds 3 to the
    // skill, or to the burst for burst-first characters; two raise both. Entry 3331 adds 1 to the
    // attack instead, despite its stored 3: with 2939 beside it, 9, 10, 8 becomes 10, 13, 8. For
    // id 1 the levels 6, 10, 9 become 7, 10, 12 and then show reversed as 12, 10, 7.
    const struct {
        const char* what;
        game::avatarInfoItem av;
        std::int32_t id;
        bool burstFirst;
        std::array<Expect, 3> slots;
    } cases[] = {
        {"no constellation talents", Talents(three, std::nullopt), 29, false, {{{9, false}, {10, false}, {8, false}}}},
        {"two entries: skill and burst", Talents(three, Map{{2931, 3}, {2939, 3}}), 29, false,
         {{{9, false}, {13, true}, {11, true}}}},
        {"one entry: the skill", Talents(three, Map{{2939, 3}}), 29, false, {{{9, false}, {13, true}, {8, false}}}},
        {"one entry, burst first: the burst", Talents(three, Map{{3439, 3}}), 34, true,
         {{{9, false}, {10, false}, {11, true}}}},
        {"3331 raises the attack and counts", Talents(three, Map{{3331, 3}, {2939, 3}}), 29, false,
         {{{10, true}, {13, true}, {8, false}}}},
        {"skipped ids and a fourth entry", Talents(Map{{10013, 1}, {101, 2}, {10413, 1}, {102, 3}, {103, 4}, {104, 5}}, Map{}),
         29, false, {{{2, false}, {3, false}, {4, false}}}},
        // Catalogue id 1 shows its row the other way round (and is burst-first).
        {"id 1 reversed", Talents(Map{{10011, 6}, {10012, 10}, {10413, 1}, {10015, 9}}, Map{{3331, 3}, {139, 3}}), 1, true,
         {{{12, true}, {10, false}, {7, true}}}},
    };
    for (const auto& c : cases) {
        const auto slots = TalentSlots(c.av, c.id, c.burstFirst);
        for (std::size_t s = 0; s < 3; ++s) {
            EXPECT_TRUE(slots[s].set) << c.what << " slot " << s;
            EXPECT_EQ(slots[s].level, c.slots[s].level) << c.what << " slot " << s;
            EXPECT_EQ(slots[s].raised, c.slots[s].raised) << c.what << " slot " << s;
        }
    }
    // Fewer than three talents leave the other slots alone.
    const auto one = TalentSlots(Talents(Map{{101, 4}}, std::nullopt), 29, false);
    // The set flag is what tells a filled slot from an untouched one, so look at it before the
    // level.
    EXPECT_TRUE(one[0].set);
    EXPECT_FALSE(one[1].set);
    EXPECT_FALSE(one[2].set);
}

CharacterStats Stats(std::map<int, float> values) {
    // The lookup owns a copy of the map, and a number the test leaves out reads as 0.
    return ComputeStats([values](int n) {
        auto it = values.find(n);
        return it == values.end() ? 0.0f : it->second;
    });
}

TEST(ShowcaseFormat, CharacterStatsRoundHalvesToEven) {
    // HP is 12000 * 1.466 + 4780 = 22372 and attack 800 * 1.5 + 311 = 1511. Defence is 700 * 1.124
    // + 39 = 825.8, rounded to 826. Rates are rounded in tenths of a percent: 1.2565 is 1256.5
    // tenths, which goes to 1256 and prints as 125.6%.
    const auto s = Stats({{1, 12000}, {2, 4780}, {3, 0.466f}, {4, 800}, {5, 311}, {6, 0.5f}, {7, 700}, {8, 39},
                          {9, 0.124f}, {20, 0.6545f}, {22, 1.5f}, {23, 1.2565f}, {28, 86.5f}});
    EXPECT_EQ(s.hp, "22372");
    EXPECT_EQ(s.atk, "1511");
    EXPECT_EQ(s.def, "826");
    EXPECT_EQ(s.critRate, "65.4%");  // 654.5 goes to 654
    EXPECT_EQ(s.critDamage, "150%");
    EXPECT_EQ(s.energyRecharge, "125.6%");
    EXPECT_EQ(s.em, "86");
    EXPECT_TRUE(s.showEm && s.showCrit);
    EXPECT_FALSE(s.showHeal || s.showDamage);
    EXPECT_EQ(s.damageIcon, -1);
    EXPECT_EQ(s.damageLabel, "");

    // The heal row shows because 26 has a value, and the EM row hides because 28 has none. Whole
    // percentages drop the decimal: 5%, not 5.0%.
    const auto low = Stats({{20, 0.05f}, {26, 0.15f}});
    EXPECT_EQ(low.critRate, "5%");
    EXPECT_TRUE(low.showHeal);
    EXPECT_EQ(low.heal, "15%");
    EXPECT_FALSE(low.showEm);
    EXPECT_EQ(Stats({{26, 0.155f}}).heal, "15.5%");
}

TEST(ShowcaseFormat, TheBestDamageBonusKeepsTheEarlierOnTies) {
    // A later bonus must be strictly larger to win: Pyro (40) keeps its 0.466 against Hydro (42),
    // and physical (30) keeps 0.2 against Geo (45).
    const struct {
        const char* what;
        std::map<int, float> values;
        const char* label;
        const char* text;
        int icon;
    } cases[] = {
        {"Hydro ties Pyro", {{30, 0.1f}, {40, 0.466f}, {42, 0.466f}}, "Pyro Bonus", "46.6%", 1},
        {"physical alone", {{30, 0.583f}}, "Phys Bonus", "58.3%", 8},
        {"physical ties Geo", {{30, 0.2f}, {45, 0.2f}}, "Phys Bonus", "20%", 8},
        {"Cryo highest", {{41, 0.1f}, {46, 0.616f}}, "Cryo Bonus", "61.6%", 6},
        {"Electro", {{41, 0.3f}}, "Electro Bonus", "30%", 4},
        {"Dendro over Hydro", {{42, 0.2f}, {43, 0.25f}}, "Dendro Bonus", "25%", 5},
        {"Anemo", {{44, 0.15f}}, "Anemo Bonus", "15%", 3},
    };
    for (const auto& c : cases) {
        const auto s = Stats(c.values);
        EXPECT_TRUE(s.showDamage) << c.what;
        EXPECT_EQ(s.damageLabel, c.label) << c.what;
        EXPECT_EQ(s.damageBonus, c.text) << c.what;
        EXPECT_EQ(s.damageIcon, c.icon) << c.what;
    }
}

// The set test keeps the default slot for its pieces, so two artifacts in the same slot still
// count as two.
game::equipItem Artifact(const std::string& set, const char* slot = "EQUIP_BRACER") {
    game::equipItem item;
    game::equipFlat flat;
    flat.ItemType = "ITEM_RELIQUARY";
    flat.EquipType = slot;
    flat.SetNameTextMapHash = set;
    item.Flat = flat;
    return item;
}

TEST(ShowcaseFormat, SetBonusLinesInOrderOfFirstAppearance) {
    game::equipItem weapon;
    weapon.Flat = game::equipFlat{};
    weapon.Flat->ItemType = "ITEM_WEAPON";
    // The weapon shares hash B on purpose: were it counted, B would read x3 instead of x2.
    weapon.Flat->SetNameTextMapHash = "B";
    const std::vector<game::equipItem> gear = {Artifact("B"), weapon, Artifact("A"), Artifact("C"), Artifact("A"),
                                               Artifact("B")};
    const auto names = [](const std::string& h) { return h == "A" ? std::string("Loom") : "Item#" + h; };
    // B comes first because it appears first, though A completes its pair earlier. C has a single
    // piece and gets no line.
    EXPECT_EQ(SetBonusText(gear, names), "Item#B x2\nLoom x2");
    EXPECT_EQ(SetBonusText({Artifact("A")}, names), "");
    EXPECT_EQ(SetBonusText({Artifact("A"), Artifact("A"), Artifact("A"), Artifact("A")}, names), "Loom x4");

    EXPECT_EQ(ArtifactCardOf("EQUIP_BRACER"), 0);
    EXPECT_EQ(ArtifactCardOf("EQUIP_NECKLACE"), 1);
    EXPECT_EQ(ArtifactCardOf("EQUIP_SHOES"), 2);
    EXPECT_EQ(ArtifactCardOf("EQUIP_RING"), 3);
    EXPECT_EQ(ArtifactCardOf("EQUIP_DRESS"), 4);
    // An unknown slot falls back to card 0, the bracer's, so a 0 alone does not prove a bracer.
    EXPECT_EQ(ArtifactCardOf("EQUIP_HAT"), 0);
}

TEST(ShowcaseFormat, TheServiceIdTable) {
    std::map<std::string, std::int32_t> table;
    FillKestoIdTable(table);
    EXPECT_EQ(table.size(), 124u);  // 112 characters, and both starters by six names each
    EXPECT_EQ(table.at("10000002"), 34);
    EXPECT_EQ(table.at("10000062"), 3000);
    EXPECT_EQ(table.at("10000130"), 111);
    EXPECT_EQ(table.at("10000005"), 2000);
    EXPECT_EQ(table.at("10000005-504"), 2000);
    EXPECT_EQ(table.at("10000007-708"), 2001);
    EXPECT_EQ(table.count("10000117"), 0u);
    // Suffixed names belong to one starter: -504 is known under 10000005 but -701 is not. Absent
    // keys are tested with count, since at would throw.
    EXPECT_EQ(table.count("10000005-701"), 0u);
    EXPECT_EQ(BurstFirstCharacters().size(), 29u);
}

}  // namespace
