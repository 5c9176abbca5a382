// The catalogue record's derived properties, the loader's checks, and the
// authored catalogue's own promises (ids the code refers to, banner lists
// that fit the schedule).

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/persistence/MyCharacterSave.h"
#include "game/wish/BannerPools.h"
#include "game/catalogue/CatalogueLoader.h"
#include "game/catalogue/CharacterDataTree.h"
#include "platform/localization/Localization.h"

namespace game {
namespace {

// Pins down the catalogue from three sides: hand-built records for the derived values, small JSON
// texts and fixture folders for the loader, and the shipped catalogue for the ids and banner lists
// other code counts on. Records are shared pointers gathered in CharacterDatabase lists, which
// BuildCharRef turns into a map by id and BuildBannerPools sorts into pools for one banner. Two
// things are shared between tests: the global localization table, installed and cleared around
// each CatalogueRecord test, and one loaded Catalogue held for the whole AuthoredCatalogue suite.
// Loader errors are compared as text, so rewording a message means changing it here too.
class CatalogueRecord : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Localization table;
        // The keys end in lower-case "rowena" while the tests use "Rowena" and "ROWENA", so the
        // lookups pass only if the name's case is folded on the way to the key.
        ASSERT_TRUE(table.LoadCsv(
            "Key,English\n"
            "CharMemNames/rowena,Rowena the Bright\n"
            "WepNames/rowena,Rowena Blade\n"
            "CharMemDescShort/rowena,Short line\n"
            "CharMemDescLong/rowena,Long [line]\n"));
        platform::SetLoc(table);
    }
    // The table is global to the process, so an empty one is put back; otherwise later tests would
    // find these texts and stop depending on their own setup.
    void TearDown() override { platform::SetLoc(platform::Localization{}); }
};

// Ids pick the name table: 1500 reads WepNames and gives "Rowena Blade", while 5, 2000, 2010 and
// 3000 read CharMemNames. A MemeName that is neither blank nor equal to Name beats the table in
// both results.
TEST_F(CatalogueRecord, NicknameLooksUpByIdRangeAndHonoursRealRenames) {
    struct Case {
        std::int32_t id;
        const char* name;
        const char* memeName;
        const char* nickname;
        const char* shortDesc;
    } cases[] = {
        {5, "Rowena", "", "Rowena the Bright", "Short line"},
        {1500, "Rowena", "", "Rowena Blade", "Short line"},
        {2000, "Rowena", "", "Rowena the Bright", "Short line"},
        {2010, "Rowena", "", "Rowena the Bright", "Short line"},
        {3000, "Rowena", "", "Rowena the Bright", "Short line"},
        {5, "Rowena", "Rowena", "Rowena the Bright", "Rowena"},  // same as Name: ignored by Nickname only
        {5, "Rowena", "   ", "Rowena the Bright", "Short line"},  // blank counts as absent
        {5, "Rowena", "Pip", "Pip", "Pip"},
        {5, "Unlisted", "", "Unlisted", "Unlisted"},              // missing key falls back to Name
    };
    // A fresh record per case keeps one row's MemeName from leaking into the next. The id and
    // quoted MemeName in the failure text tell apart the rows that share id 5.
    for (const auto& c : cases) {
        CharacterDataTree ch;
        ch.CharID = c.id;
        ch.Name = c.name;
        ch.MemeName = c.memeName;
        EXPECT_EQ(ch.Nickname(), c.nickname) << c.id << " '" << c.memeName << "'";
        EXPECT_EQ(ch.MemeDescShort(), c.shortDesc) << c.id << " '" << c.memeName << "'";
    }
    // The long description ignores a rename: with MemeName "Pip" the short one would give "Pip",
    // yet this still returns the table's text, brackets untouched.
    CharacterDataTree ch;
    ch.Name = "ROWENA";
    ch.MemeName = "Pip";
    EXPECT_EQ(ch.MemeDescLong(), "Long [line]");
}

