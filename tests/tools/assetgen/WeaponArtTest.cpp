// A weapon's pictures show the kind of weapon its record says it is: the
// generator reads the authored WeaponType, numbers it as the game does, and
// never guesses from the name.
#include "game/catalogue/CatalogueLoader.h"
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalogue.h"
#include "tools/assetgen/FigureParts.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const std::string kCatalogue = std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue";

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every authored weapon is drawn as the type the game reads for it, and the
// equipment-card icon of that class is the one the theme lists for the type.
TEST(WeaponArtTest, EveryAuthoredWeaponIsDrawnAsItsCatalogueType) {
    const game::CatalogueLoadResult loaded = game::LoadCatalogue(kCatalogue);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    std::map<int, game::eWeaponType> gameTypes;
    for (const auto& w : loaded.catalogue->WepData.data) gameTypes[w->CharID] = w->WeaponType;

    std::ifstream themeFile(std::string(GLIMMER_SOURCE_DIR) + "/assets/ui/theme.json");
    const auto theme = nlohmann::json::parse(themeFile);
    const auto& icons = theme.at("wepStatIcos");
    const std::map<game::eWeaponType, std::string> iconOf = {
        {game::eWeaponType::Bow, "Wep_BOW"},     {game::eWeaponType::Catalyst, "Wep_CATA"},
        {game::eWeaponType::Claymore, "Wep_GS"}, {game::eWeaponType::Polearm, "Wep_POLE"},
        {game::eWeaponType::Sword, "Wep_SW"}};

    int weapons = 0;
    std::map<int, int> perClass;
    for (const assetgen::Record& r : assetgen::LoadCatalogue(kCatalogue)) {
        if (!r.IsWeapon()) continue;
        ++weapons;
        ASSERT_TRUE(gameTypes.contains(r.id)) << r.id;
        const game::eWeaponType type = gameTypes.at(r.id);
        const int cls = assetgen::fig::WeaponClass(r);
        EXPECT_EQ(cls, static_cast<int>(type) - 1) << r.name << " is a " << game::WeaponTypeName(type);
        ASSERT_TRUE(cls >= 0 && cls < static_cast<int>(icons.size())) << r.name;
        EXPECT_NE(icons[static_cast<std::size_t>(cls)].get<std::string>().find(iconOf.at(type)), std::string::npos)
            << r.name;
        ++perClass[cls];
    }
    EXPECT_EQ(weapons, static_cast<int>(gameTypes.size()));
    EXPECT_EQ(perClass.size(), 5u) << "every kind of weapon is in the catalogue";
}

TEST(WeaponArtTest, TheTypeNotTheNameChoosesTheDrawingAndAWeaponWithoutOneIsRefused) {
    const auto recs = assetgen::ParseCatalogueJson(
        R"([{"CharID": 1900, "Name": "Misleading Shortbow", "WeaponType": "Sword"},
            {"CharID": 1901, "Name": "Plain Codex", "WeaponType": 4},
            {"CharID": 7, "Name": "Someone"}])",
        "kinds.json");
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(assetgen::fig::WeaponClass(recs[0]), 4);  // sword
    EXPECT_EQ(assetgen::fig::WeaponClass(recs[1]), 3);  // polearm
    EXPECT_EQ(recs[2].weaponType, 0);

    for (const char* bad : {R"([{"CharID": 1902, "Name": "Untyped Pike"}])",
                            R"([{"CharID": 1903, "Name": "Odd", "WeaponType": "None"}])",
                            R"([{"CharID": 1904, "Name": "Odd", "WeaponType": 9}])"}) {
        try {
            assetgen::ParseCatalogueJson(bad, "kinds.json");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::exception& e) {
            EXPECT_NE(std::string(e.what()).find("has no WeaponType"), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("kinds.json: record 0", 0), 0u) << e.what();
        }
    }
}

// The type reaches the pixels: the same weapon retyped is drawn anew, and
// the stamp sees the change so a rebuilt catalogue remakes its pictures.
TEST(WeaponArtTest, RetypingAWeaponChangesItsPicturesAndTheirStamp) {
    auto recs = assetgen::ParseCatalogueJson(R"([{"CharID": 1905, "Name": "Fickle", "Rarity": 4, "WeaponType": "Bow"}])",
                                             "one.json");
    ASSERT_EQ(recs.size(), 1u);
    assetgen::Record bow = recs[0];
    assetgen::Record tome = bow;
    tome.weaponType = 2;
    EXPECT_NE(bow.Fingerprint(), tome.Fingerprint());

    const fs::path dir = fs::temp_directory_path() / ("glimmer_weapon_art_" + std::to_string(getpid()));
    fs::create_directories(dir);
    assetgen::MakePortrait(bow, (dir / "bow.png").string());
    assetgen::MakePortrait(tome, (dir / "tome.png").string());
    const std::string a = ReadFile(dir / "bow.png"), b = ReadFile(dir / "tome.png");
    fs::remove_all(dir);
    EXPECT_GT(a.size(), 100u);
    EXPECT_NE(a, b);
}

}  // namespace
