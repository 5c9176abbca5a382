// The build's asset folder holds a file for every address the catalogue and
// the interface use, and the doll layers that the rig tints are neutral.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Generator.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Inspects an asset folder that has already been built; it runs no generation itself, so the
// folder must be complete before these tests start. Addresses come from the catalogue records,
// from doll part names and from ui/theme.json, and each is joined to kRoot and looked up on disk.
// The last test goes further and decodes pictures through ReadPng, judging colour by the gap
// between channels. Tests share no changing state: each loads the catalogue or theme it needs, so
// they can run in any order.
const fs::path kRoot = GLIMMER_BUILD_ASSET_DIR;

std::vector<assetgen::Record> Catalogue() {
    return assetgen::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue");
}

struct Png {
    int width = 0, height = 0;
    int opaque = 0;          // pixels with alpha above one half
    double maxSpread = 0;    // largest max(r,g,b) - min(r,g,b) over those pixels, 0..1
};

// Reduces a picture to its size, its count of mostly opaque pixels and its strongest colour cast.
// A file that cannot be read gives the default Png, all zeros, so a failed read looks like an
// empty picture with no spread.
Png ReadPng(const fs::path& p) {
    Png out;
    cairo_surface_t* s = cairo_image_surface_create_from_png(p.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        // Cairo returns an error surface rather than null when loading fails, so this path
        // releases it too.
        cairo_surface_destroy(s);
        return out;
    }
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const unsigned char* px = data + y * stride + x * 4;  // premultiplied B, G, R, A
            const int a = px[3];
            // Faint edge pixels are left out because the division by alpha below would magnify
            // 8-bit rounding. One step of rounding at alpha 10 would read as a spread of 0.1,
            // while at alpha 129 it stays under 0.008, well below the 0.03 limit used for neutral
            // layers.
            if (a <= 128) continue;
            ++out.opaque;
            const int mx = std::max({px[0], px[1], px[2]}), mn = std::min({px[0], px[1], px[2]});
            // Dividing by alpha undoes the premultiplication, so a half-transparent colour scores
            // like the solid one. With channels 100, 80 and 60 at alpha 200 the spread is 40 / 200
            // = 0.2. Channel order does not matter to a maximum minus a minimum.
            out.maxSpread = std::max(out.maxSpread, (mx - mn) / static_cast<double>(a));
        }
    cairo_surface_destroy(s);
    return out;
}

TEST(BuiltAssetsTest, EveryAddressTheCatalogueListsIsAFile) {
    int checked = 0, voices = 0;
    for (const auto& r : Catalogue()) {
        for (const auto& a : r.addresses) {
            // The length test comes first because a.size() - 4 would wrap around for a shorter
            // string and compare would throw. Any catalogue address ending in .wav counts as a
            // voice line here.
            const bool voice = a.size() > 4 && a.compare(a.size() - 4, 4, ".wav") == 0;
            if (voice && !assetgen::HaveEspeak()) continue;  // a build without espeak-ng has no voice lines
            voices += voice;
            EXPECT_TRUE(fs::is_regular_file(kRoot / a)) << a << " of record " << r.id;
            ++checked;
        }
    }
    // An empty catalogue would pass the loop without checking anything; these totals make that a
    // failure.
    EXPECT_GT(checked, 0);
    if (assetgen::HaveEspeak()) {
        EXPECT_GT(voices, 0);
    }
}

TEST(BuiltAssetsTest, EveryCharacterWithABodyHasAllDollPartsAndTheDefaultsExist) {
    for (const auto& r : Catalogue()) {
        // Body type 0 marks a record without a doll, so no part files are expected for it.
        if (r.bodyType == 0 || r.IsWeapon()) continue;
        for (const auto& part : assetgen::DollPartNames()) {
            fs::path p = kRoot / ("Assets/Art/Doll/" + r.name + "/" + std::to_string(r.id) + "_" + part + ".png");
            EXPECT_TRUE(fs::is_regular_file(p)) << p;
        }
    }
    for (const char* part : {"mouth", "eyes", "eyespupils", "eyesblink", "headbase", "hairBack", "hairFront",
                             "baseAdult_TeenM", "baseAdult_TeenF", "baseAdult_AdultM", "baseAdult_AdultF",
                             "baseAdult_ChibiF"})
        EXPECT_TRUE(fs::is_regular_file(kRoot / "Assets/Art/Doll/0Default" / (std::string(part) + ".png"))) << part;
}