TEST(CatalogueLevels, CurveAndLevelEdges) {
    EXPECT_EQ(LevelInfo::ExpRequired(1), 0);
    // Level 10 lies outside the formula below, which would give 25 * 100 + 10000 = 12500 instead
    // of 9800. The early levels therefore need their own values.
    EXPECT_EQ(LevelInfo::ExpRequired(10), 9800);
    // The curve is defined well past the highest level a record reports: at 11 it gives 3025 +
    // 11000 = 14025, and it must keep holding up to 200.
    for (int level = 11; level <= 200; ++level) EXPECT_EQ(LevelInfo::ExpRequired(level), 25 * level * level + 1000 * level) << level;

    // Most pairs sit on either side of a threshold, since a level starts exactly at its required
    // experience: 14024 is still 10 and 14025 is 11. Level 20 starts at 30000 and is the cap, so
    // ten million stays at 20.
    const std::pair<std::int64_t, int> cases[] = {
        {0, 1}, {49, 1}, {50, 2}, {9800, 10}, {14024, 10}, {14025, 11}, {29999, 19}, {30000, 20}, {10'000'000, 20}};
    for (const auto& [exp, level] : cases) {
        CharacterDataTree ch;
        ch.Exp = exp;
        EXPECT_EQ(ch.Level(), level) << exp;
    }
}

TEST(CatalogueRecords, CharRefFirstIdWinsAndLoadSaveRoundTrips) {
    auto make = [](std::int32_t id, const char* name) {
        auto ch = std::make_shared<CharacterDataTree>();
        ch->CharID = id;
        ch->Name = name;
        return ch;
    };
    // Ids 5 and 6 each appear in two lists on purpose. BuildCharRef takes weapons, then
    // characters, then MCData, then the single record, and keeps the first holder of an id, so 5
    // resolves to the weapon and 6 to the character.
    CharacterDatabase wep{{make(1000, "wep"), make(5, "weaponFirst")}};
    CharacterDatabase chars{{make(5, "charSecond"), make(6, "six")}};
    CharacterDatabase mc{{make(2000, "boy"), make(6, "mcLast")}};
    const CharacterMap ref = BuildCharRef(wep, chars, mc, make(3000, "mail"));
    EXPECT_EQ(ref.at(5)->Name, "weaponFirst");
    EXPECT_EQ(ref.at(6)->Name, "six");
    EXPECT_EQ(ref.at(3000)->Name, "mail");
    // Seven records go in, but 5 and 6 are each counted once, leaving 5, 6, 1000, 2000 and 3000.
    EXPECT_EQ(ref.size(), 5u);

    // PutCursed follows the opposite rule from BuildCharRef: a second record with the same id
    // replaces the first.
    CharacterMap cursed;
    PutCursed(cursed, make(2003, "old"));
    PutCursed(cursed, make(2003, "new"));
    EXPECT_EQ(cursed.at(2003)->Name, "new");

    CharacterDataTree src;
    src.CharID = 2004;
    src.Element = eElementType::Dendro;
    src.MemeName = "Mix";
    src.Rarity = 4;
    src.BodyType = eBodyType::ChibiF;
    src.CopiesOwned = 3;
    // This value is far above the 32-bit range, so the round trip fails if the timestamp is
    // narrowed anywhere on the way.
    src.JoinTimestamp = 1'700'000'000'123;
    src.Exp = 777;
    src.CurseSave = {{"hairFront", "Rowan/37"}};
    src.CursedSkinColor = SerializableColor(0.1f, 0.2f, 0.3f, 0.4f);
    src.CursedHairColor = SerializableColor(engine::Color(0.5f, 0.6f, 0.7f, 1.0f));
    src.Name = "kept apart";
    CharacterDataTree back;
    // Name is given different values on the two sides to show that it is not part of the save.
    // LoadSave must leave "stays" alone rather than copy "kept apart" or clear it.
    back.Name = "stays";
    back.LoadSave(MyCharacterSave(src));
    // The loaded record is saved again, so most comparisons are made between save and source
    // values. A field lost in either direction, record to save or save to record, shows up here.
    const MyCharacterSave a(src), b(back);
    EXPECT_EQ(back.Name, "stays");
    EXPECT_EQ(a.CharID, b.CharID);
    EXPECT_EQ(b.Element, eElementType::Dendro);
    EXPECT_EQ(b.MemeName, "Mix");
    EXPECT_EQ(b.BodyType, eBodyType::ChibiF);
    EXPECT_EQ(b.CopiesOwned, 3);
    EXPECT_EQ(b.JoinTimestamp, 1'700'000'000'123);
    EXPECT_EQ(b.Exp, 777);
    EXPECT_EQ(b.CurseSave, src.CurseSave);
    EXPECT_EQ(b.CursedSkinColor, src.CursedSkinColor);
    // Comparing through Color() also covers the conversion from engine::Color and back, which must
    // return the same floats without rounding.
    EXPECT_EQ(b.CursedHairColor.Color(), engine::Color(0.5f, 0.6f, 0.7f, 1.0f));
    EXPECT_EQ(SerializableColor().Color(), engine::Color::White());
}

