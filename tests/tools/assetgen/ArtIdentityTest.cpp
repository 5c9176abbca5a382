// Characters and weapons a player can tell apart: every pair of character
// portraits, and every pair of weapons of one kind and rarity, differ by a
// perceptual measure of the picture as a player sees it, not merely in bytes.
//
// The measure: each portrait is composited over mid grey and shrunk to a
// 16 x 16 thumbnail of mean colours; two pictures differ by the mean
// absolute difference of their thumbnails' channels, in percent of full
// scale. Same silhouette, same colour masses: near 0. The threshold of 3%
// sits under the closest pairs the generator makes (about 4% for both the
// cast and the arsenal) and well over what nudging one picture by a pixel
// moves (under 1.5%), so a pass means "looks different", not "is a
// different file".
#include "tools/assetgen/Art.h"
#include "tools/assetgen/Catalogue.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = GLIMMER_BUILD_ASSET_DIR;

constexpr int kGrid = 16;
// Percent of full scale between any two characters, and between any two
// weapons of one kind and rarity.
constexpr double kMinCharacterDifference = 3.0;
constexpr double kMinWeaponDifference = 3.0;

using Thumb = std::array<double, kGrid * kGrid * 3>;

Thumb Thumbnail(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    Thumb sum{};
    std::array<int, kGrid * kGrid> count{};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* px = data + y * stride + x * 4;  // premultiplied B, G, R, A
            const double uncovered = 0.5 * (1 - px[3] / 255.0);     // mid grey shows through
            const std::size_t cell = static_cast<std::size_t>((y * kGrid / h) * kGrid + x * kGrid / w);
            for (std::size_t c = 0; c < 3; ++c) sum[cell * 3 + c] += px[2 - c] / 255.0 + uncovered;
            ++count[cell];
        }
    for (std::size_t i = 0; i < sum.size(); ++i) sum[i] /= std::max(1, count[i / 3]);
    return sum;
}

std::optional<Thumb> Thumbnail(const fs::path& png) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    std::optional<Thumb> out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) out = Thumbnail(s);
    cairo_surface_destroy(s);
    return out;
}

double Difference(const Thumb& a, const Thumb& b) {
    double total = 0;
    for (std::size_t i = 0; i < a.size(); ++i) total += std::fabs(a[i] - b[i]);
    return 100 * total / static_cast<double>(a.size());
}

struct Pictured {
    const assetgen::Record* record;
    Thumb thumb;
};

fs::path PortraitOf(const assetgen::Record& r) {
    return kRoot / ("Assets/Art/Catalogue/" + std::to_string(r.id) + "/Portrait.png");
}

// The closest pair of a group; every pair under `least` is reported by name.
double ClosestPair(const std::vector<Pictured>& group, double least, const std::string& what) {
    double closest = 100;
    for (std::size_t i = 0; i < group.size(); ++i)
        for (std::size_t j = i + 1; j < group.size(); ++j) {
            const double d = Difference(group[i].thumb, group[j].thumb);
            closest = std::min(closest, d);
            EXPECT_GE(d, least) << what << ": " << group[i].record->name << " and " << group[j].record->name
                                << " look alike (" << d << "% apart)";
        }
    return closest;
}

class ArtIdentityTest : public ::testing::Test {
protected:
    void SetUp() override { records_ = assetgen::LoadCatalogue(std::string(GLIMMER_SOURCE_DIR) + "/assets/catalogue"); }
    std::vector<assetgen::Record> records_;
};

TEST_F(ArtIdentityTest, EveryTwoCharacterPortraitsLookDifferent) {
    std::vector<Pictured> cast;
    for (const auto& r : records_) {
        if (r.IsWeapon()) continue;
        const auto thumb = Thumbnail(PortraitOf(r));
        ASSERT_TRUE(thumb.has_value()) << PortraitOf(r);
        cast.push_back({&r, *thumb});
    }
    ASSERT_GT(cast.size(), 100u);
    const double closest = ClosestPair(cast, kMinCharacterDifference, "portraits");
    RecordProperty("closest_characters_percent", std::to_string(closest));
}

TEST_F(ArtIdentityTest, EveryTwoWeaponsOfOneKindAndRarityLookDifferent) {
    std::map<std::pair<int, int>, std::vector<Pictured>> groups;  // (kind, rarity)
    for (const auto& r : records_) {
        if (!r.IsWeapon()) continue;
        const auto thumb = Thumbnail(PortraitOf(r));
        ASSERT_TRUE(thumb.has_value()) << PortraitOf(r);
        groups[{r.weaponType, r.rarity}].push_back({&r, *thumb});
    }
    std::size_t pairs = 0;
    double closest = 100;
    for (const auto& [key, group] : groups) {
        pairs += group.size() * (group.size() - 1) / 2;
        closest = std::min(closest, ClosestPair(group, kMinWeaponDifference,
                                                "weapons of kind " + std::to_string(key.first) + ", " + std::to_string(key.second) + " stars"));
    }
    EXPECT_GT(pairs, 20u) << "the catalogue has several weapons of a kind and rarity";
    RecordProperty("closest_weapons_percent", std::to_string(closest));
}

// The measure itself: a picture nudged by a pixel - the same thing to a
// player - stays under half the thresholds, and a picture is 0% from itself;
// otherwise passing the tests above would mean nothing.
TEST_F(ArtIdentityTest, TheSamePictureNudgedStaysUnderTheThresholds) {
    std::vector<std::pair<fs::path, double>> probes;
    for (const auto& r : records_)
        if (!r.IsWeapon() || r.rarity == 4) probes.emplace_back(PortraitOf(r), r.IsWeapon() ? kMinWeaponDifference : kMinCharacterDifference);
    ASSERT_GT(probes.size(), 100u);
    for (const auto& [path, threshold] : probes) {
        cairo_surface_t* img = cairo_image_surface_create_from_png(path.c_str());
        ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS) << path;
        const int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
        cairo_surface_t* nudged = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(nudged);
        cairo_translate(cr, 1, 1);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_flush(nudged);
        const double moved = Difference(Thumbnail(img), Thumbnail(nudged));
        const double itself = Difference(Thumbnail(img), Thumbnail(img));
        cairo_surface_destroy(nudged);
        cairo_surface_destroy(img);
        EXPECT_LT(moved, threshold / 2) << path << ": a one-pixel nudge moved it " << moved << "%";
        EXPECT_EQ(itself, 0.0) << path;
    }
}

}  // namespace