TEST(BuiltAssetsTest, EveryInterfaceAddressOfTheThemeIsAFile) {
    std::ifstream in(kRoot / "ui/theme.json");
    ASSERT_TRUE(in) << "the authored theme is copied into the asset folder";
    nlohmann::json theme = nlohmann::json::parse(in);
    int found = 0;
    // Walks the whole theme whatever its nesting. It is a std::function because the lambda has to
    // call itself by name, which a plain auto lambda cannot do through a capture. Iterating an
    // object yields its values, so keys are not tested, and strings without the Assets/ prefix are
    // passed over.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_string() && j.get<std::string>().rfind("Assets/", 0) == 0) {
            EXPECT_TRUE(fs::is_regular_file(kRoot / j.get<std::string>())) << j.get<std::string>();
            ++found;
        } else if (j.is_array() || j.is_object()) {
            for (const auto& v : j) walk(v);
        }
    };
    walk(theme);
    // Indexing a missing key of this non-const object inserts null, whose size is 0, so an absent
    // list fails the comparison instead of throwing.
    EXPECT_EQ(theme["ElementalSprites"].size(), 9u) << "one icon per element value, 0 to 8";
    EXPECT_EQ(theme["equipStatIcos"].size(), 8u);
    EXPECT_EQ(theme["wepStatIcos"].size(), 5u);
    EXPECT_EQ(theme["EnemyNormalSprs"].size(), 4u);
    EXPECT_EQ(theme["EnemyHurtSprs"].size(), 4u);
    // Fatal, unlike the size checks above, because the loop below indexes entries 0 to 7.
    ASSERT_GE(theme["ElementColors"].size(), 8u);
    // Banner colours and element art must agree: entry Element - 1 is the
    // element's palette colour.
    for (int e = 1; e <= 8; ++e) {
        const assetgen::Rgba c = assetgen::ElementPalette(e).base;
        // Room for '#', six hex digits and the terminating zero. The digits are upper case and
        // compared as text, so the theme has to spell its colours the same way. A channel of 0.5
        // becomes 127.5, rounds to 128 and prints as 80.
        char hex[8];
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                      static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
        EXPECT_EQ(theme["ElementColors"][static_cast<std::size_t>(e - 1)].get<std::string>(), hex) << "element " << e;
    }
    EXPECT_GT(found, 40);
}

TEST(BuiltAssetsTest, TintedLayersAreNeutralAndEveryLayerSharesTheDollCanvas) {
    // The rig multiplies hair and skin layers by the character's colour; a
    // coloured layer would come out the wrong colour.
    auto recs = Catalogue();
    // The first character with a body stands for the rest; the assertion after it must precede any
    // use of the iterator.
    auto bodied = std::find_if(recs.begin(), recs.end(), [](const auto& r) { return r.bodyType != 0 && !r.IsWeapon(); });
    ASSERT_NE(bodied, recs.end());
    const std::string folder = "Assets/Art/Doll/" + bodied->name + "/" + std::to_string(bodied->id) + "_";
    for (const char* part : {"hairBack", "hairFront", "headbase"}) {
        Png p = ReadPng(kRoot / (folder + part + ".png"));
        // A blank layer would have a spread of 0 and look neutral, so the pixel count has to be
        // checked as well.
        EXPECT_GT(p.opaque, 1000) << part;
        EXPECT_LT(p.maxSpread, 0.03) << part << " is not neutral";
    }
    for (const char* body : {"baseAdult_TeenM", "baseAdult_ChibiF"}) {
        Png p = ReadPng(kRoot / "Assets/Art/Doll/0Default" / (std::string(body) + ".png"));
        EXPECT_LT(p.maxSpread, 0.03) << body;
    }
    for (const char* part : {"eyespupils", "clothing_shirtFront"}) {
        Png p = ReadPng(kRoot / (folder + part + ".png"));
        EXPECT_EQ(p.width, assetgen::kDollW);
        EXPECT_EQ(p.height, assetgen::kDollH);
        EXPECT_GT(p.maxSpread, 0.1) << part << " carries its own colours";
    }
}

}  // namespace