TEST(CatalogueRecords, BannerEntriesIgnoreDots) {
    EXPECT_EQ(BannerIdValue("7.1.1"), 711.0f);
    EXPECT_EQ(BannerIdValue("711"), 711.0f);
    EXPECT_EQ(BannerIdValue("1"), 1.0f);
    // NaN marks text that is not a banner id. It compares unequal to everything, itself included,
    // so it needs isnan and can never match a real banner by equality.
    EXPECT_TRUE(std::isnan(BannerIdValue("")));
    EXPECT_TRUE(std::isnan(BannerIdValue("7a1")));
    CharacterDataTree ch;
    // FirstBanner takes the first entry in list order, here 611. The other two are spelled
    // differently but both read as 711, so the record counts as featured twice in that banner.
    ch.BannersAdded = {"6.1.1", "711", "7.1.1"};
    EXPECT_EQ(ch.FirstBanner(), 611.0f);
    EXPECT_EQ(ch.TimesFeaturedIn(711.0f), 2);
}

TEST(CatalogueRecords, ElementAndBodyNamesReadBackAndUnknownOnesAreRefused) {
    // The bound covers the values 0 to 8 and is written out by hand, so an enumerator added after
    // them is not checked until it is raised. The loops below have the same limit at 5.
    for (int i = 0; i <= 8; ++i) {
        const auto element = static_cast<eElementType>(i);
        eElementType read = eElementType::None;
        // When the value is None, read already equals it, so the returned true is what proves that
        // the name was recognised.
        EXPECT_TRUE(ParseElement(ElementName(element), read)) << i;
        EXPECT_EQ(read, element);
    }
    for (int i = 0; i <= 5; ++i) {
        const auto body = static_cast<eBodyType>(i);
        eBodyType read = eBodyType::None;
        EXPECT_TRUE(ParseBodyType(BodyTypeName(body), read)) << i;
        EXPECT_EQ(read, body);
    }
    for (int i = 0; i <= 5; ++i) {
        const auto type = static_cast<eWeaponType>(i);
        eWeaponType read = eWeaponType::None;
        EXPECT_TRUE(ParseWeaponType(WeaponTypeName(type), read)) << i;
        EXPECT_EQ(read, type);
    }
    // Names are exact; a refused one leaves the value as it was.
    for (const char* bad : {"", "pyro", "Unknown", "Pyro ", "Physical2"}) {
        // The starting value is deliberately not None, so a parser that resets its output before
        // refusing a name would be caught. The two parsers below are held to the same rule.
        eElementType element = eElementType::Geo;
        EXPECT_FALSE(ParseElement(bad, element)) << bad;
        EXPECT_EQ(element, eElementType::Geo);
        eBodyType body = eBodyType::AdultF;
        EXPECT_FALSE(ParseBodyType(bad, body)) << bad;
        EXPECT_EQ(body, eBodyType::AdultF);
        eWeaponType type = eWeaponType::Bow;
        EXPECT_FALSE(ParseWeaponType(bad, type)) << bad;
        EXPECT_EQ(type, eWeaponType::Bow);
    }
}

// The build supplies the folder as a macro, which keeps the tests independent of the directory
// they are started from.
const std::string kFixtures = std::string(GLIMMER_FIXTURES_DIR) + "/catalogue";

TEST(CatalogueLoader, ReadsEveryFieldOfAGoodCatalogue) {
    const CatalogueLoadResult r = LoadCatalogue(kFixtures + "/small");
    ASSERT_TRUE(r.ok()) << r.error;
    // This is a reference into r, so r has to stay alive and unmoved for the rest of the test. The
    // assertion above also guards the dereference, because a failed load has no catalogue to read.
    const Catalogue& cat = *r.catalogue;
    ASSERT_EQ(cat.CharData.data.size(), 2u);
    const CharacterDataTree& first = *cat.CharData.data[0];
    EXPECT_EQ(first.Name, "Testrin");
    EXPECT_EQ(first.Element, eElementType::Pyro);
    EXPECT_EQ(first.BodyType, eBodyType::TeenF);
    EXPECT_EQ(first.BannersAdded, (std::vector<std::string>{"1", "101"}));
    EXPECT_TRUE(first.StandardBannerAvailable);
    EXPECT_EQ(first.Portrait->address, "Assets/Art/Catalogue/1/Portrait.png");
    ASSERT_EQ(first.ConSprs.size(), 1u);
    ASSERT_TRUE(first.VoiceENG);
    EXPECT_EQ(first.VoiceENG->name, "1_ENG");
    // An optional voice clip that was not given loads as a null pointer and not as an error, so
    // users of the record have to test it first.
    EXPECT_FALSE(first.VoiceCN);
    // Colours are held as floats, so the channel is turned back into a byte before it is compared
    // with the hexadecimal pair from the file.
    EXPECT_EQ(engine::Color::ToByte(first.SkinColor.g), 0xE0);
    EXPECT_EQ(cat.CharData.data[1]->BodyType, eBodyType::None);
    EXPECT_EQ(cat.CharData.data[1]->WeaponType, eWeaponType::None);
    ASSERT_EQ(cat.WepData.data.size(), 1u);
    EXPECT_EQ(cat.WepData.data[0]->WeaponType, eWeaponType::Sword);
    EXPECT_EQ(cat.MCData.data[1]->CharID, 2001);
    EXPECT_EQ(cat.CharAloy->CharID, 3000);
    EXPECT_EQ(cat.CharAloy->CopiesOwned, 0);
}

TEST(CatalogueLoader, MissingFileAndMissingFieldNameTheCulprit) {
    CatalogueLoadResult r = LoadCatalogue(kFixtures + "/missing_field");
    EXPECT_FALSE(r.ok());
    // Messages name the file, the position counted from zero, the id and the field. Record 1 is
    // therefore the second record in the list.
    EXPECT_EQ(r.error, "CharData.json: record 1 (CharID 17): field \"Rarity\" is missing");

    r = LoadCatalogue(kFixtures + "/no_such_folder");
    EXPECT_FALSE(r.ok());
    // Only this part of the message is fixed, and the search allows any text around it. With the
    // whole folder absent, CharData.json is the file that gets reported.
    EXPECT_NE(r.error.find("CharData.json: cannot read"), std::string::npos) << r.error;
}

// Each case breaks one field of an otherwise good record.
TEST(CatalogueLoader, RejectsBadFieldsWithOneClearLine) {
    // This is the inside of an object without braces. Each case puts its own CharID and Rarity in
    // front and closes it, so only the field under test is wrong.
    const std::string good =
        R"("ID": 1, "Name": "Okay", "Element": "Pyro", "BodyType": "TeenM", "BannersAdded": ["101"],)"
        R"("StandardBannerAvailable": true, "Portrait": "Assets/a.png", "Splash": "Assets/b.png", "ConSprs": [])";
    // A weapon must have Element None, so the shared fragment is reused only from BannersAdded on.
    // The closing brace is left off to let a case append a WeaponType, or leave it out and get the
    // missing-field error.
    const std::string weapon = R"({"CharID": 1004, "Rarity": 4, "ID": 1, "Name": "Wep", "Element": "None", "BodyType": "None", )" +
                               good.substr(good.find("\"BannersAdded\""));
    struct Case {
        CatalogueFile file;
        std::string record;
        std::string expected;
    } cases[] = {
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": 7, )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"Rarity\" must be 4 to 5, got 7"},
        {CatalogueFile::CharData, R"({"CharID": 1200, "Rarity": 4, )" + good + "}",
         "CharData.json: record 0 (CharID 1200): field \"CharID\" must be in 0..999, got 1200"},
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": "4", )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"Rarity\" must be a whole number, got \"4\""},
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": 4, "Rarty": 4, )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"Rarty\" is not a catalogue field"},
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": 4, "HairColor": "blue", )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"HairColor\" must be a colour \"#RRGGBB\", got \"blue\""},
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": 4, "OutfitColor": "#12345", )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"OutfitColor\" must be a colour \"#RRGGBB\", got \"#12345\""},
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": 4, "Traits": ["calm"], )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"Traits\" must be an object of texts"},
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": 4, "Traits": {"Habit": 3}, )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"Traits\" \"Habit\" must be a non-empty text"},
        {CatalogueFile::WepData, R"({"CharID": 1004, "Rarity": 4, )" + good + "}",
         "WepData.json: record 0 (CharID 1004): field \"Element\" must be None for a weapon"},
        {CatalogueFile::MCData, R"({"CharID": 2000, "Rarity": 5, "ID": 0, "Name": "Mc", "Element": "None", )" + good.substr(good.find("\"BodyType\"")) + "}",
         "MCData.json: record 0 (CharID 2000): field \"Element\" must be one of Pyro..Geo for a character, got None"},
        {CatalogueFile::WepData, weapon + "}",
         "WepData.json: record 0 (CharID 1004): field \"WeaponType\" is missing"},
        {CatalogueFile::WepData, weapon + R"(, "WeaponType": "Wand"})",
         "WepData.json: record 0 (CharID 1004): field \"WeaponType\" must be one of Bow, Catalyst, Claymore, Polearm, Sword, got \"Wand\""},
        {CatalogueFile::WepData, weapon + R"(, "WeaponType": "None"})",
         "WepData.json: record 0 (CharID 1004): field \"WeaponType\" must be one of Bow, Catalyst, Claymore, Polearm, Sword, got \"None\""},
        {CatalogueFile::CharData, R"({"CharID": 4, "Rarity": 4, "WeaponType": "Bow", )" + good + "}",
         "CharData.json: record 0 (CharID 4): field \"WeaponType\" belongs to weapons only"},
    };
    // A case must give exactly one message. The first WepData record has Element Pyro and also
    // lacks WeaponType, yet only Element is reported, so changing the order of the loader's checks
    // can break these texts.
    for (const auto& c : cases) {
        std::string error;
        const std::string text = c.file == CatalogueFile::CharAloy ? c.record : R"({"data": [)" + c.record + "]}";
        EXPECT_FALSE(ParseCatalogueFile(c.file, text, error).has_value()) << c.expected;
        EXPECT_EQ(error, c.expected);
    }
    // Broken banner entries, climbing addresses, repeated ids and bad JSON.
    std::string error;
    EXPECT_FALSE(ParseCatalogueFile(CatalogueFile::CharData,
                                    R"({"data": [{"CharID": 4, "Rarity": 4, )" + good + R"(, "VoiceCN": "../x.wav"}]})", error));
    EXPECT_EQ(error, "CharData.json: record 0 (CharID 4): field \"VoiceCN\" must be an address under the asset folder, got \"../x.wav\"");
    std::string withBadBanner = good;
    // The count 7 is the length of ["101"] with its brackets and quotes. If the entry in the
    // shared fragment changes, this search and count must change with it.
    withBadBanner.replace(withBadBanner.find("[\"101\"]"), 7, "[\"1.0.x\"]");
    EXPECT_FALSE(ParseCatalogueFile(CatalogueFile::CharData, R"({"data": [{"CharID": 4, "Rarity": 4, )" + withBadBanner + "}]}", error));
    EXPECT_EQ(error, "CharData.json: record 0 (CharID 4): field \"BannersAdded[0]\" is not a banner id: \"1.0.x\"");
    const std::string twice = R"({"CharID": 4, "Rarity": 4, )" + good + "}";
    // Both copies are valid alone, so the fault is found only on the second. The message therefore
    // says record 1 and gives the repeated id.
    EXPECT_FALSE(ParseCatalogueFile(CatalogueFile::CharData, R"({"data": [)" + twice + "," + twice + "]}", error));
    EXPECT_EQ(error, "CharData.json: record 1 (CharID 4): field \"CharID\" repeats id 4");
    EXPECT_FALSE(ParseCatalogueFile(CatalogueFile::WepData, "{\"data\": [", error));
    // rfind with position 0 can match only at the start, making this a prefix test. What follows
    // the prefix is left open.
    EXPECT_EQ(error.rfind("WepData.json: not valid JSON", 0), 0u) << error;
    // A number too large for any type is refused like any broken JSON.
    EXPECT_FALSE(ParseCatalogueFile(CatalogueFile::CharData, R"({"data": [{"CharID": 4, "Rarity": 1e400, )" + good + "}]}", error));
    EXPECT_EQ(error.rfind("CharData.json: not valid JSON", 0), 0u) << error;
}

// The authored data in assets/catalogue keeps the promises other screens rely on.
class AuthoredCatalogue : public ::testing::Test {
protected:
    // Loading happens once for the suite because the tests only read the data. If it fails, the
    // assertion leaves this function early and cat_ stays null, which is why each test checks the
    // pointer before using it.
    static void SetUpTestSuite() {
        auto r = LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
        ASSERT_TRUE(r.ok()) << r.error;
        // The catalogue is moved out of the result, which ends with this function. The suite owns
        // the copy on the heap until TearDownTestSuite deletes it.
        cat_ = new Catalogue(std::move(*r.catalogue));
    }
    static void TearDownTestSuite() {
        delete cat_;
        cat_ = nullptr;
    }
    static Catalogue* cat_;
};
Catalogue* AuthoredCatalogue::cat_ = nullptr;

TEST_F(AuthoredCatalogue, IdsAndRaritiesTheCodeRefersTo) {
    ASSERT_NE(cat_, nullptr);
    const CharacterMap ref = BuildCharRef(cat_->WepData, cat_->CharData, cat_->MCData, cat_->CharAloy);
    // Ids 1 to 111 must have no gap. This stops the test at the first missing one, before the at()
    // calls for those ids below could throw.
    for (int id = 1; id <= 111; ++id) ASSERT_TRUE(ref.contains(id)) << id;
    EXPECT_EQ(cat_->CharData.data[0]->Rarity, 4);
    for (int id : {1, 2, 3, 18, 19}) EXPECT_EQ(ref.at(id)->Rarity, 4) << id;
    for (int id : {1, 2, 3}) EXPECT_TRUE(ref.at(id)->StandardBannerAvailable) << id;
    EXPECT_EQ(ref.at(17)->Rarity, 5);
    EXPECT_TRUE(ref.at(17)->StandardBannerAvailable);
    EXPECT_EQ(ref.at(1002)->Rarity, 4);
    // Here position matters and not just id: the second weapon in the file is the one
    // BuildBannerPools uses to pad a short featured 4-star list, so it has to be a 4-star and keep
    // its place.
    EXPECT_EQ(cat_->WepData.data.at(1)->Rarity, 4);
    EXPECT_EQ(cat_->WepData.data.front()->CharID, 1000);

    std::set<std::string> names;
    int bodiless = 0;
    for (const auto& db : {&cat_->CharData, &cat_->WepData, &cat_->MCData}) {
        for (const auto& ch : db->data) {
            // insert reports false when the name is already in the set. The set spans all three
            // lists, so a weapon may not share a name with a character either.
            EXPECT_TRUE(names.insert(ch->Name).second) << "name used twice: " << ch->Name;
            if (!IsWeaponId(ch->CharID)) {
                // A fatal check, because the next line reads index 5. The pictures are numbered
                // from zero, so the sixth ends in Con5.png.
                ASSERT_EQ(ch->ConSprs.size(), 6u) << ch->CharID;
                EXPECT_EQ(ch->ConSprs[5]->address, "Assets/Art/Catalogue/" + std::to_string(ch->CharID) + "/Con5.png");
                ASSERT_TRUE(ch->VoiceENG && ch->VoiceCN) << ch->CharID;
                // The comparison adds 1 or 0, counting non-weapon records without a body type.
                // Such records must exist but stay below 20.
                bodiless += ch->BodyType == eBodyType::None;
            }
        }
    }
    EXPECT_GT(bodiless, 0);
    EXPECT_LT(bodiless, 20);
}

TEST_F(AuthoredCatalogue, EveryScheduledBannerHasItsFeaturedItems) {
    ASSERT_NE(cat_, nullptr);
    // The 15 banners of the first major number do not follow a regular pattern and are listed by
    // hand. The loop builds the rest as major * 100 + minor * 10 + phase, so 2, 0, 1 gives 201 and
    // 6, 7, 2 gives 672.
    std::vector<float> banners = {101, 102, 111, 112, 121, 122, 131, 132, 133, 141, 142, 151, 152, 161, 162};
    for (int major = 2; major <= 6; ++major)
        for (int minor = 0; minor < (major == 6 ? 8 : 9); ++minor)
            for (int phase = 1; phase <= 2; ++phase) banners.push_back(static_cast<float>(major * 100 + minor * 10 + phase));
    banners.insert(banners.end(), {701, 702, 711});
    // The sum is 15 listed, 72 for majors 2 to 5, 16 for major 6 and 3 at the end. A new banner
    // needs both its entry and this count updated.
    ASSERT_EQ(banners.size(), 106u);

    for (float b : banners) {
        const auto featured5 = FeaturedFiveStars(cat_->CharData, b);
        ASSERT_GE(featured5.size(), 1u) << b;
        ASSERT_LE(featured5.size(), 2u) << b;
        for (const auto& ch : featured5) {
            // A banner with two featured 5-stars has a separate set of pools for each, so both are
            // built and checked.
            const BannerPools pools = BuildBannerPools(cat_->CharData, cat_->WepData, b, ch);
            EXPECT_EQ(pools.rateupChars4.size(), 3u) << b;
            EXPECT_TRUE(pulls::PoolsReady({pulls::BannerKind::Limited, kLatestBanner}, pools.Sizes())) << b;
        }
    }
    // Entries naming banners that do not exist would never be shown.
    const std::set<float> known(banners.begin(), banners.end());
    for (const auto& ch : cat_->CharData.data)
        for (std::size_t i = 0; i < ch->BannersAdded.size(); ++i) {
            const float b = BannerIdValue(ch->BannersAdded[i]);
            // The value 1 is in no schedule and is accepted only as a record's first entry. The
            // ids are small whole numbers, which floats hold exactly, so looking them up in the
            // set is reliable.
            EXPECT_TRUE(known.contains(b) || (i == 0 && b == 1.0f)) << ch->CharID << " " << ch->BannersAdded[i];
        }
}

TEST_F(AuthoredCatalogue, PermanentBannersHaveFullPools) {
    ASSERT_NE(cat_, nullptr);
    // The weapon banner has no chosen character, hence the null last argument.
    const BannerPools weapon = BuildBannerPools(cat_->CharData, cat_->WepData, kWeaponBannerId, nullptr);
    EXPECT_EQ(weapon.rateupWep5.size(), 2u);
    EXPECT_EQ(weapon.rateupWep4.size(), 5u);
    for (const auto& w : weapon.rateupWep4) EXPECT_NE(w, cat_->WepData.data[1]) << "the filler is not needed on the newest banner";
    // The standard pools have lower bounds and no exact sizes, so adding items to the catalogue
    // does not break the test. The featured lists above are fixed at 2 and 5.
    EXPECT_GE(weapon.standardWep3.size(), 12u);
    EXPECT_GE(weapon.standardWep4.size(), 25u);
    EXPECT_GE(weapon.standardWep5.size(), 8u);
    EXPECT_TRUE(pulls::PoolsReady({pulls::BannerKind::Weapon, kLatestBanner}, weapon.Sizes()));

    const BannerPools standard = BuildBannerPools(cat_->CharData, cat_->WepData, kStandardBannerId, nullptr);
    EXPECT_GE(standard.standardChars5.size(), 6u);
    EXPECT_GE(standard.standardChars4.size(), 20u);
    EXPECT_TRUE(pulls::PoolsReady({pulls::BannerKind::Standard, kLatestBanner}, standard.Sizes()));
    // On the standard banner the 4-star weapons come from the standard list,
    // and the filler pads the (undrawn) featured list to five.
    ASSERT_EQ(standard.rateupWep4.size(), 5u);
    EXPECT_EQ(standard.rateupWep4[4], cat_->WepData.data[1]);
}

TEST(BannerPoolRules, FirstBannerAndStarterRules) {
    auto rec = [](std::int32_t id, int rarity, std::vector<std::string> added, bool standard) {
        auto ch = std::make_shared<CharacterDataTree>();
        ch->CharID = id;
        ch->Rarity = rarity;
        ch->BannersAdded = std::move(added);
        ch->StandardBannerAvailable = standard;
        return ch;
    };
    // Each record stands for one rule: 2 and 8 list banner 301, 9 came out earlier, 10 is a
    // standard 5-star, 11 lists 301 but starts at 401, and 12 has no banner entry at all.
    CharacterDatabase chars{{rec(2, 4, {"1", "301"}, true), rec(8, 4, {"301"}, true), rec(9, 4, {"201"}, true),
                             rec(10, 5, {"1"}, true), rec(11, 5, {"401", "301"}, false), rec(12, 4, {}, true)}};
    CharacterDatabase weps{{rec(1000, 3, {"1"}, true), rec(1001, 4, {"1"}, true), rec(1002, 4, {"301"}, true)}};
    const BannerPools p = BuildBannerPools(chars, weps, 301, chars.data[4]);
    // Starter ids stay out of an event banner's standard 4-stars; a 4-star
    // debuting here is featured, not standard; a weapon debuting here is in no pool.
    ASSERT_EQ(p.standardChars4.size(), 1u);
    // Only 9 is left: 2 and 8 are featured here, and 12 stays out because it has no banner entry
    // although its standard flag is set.
    EXPECT_EQ(p.standardChars4[0]->CharID, 9);
    ASSERT_EQ(p.rateupChars4.size(), 2u);
    EXPECT_EQ(p.rateupChars4[0]->CharID, 2);
    EXPECT_EQ(p.rateupChars4[1]->CharID, 8);
    EXPECT_EQ(p.standardWep4.size(), 1u);
    EXPECT_EQ(p.standardChars5.size(), 1u);
    // A 5-star whose first banner is later gets no button for 301.
    EXPECT_TRUE(FeaturedFiveStars(chars, 301).empty());
    // The standard banner takes every standard-flagged record, starters included.
    const BannerPools s = BuildBannerPools(chars, weps, kStandardBannerId, chars.data[3]);
    // These are 2, 8, 9 and 12, so neither a later banner nor a missing entry keeps a flagged
    // record out. The 5-star passed in is not featured either, since this banner has no featured
    // characters.
    EXPECT_EQ(s.standardChars4.size(), 4u);
    EXPECT_TRUE(s.rateupChars5.empty());
    // The weapon banner: three featured 4-stars get two fillers.
    CharacterDatabase w3{{rec(1000, 3, {"1"}, true), rec(1001, 4, {"1"}, true), rec(1002, 4, {"711"}, true),
                          rec(1003, 4, {"711"}, true), rec(1004, 4, {"7.1.1"}, true)}};
    const BannerPools wp = BuildBannerPools(chars, w3, kWeaponBannerId, nullptr);
    ASSERT_EQ(wp.rateupWep4.size(), 5u);
    // Featured weapons keep file order, and 1004 is matched although its entry is written with
    // dots. Three are found, so 1001, second in the list, is added twice to reach five.
    EXPECT_EQ(wp.rateupWep4[2]->CharID, 1004);
    EXPECT_EQ(wp.rateupWep4[3]->CharID, 1001);
    EXPECT_EQ(wp.rateupWep4[4]->CharID, 1001);
    EXPECT_EQ(wp.standardWep4.size(), 1u);
}

}  // namespace
}  // namespace game
