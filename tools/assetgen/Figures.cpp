// Record art: portraits, splashes, constellation pictures and weapon art.
//
//   Look          - a record's appearance, from its colours, traits and id
//   Hair, face    - hairstyles, fringes, eyes, brows, mouths, marks
//   Headwear      - hoods, hats, circlets, horns and the rest
//   Torso         - body proportions, collars, capes, pauldrons
//   DrawWeapon    - the five weapon classes and the forms their names ask for
//   DrawBust      - the half figure used by portraits and splashes
//   Backdrop      - the element-themed background of a splash
//   Make*         - the public picture makers
#include "tools/assetgen/Art.h"
#include "tools/assetgen/FigureParts.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace assetgen {

namespace fig {

namespace {

// The headwear a place's people favour (0 none stays likely everywhere so
// hairstyles still show), then the collar its weather asks for.
struct Region {
    // Matched as a whole string against the record's place. Homeland tests the same seven strings
    // to pick a skyline, so a place that is renamed or added has to change in both tables to keep
    // the figure and the background in step.
    const char* place;
    // MakeLook gives the first entry four chances in ten and the second two in ten, and the
    // remaining four leave the head bare. The numbers are Look::headwear values.
    std::array<int, 3> headwear;
    int collar;
    // Raises the chance of plate pauldrons from 15 to 70 percent; it does not force them.
    bool armour;
};
constexpr Region kRegions[] = {
    {"the Deep Wells", {1, 3, 0}, 1, false},   {"the Stone Stair", {4, 2, 0}, 0, true},
    {"the Green Hollow", {7, 2, 0}, 3, false}, {"the High Winds", {8, 4, 0}, 3, false},
    {"Embers", {4, 5, 0}, 0, false},           {"Hoarfrost", {6, 1, 0}, 2, false},
    {"Thunderheads", {3, 5, 0}, 1, true},
};

// Returns a pointer into the static table, so nobody owns or frees it. A place that is not listed,
// an empty one included, gives nullptr, and MakeLook then rolls headwear, collar and armour
// without any regional leaning.
const Region* RegionOf(const std::string& place) {
    for (const Region& r : kRegions)
        if (place == r.place) return &r;
    return nullptr;
}

// Temperament shows in the face: brows, then mouth (-1 leaves it to chance).
struct Mood {
    // Compared exactly with the record's temperament. A temperament with no row here leaves the
    // brow and mouth that MakeLook has already drawn.
    const char* temperament;
    int brow, mouth;
};
constexpr Mood kMoods[] = {
    {"patient", 1, 0},  {"fierce", 2, 6}, {"cheerful", 1, 1}, {"wary", 3, 4},     {"dreamy", 3, 5},
    {"stern", 2, 3},    {"gentle", 1, 0}, {"restless", 0, 2}, {"proud", 0, 2},     {"curious", 1, 5},
};

}  // namespace

// Builds the appearance from the record alone, so the portrait, the splash and the constellation
// ghost can each call this and get the same character without passing a Look around.
Look MakeLook(const Record& r) {
    // One generator feeds nearly every trait below, in the order of the statements. Adding,
    // removing or moving a draw therefore changes each trait drawn after it, for characters that
    // already have pictures. New traits disturb the least when they are drawn last or from a seed
    // of their own.
    Rng rng(Hash64(r.name, static_cast<std::uint64_t>(r.id) * 7919u + 17u));
    const Palette& p = ElementPalette(r.element);
    Look k;
    k.skin = WithAlpha(r.skin, 1);
    k.hair = WithAlpha(r.hair, 1);
    k.element = r.element;
    k.rarity = r.rarity;
    k.body = r.bodyType;
    // An alpha of zero means the record names no eye colour. Only then is a colour mixed from the
    // element's palette, and only then is a number drawn, so giving a record its own eye colour
    // also shifts the draws that follow.
    k.eye = r.eye.a > 0 ? WithAlpha(r.eye, 1) : Mix(p.base, Hex(0x2A1A40), rng.Range(0.0, 0.35));
    // The character's own dye, shaded a touch toward the element so a cast of
    // one element still reads as kin.
    k.outfit = r.outfit.a > 0 ? Mix(WithAlpha(r.outfit, 1), p.dark, 0.15) : Mix(p.dark, p.base, rng.Range(0.15, 0.55));
    k.outfit2 = Mix(Hex(0xF4EEE4), p.light, rng.Range(0.1, 0.5));
    // Rank five and up share one fixed trim colour. Lower ranks get a pale metal pulled 40 percent
    // toward the element's accent, so their trim differs from element to element.
    k.trim = r.rarity >= 5 ? Hex(0xF6C65B) : Mix(Hex(0xD8DCE8), p.accent, 0.4);
    // Body types 2, 4 and 5 are soft and types 1 and 3 are not. Type 0 is decided by a coin toss,
    // and because of short-circuiting only type 0 spends a draw on it.
    k.soft = r.bodyType == 2 || r.bodyType == 4 || r.bodyType == 5 || (r.bodyType == 0 && rng.Uniform() < 0.5);
    // The ranges here count on Int leaving out its upper bound: ten hairstyles are numbered 0 to 9
    // and four fringes 0 to 3. When a style is added to BackHair or FrontHair, its bound has to
    // grow by one or the style will not be rolled.
    k.hairStyle = rng.Int(0, 10);
    k.fringe = rng.Int(0, 4);
    const Region* region = RegionOf(r.place);
    if (region) {
        const int roll = rng.Int(0, 10);
        // With a roll from 0 to 9, 0 to 3 picks the region's first choice, 4 and 5 the second, and
        // 6 to 9 none. For the Deep Wells a roll of 2 gives headwear 1, the hood, a roll of 5
        // gives 3, the circlet, and a roll of 8 a bare head.
        k.headwear = roll < 4 ? region->headwear[0] : roll < 6 ? region->headwear[1] : 0;
        // Six times in ten the regional collar is taken outright. Otherwise any of the five
        // collars may come up, which can be the regional one again.
        k.collar = rng.Uniform() < 0.6 ? region->collar : rng.Int(0, 5);
        k.armour = region->armour ? rng.Uniform() < 0.7 : rng.Uniform() < 0.15;
    } else {
        k.headwear = rng.Uniform() < 0.5 ? rng.Int(1, 9) : 0;
        k.collar = rng.Int(0, 5);
        k.armour = rng.Uniform() < 0.3;
    }
    // Accessories belong to bare heads only. HeadwearFront reaches Accessory through its default
    // branch, so the hair ornament is not piled on top of a hat.
    k.accessory = k.headwear == 0 ? rng.Int(0, 4) : 0;
    // Taken from a seed of its own instead of the shared generator, so this trait can change
    // without moving any of the draws around it.
    k.ornamentBack = static_cast<int>(SeedOf(r, "accessory-back") % 3);
    k.eyeShape = rng.Int(0, 5);
    k.brow = rng.Int(0, 4);
    k.mouth = rng.Int(0, 7);
    // The mood overrides the brow and mouth after both have been drawn. Drawing them first keeps
    // the sequence the same length whether or not the temperament is known, so the traits below do
    // not depend on it.
    for (const Mood& m : kMoods)
        if (r.temperament == m.temperament) {
            k.brow = m.brow;
            if (m.mouth >= 0) k.mouth = m.mouth;
        }
    k.mark = rng.Uniform() < 0.45 ? 0 : rng.Int(1, 6);
    k.earrings = rng.Uniform() < 0.35;
    k.cape = rng.Int(0, r.rarity >= 5 ? 3 : 2) + (r.rarity >= 5 && rng.Uniform() < 0.3 ? 1 : 0);
    // A first roll of 2 plus the bonus of 1 makes 3, for which CapeBehind has no shape of its own.
    // It is folded back to 1, the full cape.
    if (k.cape > 2) k.cape = 1;
    k.tilt = rng.Range(-0.09, 0.09);
    k.sash = rng.Int(0, 3);
    k.pose = rng.Int(0, 3);
    // The record counts weapon types from 1 with 0 for none, while Look counts classes from 0 with
    // -1 for none. HeldWeapon adds the one back before it asks for a style.
    k.held = r.heldWeapon > 0 ? r.heldWeapon - 1 : -1;
    return k;
}

// Adds a closed outline to the current path and paints nothing, so the caller fills, strokes or
// clips it. It starts at the left temple, runs down to the chin at (0, 1), up the right side and
// over the crown at (0, -1). It does not clear an earlier path, so anything left there would be
// painted with the head.
void HeadPath(cairo_t* cr, bool soft) {
    double w = soft ? 0.86 : 0.82;
    cairo_move_to(cr, -w, -0.05);
    cairo_curve_to(cr, -w, 0.55, -0.36, soft ? 1.0 : 0.95, 0, 1.0);
    cairo_curve_to(cr, 0.36, soft ? 1.0 : 0.95, w, 0.55, w, -0.05);
    cairo_curve_to(cr, w, -0.75, 0.45, -1.0, 0, -1.0);
    cairo_curve_to(cr, -0.45, -1.0, -w, -0.75, -w, -0.05);
    cairo_close_path(cr);
}

namespace {

// Sets the hair gradient as the source, light at `top` and dark at `bottom`, with the plain hair
// colour a little above the middle. The heights are in the units in force at the call, so a small
// piece such as a braid bead passes its own short span to get the full range of shading.
void HairShade(cairo_t* cr, const Look& k, double top, double bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    Rgba a = Lighten(k.hair, 0.22), b = Darken(k.hair, 0.28);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, k.hair.r, k.hair.g, k.hair.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, 1);
    cairo_set_source(cr, g);
    // Cairo's source holds its own reference to the pattern, so dropping ours here does not take
    // the gradient away from the fill that follows.
    cairo_pattern_destroy(g);
}

// Strokes the current path and, as cairo_stroke does, clears it. Whatever is drawn next starts
// from an empty path.
void HairOutline(cairo_t* cr, const Look& k) {
    cairo_set_line_width(cr, 0.035);
    SetColor(cr, WithAlpha(Darken(k.hair, 0.55), 0.8));
    cairo_stroke(cr);
}

// The fill has to keep the path so that the outline can follow the same edge. After this call the
// path is gone.
void HairFill(cairo_t* cr, const Look& k, double top, double bottom) {
    HairShade(cr, k, top, bottom);
    cairo_fill_preserve(cr);
    HairOutline(cr, k);
}

// A ring of bumps: curly or spiky outlines.
void BumpyRing(cairo_t* cr, double cx, double cy, double r, double bump, int n, double from, double to, bool spiky) {
    // Lays n + 1 points on the circle and puts a bump halfway between each pair, at radius r +
    // bump. Angles follow Cairo's downward y axis, so 1.5 pi is the top. A negative bump dents
    // inward, and a `from` larger than `to` walks the ring backwards, which the fur shapes use to
    // cut their inner edge.
    for (int i = 0; i <= n; ++i) {
        const double a = from + (to - from) * i / n;
        const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) {
            // Beginning with a move starts a fresh subpath, so a second ring is not joined to the
            // first by a line. The function also leaves its ring open, and callers close it when
            // they need to.
            cairo_move_to(cr, x, y);
            continue;
        }
        const double am = from + (to - from) * (i - 0.5) / n;
        const double rr = r + bump;
        if (spiky) {
            cairo_line_to(cr, cx + rr * std::cos(am), cy + rr * std::sin(am));
            cairo_line_to(cr, x, y);
        } else {
            cairo_curve_to(cr, cx + rr * std::cos(am - 0.12), cy + rr * std::sin(am - 0.12), cx + rr * std::cos(am + 0.12),
                           cy + rr * std::sin(am + 0.12), x, y);
        }
    }
}

}  // namespace

// Draws the hair that lies behind the head, so it has to run before the head and torso are
// painted. The switch only builds a path and the shared fill below paints it. Most styles include
// a disc or cap slightly larger than the skull, which is what shows as a rim of hair round the
// head.
void BackHair(cairo_t* cr, const Look& k) {
    cairo_new_path(cr);
    switch (k.hairStyle) {
    case 1:  // long, falling behind the shoulders
        cairo_move_to(cr, -0.95, -0.3);
        cairo_curve_to(cr, -1.3, 0.8, -1.35, 1.9, -1.2, 2.8);
        cairo_curve_to(cr, -0.6, 2.6, 0.6, 2.6, 1.2, 2.8);
        cairo_curve_to(cr, 1.35, 1.9, 1.3, 0.8, 0.95, -0.3);
        cairo_curve_to(cr, 0.9, -1.2, -0.9, -1.2, -0.95, -0.3);
        break;
    case 2:  // ponytail to the right
        cairo_move_to(cr, 0.6, -0.8);
        cairo_curve_to(cr, 1.8, -0.9, 1.9, 1.0, 1.35, 2.3);
        cairo_curve_to(cr, 1.15, 1.3, 1.0, 0.4, 0.55, -0.2);
        cairo_close_path(cr);
        // Without a new subpath, cairo_arc would draw a straight line from the tail's last point
        // to the start of the circle, and that line would be outlined too.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.12, 0.98, 0, 2 * kPi);
        break;
    case 3:  // bob
        cairo_move_to(cr, -1.05, -0.2);
        cairo_curve_to(cr, -1.15, 0.4, -1.05, 0.8, -0.78, 0.9);
        cairo_line_to(cr, 0.78, 0.9);
        cairo_curve_to(cr, 1.05, 0.8, 1.15, 0.4, 1.05, -0.2);
        cairo_curve_to(cr, 1.0, -1.25, -1.0, -1.25, -1.05, -0.2);
        break;
    case 4:  // twin tails
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, side * 0.7, -0.75);
            cairo_curve_to(cr, side * 1.8, -0.7, side * 1.85, 0.9, side * 1.4, 2.4);
            cairo_curve_to(cr, side * 1.25, 1.2, side * 1.05, 0.2, side * 0.75, -0.2);
            cairo_close_path(cr);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.12, 0.98, 0, 2 * kPi);
        break;
    case 5:  // spikes standing out all round the crown
        // Eleven spikes run from 0.85 pi over the top to 2.15 pi, that is from low on the left
        // round to low on the right. The open 0.7 pi at the bottom is closed by a straight line
        // that ends up behind the face.
        BumpyRing(cr, 0, -0.15, 0.98, 0.42, 11, kPi * 0.85, kPi * 2.15, true);
        cairo_close_path(cr);
        break;
    case 7:  // a bun on top
        cairo_arc(cr, 0, -1.12, 0.42, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.12, 0.98, 0, 2 * kPi);
        break;
    case 8:  // long on the left only
        cairo_move_to(cr, -0.95, -0.3);
        cairo_curve_to(cr, -1.35, 0.8, -1.4, 1.8, -1.05, 2.6);
        cairo_curve_to(cr, -0.7, 2.2, -0.2, 1.0, 0.2, 0.6);
        cairo_line_to(cr, 0.98, 0.1);
        cairo_curve_to(cr, 1.0, -1.2, -0.9, -1.25, -0.95, -0.3);
        break;
    case 9:  // a great curly mane
        // The sweep is 2.1 pi, slightly more than a full turn, so the first and last curls overlap
        // and no gap shows at the bottom.
        BumpyRing(cr, 0, 0.05, 1.22, 0.2, 16, kPi * 0.45, kPi * 2.55, false);
        cairo_close_path(cr);
        break;
    default:  // cropped (0) and braided (6: the braid itself hangs in front)
        cairo_arc(cr, 0, -0.12, 0.97, 0, 2 * kPi);
        break;
    }
    // One gradient span serves all the styles, so long hair darkens toward its ends while a crop,
    // which stops near y 0.85, stays in the lighter part.
    HairFill(cr, k, -1.5, 2.4);
    if (k.hairStyle == 7) {  // the bun's wrap
        cairo_arc(cr, 0, -0.82, 0.22, kPi * 1.15, kPi * 1.85);
        cairo_set_line_width(cr, 0.06);
        SetColor(cr, WithAlpha(Darken(k.hair, 0.4), 0.7));
        cairo_stroke(cr);
    }
}

// Draws the crown, the side locks and the fringe as one closed outline over the finished face. The
// seed matters only to the jagged fringe. Callers pass the record's "hair" seed in each picture so
// the points fall in the same places.
void FrontHair(cairo_t* cr, const Look& k, std::uint64_t seed) {
    Rng rng(seed);
    cairo_new_path(cr);
    // How far down the locks beside the face reach: short for the crop and the spikes, longest for
    // the bob, and in between for the rest.
    const double lock = k.hairStyle == 0 || k.hairStyle == 5 ? 0.3 : k.hairStyle == 3 ? 0.8 : 0.65;
    // Crown, right side lock, the fringe from right to left, left side lock.
    cairo_move_to(cr, -0.95, 0.15);
    cairo_curve_to(cr, -1.05, -0.9, -0.45, -1.12, 0.05, -1.1);
    cairo_curve_to(cr, 0.6, -1.1, 1.05, -0.8, 0.95, 0.15);
    cairo_curve_to(cr, 0.9, 0.35, 0.86, lock, 0.8, lock + 0.05);
    // Each branch takes over at the right lock's tip, (0.8, lock + 0.05), and must finish at the
    // mirrored point on the left. The closing curve below starts from there, so a fringe that ends
    // elsewhere would bend the left lock out of shape.
    switch (k.fringe) {
    case 1:  // blunt bangs straight across the brow
        cairo_curve_to(cr, 0.74, 0.2, 0.72, -0.1, 0.66, -0.2);
        cairo_curve_to(cr, 0.3, -0.14, -0.3, -0.14, -0.66, -0.2);
        cairo_curve_to(cr, -0.72, -0.1, -0.74, 0.2, -0.8, lock + 0.05);
        break;
    case 2:  // one sweep falling over the right brow
        cairo_curve_to(cr, 0.75, 0.3, 0.7, 0.1, 0.6, 0.05);
        cairo_curve_to(cr, 0.2, -0.2, -0.3, -0.45, -0.62, -0.42);
        cairo_curve_to(cr, -0.72, -0.2, -0.74, 0.2, -0.8, lock + 0.05);
        break;
    case 3:  // parted in the middle, the brow bare
        cairo_curve_to(cr, 0.72, 0.1, 0.5, -0.5, 0.05, -0.72);
        cairo_line_to(cr, 0.0, -0.62);
        cairo_line_to(cr, -0.05, -0.72);
        cairo_curve_to(cr, -0.5, -0.5, -0.72, 0.1, -0.8, lock + 0.05);
        break;
    default: {  // jagged points
        // Gives five to seven points across the brow. With five, each is 1.24 / 5 = 0.248 wide,
        // and the first runs from x = 0.62 to 0.372.
        const int spikes = 5 + rng.Int(0, 3);
        const double reach = k.hairStyle == 5 ? 0.1 : 0.0;
        cairo_curve_to(cr, 0.72, 0.3, 0.7, 0.0, 0.62, -0.2);
        for (int i = spikes - 1; i >= 0; --i) {
            double x0 = -0.62 + 1.24 * (i + 1) / spikes;
            double x1 = -0.62 + 1.24 * i / spikes;
            // Tips land between -0.05 and 0.14, above the eye line at 0.22. The spiky style adds
            // 0.1, so its longest points can reach 0.24 and cross the eyes.
            double tip = rng.Range(-0.05, 0.14) + reach;
            double mid = (x0 + x1) / 2 + rng.Range(-0.04, 0.04);
            cairo_curve_to(cr, x0 - 0.02, -0.2, mid + 0.03, tip - 0.1, mid, tip);
            // Each point ends in the notch at (x1, -0.32), and since x1 is the next turn's x0, the
            // curves join without a gap as the loop goes from right to left.
            cairo_curve_to(cr, mid - 0.02, tip - 0.15, x1 + 0.03, -0.35, x1, -0.32);
        }
        cairo_curve_to(cr, -0.7, 0.0, -0.72, 0.3, -0.8, lock + 0.05);
        break;
    }
    }
    cairo_curve_to(cr, -0.86, lock, -0.9, 0.35, -0.95, 0.15);
    cairo_close_path(cr);
    HairFill(cr, k, -1.1, 0.7);
    if (k.hairStyle == 6) {  // a braid over the left shoulder
        for (int i = 0; i < 7; ++i) {
            // Seven overlapping beads go from (-0.85, 0.55) to (-1.1, 2.55) while shrinking from
            // 0.2 to 0.15. Alternate beads tilt opposite ways, which is what makes them read as a
            // plait. The tie below sits just past the last one.
            const double t = i / 6.0;
            const double x = -0.85 - 0.25 * t, y = 0.55 + 2.0 * t, r = 0.2 - 0.05 * t;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, (i % 2 ? 0.5 : -0.5));
            cairo_scale(cr, r, r * 1.35);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            // The path keeps its shape when the transform is undone, but the pen would be
            // stretched if the stroke came first. Restoring before painting keeps outlines even,
            // and the same pattern is used for the other scaled arcs in these drawings.
            cairo_restore(cr);
            HairFill(cr, k, y - r, y + r);
        }
        cairo_arc(cr, -1.1, 2.65, 0.09, 0, 2 * kPi);
        SetColor(cr, k.trim);
        cairo_fill(cr);
    }
    // The glossy ring across the crown.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.09);
    // Two arcs on one circle, a long one over the upper left and a short one to the right of the
    // top, with a gap between them. Headwear is drawn after this, so a hat covers the gloss.
    cairo_arc(cr, 0, -0.2, 0.72, kPi * 1.18, kPi * 1.52);
    SetColor(cr, Rgba{1, 1, 1, 0.38});
    cairo_stroke(cr);
    cairo_arc(cr, 0, -0.2, 0.72, kPi * 1.6, kPi * 1.72);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// ---- Face ----------------------------------------------------------------

namespace {

// The point both eyes are built around, mirrored in x. Lids, brows, irises and the spectacles all
// measure from it, so moving it moves them together. The nose, mouth, cheeks and other marks use
// fixed positions and would stay behind.
constexpr double kEyeY = 0.22, kEyeX = 0.36;

struct EyeDims {
    // `w` is half the eye's width, `top` and `bottom` are how far the lids stand from the eye
    // line, and `slant` is how far the outer corner is lifted, with negative values drooping it.
    double w, top, bottom, slant;
};

// The single source of eye proportions for the lid, lash, brow and iris code, which keeps them
// fitting one another. A soft face opens the eye 12 percent taller but leaves its width alone.
EyeDims DimsOf(const Look& k) {
    const double s = k.soft ? 1.12 : 1.0;
    switch (k.eyeShape) {
    case 1: return {0.23, 0.14 * s, 0.11 * s, 0.03};   // almond
    case 2: return {0.22, 0.09 * s, 0.06 * s, 0.05};   // narrow, lifted at the outer corner
    case 3: return {0.21, 0.06 * s, 0.15 * s, -0.01};  // sleepy: the lid low
    case 4: return {0.24, 0.2 * s, 0.19 * s, 0.0};     // wide
    default: return {0.2, 0.15 * s, 0.15 * s, 0.0};    // round
    }
}

}  // namespace

// Adds the outline of one eye to the path, for the caller to fill or clip. Multiplying by `side`
// mirrors it: for side -1 and the round eye, the inner corner is at -0.16 and the outer at -0.56.
void EyeWhitePath(cairo_t* cr, const Look& k, int side) {
    const EyeDims d = DimsOf(k);
    const double cx = side * kEyeX;
    const double xin = cx - side * d.w, xout = cx + side * d.w;
    const double yin = kEyeY + 0.01, yout = kEyeY - d.slant;
    cairo_move_to(cr, xin, yin);
    // A cubic curve whose two control points share a height rises only three quarters of the way
    // to them. The factor 1.33 undoes that, so a `top` of 0.15 puts the lid close to 0.15 above
    // the eye line.
    cairo_curve_to(cr, xin + side * d.w * 0.3, kEyeY - d.top * 1.33, xout - side * d.w * 0.3, kEyeY - d.top * 1.33 - d.slant, xout,
                   yout);
    cairo_curve_to(cr, xout - side * d.w * 0.3, kEyeY + d.bottom * 1.33, xin + side * d.w * 0.3, kEyeY + d.bottom * 1.33, xin, yin);
    cairo_close_path(cr);
}

void EyeLash(cairo_t* cr, const Look& k, int side, Rgba lash) {
    const EyeDims d = DimsOf(k);
    const double cx = side * kEyeX;
    const double xin = cx - side * d.w, xout = cx + side * d.w;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, k.eyeShape == 3 ? 0.06 : 0.05);
    SetColor(cr, lash);
    cairo_move_to(cr, xin, kEyeY + 0.01);
    // Uses the same control points as the upper lid in EyeWhitePath, so the lash lies on the edge
    // of the white; a change to one curve has to be made to the other. Only the outer end differs,
    // running 0.03 further out and up as a small flick.
    cairo_curve_to(cr, xin + side * d.w * 0.3, kEyeY - d.top * 1.33, xout - side * d.w * 0.3, kEyeY - d.top * 1.33 - d.slant,
                   xout + side * 0.03, kEyeY - d.slant - 0.03);
    cairo_stroke(cr);
}

void Brow(cairo_t* cr, const Look& k, int side, Rgba colour) {
    const double cx = side * kEyeX;
    // The brow rides on the upper lid, so a wider eye pushes it up. The round eye on a hard face
    // gives 0.22 - 0.22 - 0.15 = -0.15.
    const double base = kEyeY - 0.22 - DimsOf(k).top;
    double inner = base, outer = base, lift = 0.06, width = 0.035;
    // `inner` is the end by the nose and `outer` the end by the temple. As y points down, a larger
    // inner value lowers that end and gives the fierce look, while a smaller one raises it and
    // looks worried.
    switch (k.brow) {
    case 0: lift = 0.015; width = 0.055; break;                    // straight and heavy
    case 2: inner = base + 0.07; outer = base - 0.05; lift = 0.0; width = 0.05; break;  // drawn down: fierce
    case 3: inner = base - 0.07; outer = base + 0.03; lift = 0.02; break;               // raised inside: worried
    default: lift = 0.08; width = 0.03; break;                     // arched
    }
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, width);
    SetColor(cr, colour);
    cairo_move_to(cr, cx - side * 0.16, inner);
    cairo_curve_to(cr, cx - side * 0.05, inner - lift, cx + side * 0.1, outer - lift, cx + side * 0.22, outer + 0.02);
    cairo_stroke(cr);
}

void Iris(cairo_t* cr, const Look& k, int side) {
    const EyeDims d = DimsOf(k);
    const double cx = side * kEyeX, r = (k.soft ? 0.17 : 0.15) * (k.eyeShape == 4 ? 1.15 : 1.0);
    cairo_save(cr);
    // Clipping to the white lets the lids cut off the disc, so a narrow or sleepy eye hides part
    // of the iris without any shape of its own. The surrounding save and restore are needed
    // because a clip can only be widened again by restoring.
    EyeWhitePath(cr, k, side);
    cairo_clip(cr);
    // Shifts the iris toward the more open lid. For the sleepy eye that is (0.15 - 0.06) * 0.3 +
    // 0.01 = 0.037 below the eye line, which keeps the pupil from vanishing under the low lid.
    const double cy = kEyeY + (d.bottom - d.top) * 0.3 + 0.01;
    RadialFill(cr, cx, cy - 0.03, r * 1.1, Lighten(k.eye, 0.45), Darken(k.eye, 0.35));
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    SetColor(cr, Darken(k.eye, 0.7));
    cairo_arc(cr, cx, cy + 0.01, r * 0.42, 0, 2 * kPi);
    cairo_fill(cr);
    SetColor(cr, Rgba{1, 1, 1, 0.95});
    // These offsets are not multiplied by `side`, so the highlights sit on the same side of both
    // pupils, as they would under one light.
    cairo_arc(cr, cx - 0.05, cy - 0.05, 0.04, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_arc(cr, cx + 0.05, cy + 0.06, 0.018, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Draws the nose, mouth, cheeks, the chosen mark and the earrings, in that order. Face calls it
// after the eyes, which puts the scar and the spectacles on top of them.
void MouthAndMarks(cairo_t* cr, const Look& k) {
    const Rgba lips = Hex(0x9A3E46);
    const Palette& p = ElementPalette(k.element);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Nose.
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, WithAlpha(Darken(k.skin, 0.35), 0.8));
    cairo_move_to(cr, 0.02, 0.43);
    cairo_line_to(cr, -0.01, 0.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.04);
    switch (k.mouth) {
    case 1:  // laughing
        cairo_move_to(cr, -0.14, 0.62);
        cairo_curve_to(cr, -0.09, 0.82, 0.09, 0.82, 0.14, 0.62);
        cairo_close_path(cr);
        SetColor(cr, Darken(lips, 0.35));
        cairo_fill(cr);
        // An arc over the lower half only; the fill closes it with a straight line, which gives
        // the tongue its flat top.
        cairo_arc(cr, 0, 0.74, 0.055, 0, kPi);
        SetColor(cr, Hex(0xE07A86));
        cairo_fill(cr);
        break;
    case 2:  // a one-sided smirk
        SetColor(cr, lips);
        cairo_move_to(cr, -0.08, 0.68);
        cairo_curve_to(cr, -0.01, 0.7, 0.07, 0.68, 0.13, 0.6);
        cairo_stroke(cr);
        break;
    case 3:  // flat
        SetColor(cr, lips);
        cairo_move_to(cr, -0.08, 0.68);
        cairo_line_to(cr, 0.08, 0.68);
        cairo_stroke(cr);
        break;
    case 4:  // a slight frown
        SetColor(cr, lips);
        cairo_move_to(cr, -0.09, 0.7);
        cairo_curve_to(cr, -0.04, 0.65, 0.04, 0.65, 0.09, 0.7);
        cairo_stroke(cr);
        break;
    case 5:  // a small "o" of surprise or thought
        cairo_save(cr);
        cairo_translate(cr, 0, 0.68);
        cairo_scale(cr, 0.05, 0.045);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColor(cr, Darken(lips, 0.3));
        cairo_fill(cr);
        break;
    case 6: {  // a wide grin with teeth
        cairo_move_to(cr, -0.17, 0.62);
        cairo_curve_to(cr, -0.1, 0.78, 0.1, 0.78, 0.17, 0.62);
        cairo_close_path(cr);
        SetColor(cr, Darken(lips, 0.4));
        // The mouth's path is kept because it also becomes the clip for the teeth. The white strip
        // is drawn wider than the mouth, and the clip trims it to the grin's corners.
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        cairo_rectangle(cr, -0.2, 0.6, 0.4, 0.06);
        SetColor(cr, Hex(0xFBF8F2));
        cairo_fill(cr);
        cairo_restore(cr);
        break;
    }
    default:  // a calm smile
        SetColor(cr, lips);
        cairo_move_to(cr, -0.09, 0.66);
        cairo_curve_to(cr, -0.04, 0.71, 0.04, 0.71, 0.09, 0.66);
        cairo_stroke(cr);
        break;
    }
    for (int side = -1; side <= 1; side += 2) {  // cheeks
        cairo_save(cr);
        cairo_translate(cr, side * 0.5, 0.5);
        cairo_scale(cr, 0.15, 0.07);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColor(cr, Rgba{1.0, 0.45, 0.5, 0.26});
        cairo_fill(cr);
    }
    switch (k.mark) {
    case 1:  // freckles
        SetColor(cr, WithAlpha(Darken(k.skin, 0.4), 0.75));
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 4; ++i) {
                // Multiplying by 7 and taking the remainder by 3 gives 0, 1, 2, 0 for the four
                // dots, so their heights are 0.44, 0.48, 0.52 and 0.44, a fixed scatter that needs
                // no random draw.
                cairo_arc(cr, side * (0.38 + 0.07 * i), 0.44 + 0.04 * ((i * 7) % 3), 0.018, 0, 2 * kPi);
                cairo_fill(cr);
            }
        break;
    case 2:  // an old scar across the right brow and cheek
        cairo_set_line_width(cr, 0.035);
        SetColor(cr, WithAlpha(Darken(k.skin, 0.3), 0.9));
        cairo_move_to(cr, 0.2, -0.12);
        cairo_line_to(cr, 0.5, 0.55);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            // The three short cross strokes sit at a quarter, a half and three quarters of the
            // scar, found on the same line from (0.2, -0.12) to (0.5, 0.55). The first lands at
            // about (0.275, 0.048). If the scar moves, these numbers must follow it.
            const double t = 0.25 + 0.25 * i, x = 0.2 + 0.3 * t, y = -0.12 + 0.67 * t;
            cairo_move_to(cr, x - 0.05, y + 0.02);
            cairo_line_to(cr, x + 0.05, y - 0.02);
        }
        cairo_set_line_width(cr, 0.02);
        cairo_stroke(cr);
        break;
    case 3:  // a beauty mark under the left eye
        SetColor(cr, Darken(k.skin, 0.6));
        cairo_arc(cr, -0.5, 0.42, 0.03, 0, 2 * kPi);
        cairo_fill(cr);
        break;
    case 4:  // stripes of the element's paint on both cheeks
        cairo_set_line_width(cr, 0.045);
        SetColor(cr, WithAlpha(p.base, 0.9));
        for (int side = -1; side <= 1; side += 2)
            for (int i = 0; i < 2; ++i) {
                cairo_move_to(cr, side * 0.42, 0.42 + i * 0.09);
                cairo_line_to(cr, side * 0.64, 0.38 + i * 0.09);
            }
        cairo_stroke(cr);
        break;
    case 5:  // round spectacles
        cairo_set_line_width(cr, 0.035);
        SetColor(cr, Darken(k.trim, 0.35));
        for (int side = -1; side <= 1; side += 2) {
            cairo_arc(cr, side * kEyeX, kEyeY + 0.01, 0.25, 0, 2 * kPi);
            cairo_stroke(cr);
        }
        // The lenses have radius 0.25 round x = 0.36 on each side, so their inner edges are at
        // 0.11. The bridge starts and ends exactly there, and it depends on kEyeX and the lens
        // size staying as they are.
        cairo_move_to(cr, -0.11, kEyeY - 0.02);
        cairo_curve_to(cr, -0.05, kEyeY - 0.07, 0.05, kEyeY - 0.07, 0.11, kEyeY - 0.02);
        cairo_stroke(cr);
        break;
    default:
        break;
    }
    if (k.earrings)
        for (int side = -1; side <= 1; side += 2) {
            cairo_arc(cr, side * 0.86, 0.52, 0.06, 0, 2 * kPi);
            LinearFill(cr, 0, 0.46, 0, 0.58, Lighten(k.trim, 0.4), Darken(k.trim, 0.3));
            cairo_fill(cr);
        }
}

// The order is what makes an eye work: the white first, the iris on it, then the lash to cover the
// iris's cut upper edge, and the brow last. Lash and brow share one very dark shade of the hair.
void Face(cairo_t* cr, const Look& k) {
    const Rgba lash = Darken(k.hair, 0.7);
    for (int side = -1; side <= 1; side += 2) {
        EyeWhitePath(cr, k, side);
        SetColor(cr, Hex(0xFFFDF8));
        cairo_fill(cr);
        Iris(cr, k, side);
        EyeLash(cr, k, side, lash);
        Brow(cr, k, side, lash);
    }
    MouthAndMarks(cr, k);
}

// ---- Headwear --------------------------------------------------------------

void OrnamentBehind(cairo_t* cr, const Look& k) {
    // Called only for bare heads, from HeadwearBack, so hair and head are painted over the inner
    // part of each ornament. Any value other than 0 and 1 is drawn as the plumes.
    const int variant = k.ornamentBack;
    // Behind the head: a ribbon bow, a floating halo or a pair of plumes.
    const Palette& p = ElementPalette(k.element);
    Rgba c = p.base;
    if (variant == 0) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 0.1, -0.95);
            cairo_curve_to(cr, side * 0.6, -1.5, side * 0.95, -1.2, side * 0.75, -0.85);
            cairo_curve_to(cr, side * 0.55, -0.7, side * 0.3, -0.8, side * 0.1, -0.95);
            cairo_close_path(cr);
            LinearFill(cr, 0, -1.4, 0, -0.7, Lighten(c, 0.3), Darken(c, 0.2));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.025);
            SetColor(cr, Darken(c, 0.5));
            cairo_stroke(cr);
        }
    } else if (variant == 1) {
        Glow(cr, 0, -1.15, 0.7, WithAlpha(p.light, 0.35));
        cairo_save(cr);
        cairo_translate(cr, 0, -1.12);
        // A circle squashed to 28 percent of its height reads as a ring seen from a low angle. The
        // scale is undone before the stroke, so the band keeps the same thickness all the way
        // round.
        cairo_scale(cr, 1, 0.28);
        cairo_arc(cr, 0, 0, 0.62, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 0.07);
        SetColor(cr, WithAlpha(Lighten(k.trim, 0.3), 0.95));
        cairo_stroke(cr);
    } else {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 0.55, -0.7);
            cairo_curve_to(cr, side * 0.9, -1.0, side * 1.2, -1.4, side * 1.25, -1.65);
            cairo_curve_to(cr, side * 0.95, -1.45, side * 0.7, -1.1, side * 0.55, -0.7);
            cairo_close_path(cr);
            LinearFill(cr, 0, -1.65, 0, -0.7, Lighten(p.light, 0.4), c);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.02);
            SetColor(cr, Darken(c, 0.4));
            cairo_stroke(cr);
        }
    }
}

// The half of the headwear that must be painted before the hair and head. HeadwearFront paints the
// other half last. Circlet, horns, fur cap, wreath and feathers have nothing behind and fall
// through to the default.
void HeadwearBack(cairo_t* cr, const Look& k) {
    const Palette& p = ElementPalette(k.element);
    switch (k.headwear) {
    case 1:  // the hood's fall behind the head and down to the shoulders
        cairo_move_to(cr, -1.25, 1.4);
        cairo_curve_to(cr, -1.55, 0.2, -1.35, -1.45, 0, -1.5);
        cairo_curve_to(cr, 1.35, -1.45, 1.55, 0.2, 1.25, 1.4);
        cairo_close_path(cr);
        LinearFill(cr, 0, -1.5, 0, 1.4, Darken(k.outfit, 0.1), Darken(k.outfit, 0.5));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.04);
        SetColor(cr, Darken(k.outfit, 0.65));
        cairo_stroke(cr);
        break;
    case 4:  // the headband's tails streaming to the right
        for (int i = 0; i < 2; ++i) {
            cairo_move_to(cr, 0.75, -0.45 + i * 0.08);
            cairo_curve_to(cr, 1.2, -0.4 + i * 0.3, 1.4, 0.1 + i * 0.35, 1.75, 0.35 + i * 0.5);
            cairo_line_to(cr, 1.62, 0.45 + i * 0.5);
            cairo_curve_to(cr, 1.3, 0.25 + i * 0.35, 1.1, -0.2 + i * 0.3, 0.75, -0.3 + i * 0.08);
            cairo_close_path(cr);
            LinearFill(cr, 0.7, 0, 1.8, 0, p.base, Darken(p.base, 0.35));
            cairo_fill(cr);
        }
        break;
    case 2:  // the wide hat's brim behind the head
        cairo_save(cr);
        cairo_translate(cr, 0, -0.72);
        cairo_rotate(cr, -0.06);
        cairo_scale(cr, 1.65, 0.34);
        // Only the upper half of the ellipse, the far side of the brim. HeadwearFront draws the
        // near half under the same translate, rotate and scale, so those three lines must match in
        // both places or the brim breaks at the sides.
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(cr);
        cairo_close_path(cr);
        SetColor(cr, Darken(k.outfit, 0.35));
        cairo_fill(cr);
        break;
    case 0:  // bare heads wear a small ornament behind: a bow, a halo or plumes
        OrnamentBehind(cr, k);
        break;
    default:
        break;
    }
}

// Painted over the front hair. Bare heads come through the default branch to Accessory, which
// draws nothing when no accessory was rolled.
void HeadwearFront(cairo_t* cr, const Look& k) {
    const Palette& p = ElementPalette(k.element);
    switch (k.headwear) {
    case 1: {  // the hood's rim framing the face
        cairo_new_path(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_move_to(cr, -1.18, 0.9);
        cairo_curve_to(cr, -1.35, -0.2, -1.0, -1.35, 0, -1.35);
        cairo_curve_to(cr, 1.0, -1.35, 1.35, -0.2, 1.18, 0.9);
        // The outline turns back here: outer edge from left to right, then inner edge from right
        // to left, leaving the middle open for the face.
        cairo_line_to(cr, 0.92, 0.75);
        cairo_curve_to(cr, 1.0, -0.3, 0.7, -1.08, 0, -1.08);
        cairo_curve_to(cr, -0.7, -1.08, -1.0, -0.3, -0.92, 0.75);
        cairo_close_path(cr);
        LinearFill(cr, -1.2, -1.3, 1.2, 0.9, Lighten(k.outfit, 0.15), Darken(k.outfit, 0.25));
        cairo_fill_preserve(cr);
        // The fill rule belongs to the drawing state and would otherwise stay in force for later
        // shapes. The fur cap and fur collar rely on the winding rule for their inner edges.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_set_line_width(cr, 0.05);
        SetColor(cr, k.trim);
        cairo_stroke(cr);
        break;
    }
    case 2: {  // a wide-brimmed hat
        cairo_save(cr);
        cairo_translate(cr, 0, -0.72);
        cairo_rotate(cr, -0.06);
        cairo_scale(cr, 1.65, 0.34);
        cairo_arc(cr, 0, 0, 1, 0, kPi);
        cairo_restore(cr);
        cairo_close_path(cr);
        SetColor(cr, Darken(k.outfit, 0.2));
        cairo_fill(cr);
        cairo_move_to(cr, -0.72, -0.78);
        cairo_curve_to(cr, -0.75, -1.35, -0.55, -1.75, 0.05, -1.75);
        cairo_curve_to(cr, 0.6, -1.75, 0.78, -1.35, 0.72, -0.82);
        cairo_close_path(cr);
        LinearFill(cr, -0.7, -1.7, 0.7, -0.8, Lighten(k.outfit, 0.2), Darken(k.outfit, 0.3));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.035);
        SetColor(cr, Darken(k.outfit, 0.6));
        cairo_stroke(cr);
        cairo_move_to(cr, -0.72, -0.95);
        cairo_curve_to(cr, -0.3, -0.88, 0.3, -0.9, 0.73, -0.98);
        cairo_set_line_width(cr, 0.12);
        SetColor(cr, k.trim);
        cairo_stroke(cr);
        break;
    }
    case 3:  // a circlet with the element's stone
        cairo_move_to(cr, -0.92, -0.3);
        cairo_curve_to(cr, -0.6, -0.72, 0.6, -0.72, 0.92, -0.3);
        cairo_set_line_width(cr, 0.07);
        SetColor(cr, k.trim);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, -0.82);
        cairo_line_to(cr, 0.12, -0.62);
        cairo_line_to(cr, 0, -0.46);
        cairo_line_to(cr, -0.12, -0.62);
        cairo_close_path(cr);
        LinearFill(cr, 0, -0.82, 0, -0.46, p.light, p.base);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.025);
        SetColor(cr, Darken(k.trim, 0.4));
        cairo_stroke(cr);
        break;
    case 4:  // a cloth headband
        cairo_move_to(cr, -0.95, -0.28);
        cairo_curve_to(cr, -0.6, -0.66, 0.6, -0.66, 0.95, -0.28);
        cairo_set_line_width(cr, 0.17);
        SetColor(cr, p.base);
        // The broad band and the thin light line along its middle come from the same curve, so the
        // path is kept after the first stroke.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.04);
        SetColor(cr, WithAlpha(Lighten(p.base, 0.5), 0.8));
        cairo_stroke(cr);
        break;
    case 5:  // small curling horns
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 0.42, -0.82);
            cairo_curve_to(cr, side * 0.55, -1.35, side * 0.95, -1.6, side * 1.25, -1.45);
            cairo_curve_to(cr, side * 0.95, -1.4, side * 0.8, -1.15, side * 0.72, -0.68);
            cairo_close_path(cr);
            LinearFill(cr, 0, -1.6, 0, -0.7, Hex(0xF2E8D8), Darken(Mix(Hex(0xB8A48A), p.dark, 0.3), 0.2));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.03);
            SetColor(cr, Hex(0x4A3A2A));
            cairo_stroke(cr);
        }
        break;
    case 6: {  // a fur cap with a thick rolled brim
        const Rgba fur = Mix(Hex(0xEDE6DA), k.outfit2, 0.25);
        cairo_save(cr);
        cairo_translate(cr, 0, -0.78);
        cairo_scale(cr, 0.98, 0.62);
        cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
        cairo_restore(cr);
        cairo_close_path(cr);
        LinearFill(cr, 0, -1.4, 0, -0.7, Lighten(k.outfit, 0.15), Darken(k.outfit, 0.3));
        cairo_fill(cr);
        cairo_new_path(cr);
        BumpyRing(cr, 0, -0.1, 1.0, 0.14, 9, kPi * 1.08, kPi * 1.92, false);
        // Runs back from right to left at a smaller radius. Opposite directions cancel under the
        // winding rule, so the area inside this ring is left unfilled and a roll of fur remains
        // along the brow.
        BumpyRing(cr, 0, -0.1, 0.7, -0.1, 7, kPi * 1.92, kPi * 1.08, false);
        cairo_close_path(cr);
        LinearFill(cr, 0, -1.15, 0, -0.5, Lighten(fur, 0.1), Darken(fur, 0.2));
        cairo_fill(cr);
        break;
    }
    case 7:  // a wreath of leaves and blossoms
        for (int i = 0; i < 9; ++i) {
            // Nine leaves from 1.1 pi to 1.9 pi, an arch over the top of the head. The extra
            // quarter turn in the rotation below lays each leaf along the arch instead of pointing
            // outward.
            const double a = kPi * (1.1 + 0.8 * i / 8.0);
            const double x = 0.95 * std::cos(a), y = -0.15 + 0.9 * std::sin(a);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, a + kPi / 2);
            cairo_scale(cr, 0.16, 0.08);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            SetColor(cr, i % 2 ? Hex(0x4E8A3A) : Hex(0x6FB04A));
            cairo_fill(cr);
            // Blossoms go on leaves 1, 4 and 7, which spaces them evenly with one at the top.
            if (i % 3 == 1) {
                cairo_arc(cr, x, y - 0.02, 0.07, 0, 2 * kPi);
                SetColor(cr, Lighten(p.accent, 0.3));
                cairo_fill(cr);
            }
        }
        break;
    case 8:  // tall feathers tucked in on the left
        for (int i = 0; i < 3; ++i) {
            // The feathers fan out from one root at (-0.6, -0.7), at -2.0, -1.72 and -1.44
            // radians, where -pi / 2 is straight up. Each is a little shorter than the one before:
            // 1.15, 1.03 and 0.91. The disc drawn after them hides where they meet.
            const double a = -2.0 + i * 0.28;
            cairo_save(cr);
            cairo_translate(cr, -0.6, -0.7);
            cairo_rotate(cr, a);
            cairo_move_to(cr, 0, 0);
            cairo_curve_to(cr, 0.4, -0.16, 0.9, -0.14, 1.15 - i * 0.12, 0);
            cairo_curve_to(cr, 0.9, 0.14, 0.4, 0.16, 0, 0);
            cairo_restore(cr);
            LinearFill(cr, -1.2, -1.8, -0.6, -0.7, Lighten(p.light, 0.3), i == 1 ? k.trim : p.base);
            cairo_fill(cr);
        }
        cairo_arc(cr, -0.62, -0.68, 0.09, 0, 2 * kPi);
        SetColor(cr, k.trim);
        cairo_fill(cr);
        break;
    default:
        Accessory(cr, k);
        break;
    }
}

// Small ornaments over the hair, shown when there is no headwear. The star goes on the right, the
// flower on the left, and the diadem over the crown with its stone above the band.
void Accessory(cairo_t* cr, const Look& k) {
    const Palette& p = ElementPalette(k.element);
    switch (k.accessory) {
    case 1:
        StarPath(cr, 0.62, -0.62, 0.2, 0.09, 5, 0.2);
        LinearFill(cr, 0.5, -0.8, 0.7, -0.4, Lighten(k.trim, 0.4), k.trim);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.025);
        SetColor(cr, Darken(k.trim, 0.45));
        cairo_stroke(cr);
        break;
    case 2:
        for (int i = 0; i < 5; ++i) {
            double a = i * 2 * kPi / 5;
            cairo_arc(cr, -0.62 + 0.1 * std::cos(a), -0.6 + 0.1 * std::sin(a), 0.09, 0, 2 * kPi);
            SetColor(cr, Lighten(p.base, 0.35));
            cairo_fill(cr);
        }
        cairo_arc(cr, -0.62, -0.6, 0.06, 0, 2 * kPi);
        SetColor(cr, k.trim);
        cairo_fill(cr);
        break;
    case 3:
        cairo_move_to(cr, -0.55, -0.82);
        cairo_curve_to(cr, -0.2, -1.02, 0.2, -1.02, 0.55, -0.82);
        cairo_set_line_width(cr, 0.07);
        SetColor(cr, k.trim);
        cairo_stroke(cr);
        cairo_move_to(cr, 0, -1.18);
        cairo_line_to(cr, 0.1, -0.97);
        cairo_line_to(cr, 0, -0.88);
        cairo_line_to(cr, -0.1, -0.97);
        cairo_close_path(cr);
        LinearFill(cr, 0, -1.18, 0, -0.88, p.light, p.base);
        cairo_fill(cr);
        break;
    default:
        break;
    }
}

// ---- Torso -----------------------------------------------------------------

namespace {

// Half width at the shoulders and the scale of the body under the head, by
// body type: broad adults, narrow teens, a small body under a big head.
struct Build {
    double shoulders, scale, neck;
};
// Body type 0 and any unlisted value take the default build. Shoulder widths are in body units,
// before DrawBust shrinks or enlarges the body about the neck.
Build BuildOf(const Look& k) {
    switch (k.body) {
    case 2: return {1.4, 0.95, 0.17};   // TeenF
    case 3: return {1.95, 1.05, 0.25};  // AdultM
    case 4: return {1.55, 1.0, 0.18};   // AdultF
    case 5: return {1.2, 0.72, 0.16};   // ChibiF
    default: return {1.68, 1.0, 0.21};  // TeenM
    }
}

// Shoulders to waist, `sw` the half width at the shoulders: filled as the
// shirt, then the clip the arms are drawn in.
void ChestOutline(cairo_t* cr, double sw) {
    // Adds the closed outline to the path without painting. Torso needs it twice, first to fill
    // and stroke and then as a clip, and the stroke clears it in between, which is why it is a
    // function of its own.
    cairo_move_to(cr, -0.3, 1.15);
    cairo_curve_to(cr, -0.8, 1.25, -sw, 1.35, -sw - 0.15, 2.0);
    cairo_curve_to(cr, -sw - 0.25, 2.8, -sw + 0.1, 3.6, -sw + 0.2, 5.0);
    cairo_line_to(cr, sw - 0.2, 5.0);
    cairo_curve_to(cr, sw - 0.1, 3.6, sw + 0.25, 2.8, sw + 0.15, 2.0);
    cairo_curve_to(cr, sw, 1.35, 0.8, 1.25, 0.3, 1.15);
    cairo_close_path(cr);
}

void Motif(cairo_t* cr, const Look& k, double x, double y, double r) {
    // The sign is drawn into a group and painted once at 90 percent. Fading its parts one by one
    // would let overlapping strokes show through each other.
    cairo_push_group(cr);
    ElementGlyph(cr, k.element, x, y, r);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.9);
}

}  // namespace

// Drawn by Torso after the chest and without the chest's clip, so a collar may spread past the
// body's outline. Style 0 draws nothing here, since its V is part of the torso. Only the fur
// collar uses `sw`; the others are the same size on each build.
void Collar(cairo_t* cr, const Look& k, double sw) {
    const Palette& p = ElementPalette(k.element);
    switch (k.collar) {
    case 1:  // a high standing collar, open at the front
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 0.08, 1.45);
            cairo_line_to(cr, side * 0.12, 0.72);
            cairo_curve_to(cr, side * 0.4, 0.7, side * 0.62, 0.78, side * 0.72, 0.85);
            cairo_line_to(cr, side * 0.8, 1.4);
            cairo_close_path(cr);
            LinearFill(cr, 0, 0.7, 0, 1.45, Lighten(k.outfit, 0.1), Darken(k.outfit, 0.35));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.05);
            SetColor(cr, k.trim);
            cairo_stroke(cr);
        }
        break;
    case 2: {  // a fur collar over the shoulders
        const Rgba fur = Mix(Hex(0xF1EBE0), k.outfit2, 0.3);
        cairo_new_path(cr);
        // The outer ring hangs below the neck from right to left, and the smaller one returns the
        // other way, so their windings cancel and leave the neck free. The radius grows with the
        // shoulders: 0.72 of 1.68 is about 1.21.
        BumpyRing(cr, 0, 1.0, sw * 0.72, 0.16, 12, kPi * 0.05, kPi * 0.95, false);
        BumpyRing(cr, 0, 0.95, 0.35, 0.06, 5, kPi * 0.95, kPi * 0.05, false);
        cairo_close_path(cr);
        LinearFill(cr, 0, 1.0, 0, 1.9, Lighten(fur, 0.1), Darken(fur, 0.25));
        cairo_fill(cr);
        break;
    }
    case 3: {  // a scarf wound round the neck, one end hanging
        const Rgba sc = Mix(p.base, k.outfit2, 0.3);
        RoundedRect(cr, -0.6, 0.95, 1.2, 0.42, 0.2);
        LinearFill(cr, 0, 0.95, 0, 1.37, Lighten(sc, 0.2), Darken(sc, 0.25));
        cairo_fill(cr);
        cairo_move_to(cr, 0.2, 1.25);
        cairo_curve_to(cr, 0.45, 1.8, 0.35, 2.4, 0.55, 3.0);
        cairo_line_to(cr, 0.9, 2.9);
        cairo_curve_to(cr, 0.7, 2.3, 0.75, 1.7, 0.55, 1.25);
        cairo_close_path(cr);
        LinearFill(cr, 0.2, 1.2, 0.9, 3.0, sc, Darken(sc, 0.35));
        cairo_fill(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_move_to(cr, 0.57 + i * 0.1, 2.98 - i * 0.03);
            cairo_line_to(cr, 0.57 + i * 0.1, 3.15 - i * 0.03);
        }
        cairo_set_line_width(cr, 0.035);
        SetColor(cr, Darken(sc, 0.2));
        cairo_stroke(cr);
        break;
    }
    case 4:  // a draped cowl in folds
        for (int i = 0; i < 3; ++i) {
            // Each fold is lower and wider than the last and drawn with a thinner stroke: half
            // widths 0.55, 0.8 and 1.05 with pens 0.16, 0.13 and 0.1. The middle one is lighter,
            // which separates the folds.
            const double y = 1.15 + i * 0.22, w = 0.55 + i * 0.25;
            cairo_move_to(cr, -w, y - 0.1);
            cairo_curve_to(cr, -w * 0.5, y + 0.3, w * 0.5, y + 0.3, w, y - 0.1);
            cairo_set_line_width(cr, 0.16 - i * 0.03);
            SetColor(cr, i == 1 ? Lighten(k.outfit2, 0.05) : Darken(k.outfit2, 0.12));
            cairo_stroke(cr);
        }
        break;
    default:
        break;
    }
}

// Must be painted before the torso, as only the parts that stick out beyond the body are meant to
// show. Style 1 is symmetrical. Any other nonzero style is the mantle on the right, the side on
// which Torso puts its single clasp.
void CapeBehind(cairo_t* cr, const Look& k) {
    if (k.cape == 0) return;
    const Build b = BuildOf(k);
    const double sw = b.shoulders;
    const Rgba c = Mix(k.outfit, ElementPalette(k.element).dark, 0.45);
    if (k.cape == 1) {
        cairo_move_to(cr, -sw * 0.7, 1.25);
        cairo_curve_to(cr, -sw * 1.4, 1.6, -sw * 1.6, 3.6, -sw * 1.75, 5.2);
        cairo_line_to(cr, sw * 1.75, 5.2);
        cairo_curve_to(cr, sw * 1.6, 3.6, sw * 1.4, 1.6, sw * 0.7, 1.25);
        cairo_close_path(cr);
    } else {
        cairo_move_to(cr, sw * 0.1, 1.2);
        cairo_curve_to(cr, sw * 1.3, 1.3, sw * 1.65, 3.0, sw * 1.7, 5.2);
        cairo_line_to(cr, sw * 0.5, 5.2);
        cairo_curve_to(cr, sw * 0.8, 3.5, sw * 0.6, 2.2, sw * 0.1, 1.2);
        cairo_close_path(cr);
    }
    LinearFill(cr, -sw, 1.2, sw, 5.0, Lighten(c, 0.12), Darken(c, 0.45));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.06);
    SetColor(cr, k.trim);
    cairo_stroke(cr);
}

// Paints the body from back to front: neck, chest, shirt, arms and belt, collar, shoulders,
// clasps, brooch. Later pieces hide the edges of earlier ones, for instance the collar covers the
// base of the neck, so the order matters as much as the shapes.
void Torso(cairo_t* cr, const Look& k) {
    const Palette& p = ElementPalette(k.element);
    const Build b = BuildOf(k);
    const double sw = b.shoulders;
    // Neck.
    cairo_rectangle(cr, -b.neck, 0.7, 2 * b.neck, 0.65);
    LinearFill(cr, 0, 0.7, 0, 1.3, Darken(k.skin, 0.22), k.skin);
    cairo_fill(cr);
    // Shoulders and chest.
    ChestOutline(cr, sw);
    LinearFill(cr, -1.5, 1.2, 1.5, 3.0, Lighten(k.outfit, 0.18), Darken(k.outfit, 0.3));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.04);
    SetColor(cr, Darken(k.outfit, 0.6));
    cairo_stroke(cr);
    // The inner shirt shows in the V of every collar but the high ones.
    if (k.collar == 0 || k.collar == 3) {
        // Shown for the plain V neck and for the scarf. The standing, fur and cowl collars skip it
        // and cover the throat with their own shapes.
        cairo_move_to(cr, -0.32, 1.15);
        cairo_line_to(cr, 0, 1.85);
        cairo_line_to(cr, 0.32, 1.15);
        cairo_close_path(cr);
        SetColor(cr, k.outfit2);
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.07);
        SetColor(cr, k.trim);
        cairo_move_to(cr, -0.55, 1.22);
        cairo_line_to(cr, 0, 1.95);
        cairo_line_to(cr, 0.55, 1.22);
        cairo_stroke(cr);
    }
    // Arms at the sides, a belt, and a sash or a cape clasp.
    cairo_save(cr);
    ChestOutline(cr, sw);
    // Everything up to the matching restore is trimmed to the body. The arm shading, the belt and
    // the sash can then run past the edges instead of following the curve of the sides.
    cairo_clip(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * (sw - 0.35), 1.75);
        cairo_curve_to(cr, side * (sw - 0.45), 2.6, side * (sw - 0.5), 3.4, side * (sw - 0.45), 5.0);
        cairo_line_to(cr, side * (sw + 0.6), 5.0);
        cairo_line_to(cr, side * (sw + 0.6), 1.6);
        cairo_close_path(cr);
        SetColor(cr, Rgba{0, 0, 0, 0.16});
        cairo_fill(cr);
        cairo_move_to(cr, side * (sw - 0.35), 1.75);
        cairo_curve_to(cr, side * (sw - 0.45), 2.6, side * (sw - 0.5), 3.4, side * (sw - 0.45), 5.0);
        cairo_set_line_width(cr, 0.035);
        SetColor(cr, WithAlpha(Darken(k.outfit, 0.6), 0.8));
        cairo_stroke(cr);
    }
    // At y 3.55 the belt is below the portrait's frame, which shows about (256 - 112) / 64 = 2.25
    // head units under the head's centre. It is seen in splashes and faintly in constellations.
    cairo_rectangle(cr, -sw, 3.55, 2 * sw, 0.22);
    LinearFill(cr, 0, 3.55, 0, 3.77, Lighten(k.trim, 0.2), Darken(k.trim, 0.35));
    cairo_fill(cr);
    if (k.sash == 1) {
        cairo_move_to(cr, -0.95, 1.35);
        cairo_line_to(cr, -0.65, 1.25);
        cairo_line_to(cr, 1.3, 3.55);
        cairo_line_to(cr, 0.95, 3.55);
        cairo_close_path(cr);
        LinearFill(cr, -0.9, 1.3, 1.2, 3.5, Lighten(k.outfit2, 0.1), Darken(k.outfit2, 0.2));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.03);
        SetColor(cr, k.trim);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 0, 2.4 + i * 0.35, 0.045, 0, 2 * kPi);
        SetColor(cr, k.trim);
        cairo_fill(cr);
    }
    // The element's sign worked on the left breast.
    Motif(cr, k, -sw * 0.5, 2.45, 0.22);
    // Drops the chest clip. The collar and pauldrons below reach outside the outline and would be
    // cut off if they were drawn before this.
    cairo_restore(cr);
    Collar(cr, k, sw);
    // Pauldron curves, or plate where the armour is.
    for (int side = -1; side <= 1; side += 2) {
        if (k.armour) {
            for (int plate = 0; plate < 2; ++plate) {
                cairo_save(cr);
                // Two overlapping plates on each shoulder, the second 0.28 lower, a little
                // narrower and painted over the first. Turning by side * 0.35 tips both outward
                // and down, mirrored left and right.
                cairo_translate(cr, side * (sw - 0.05), 1.6 + plate * 0.28);
                cairo_rotate(cr, side * 0.35);
                cairo_scale(cr, 0.6 - plate * 0.08, 0.3);
                cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
                cairo_restore(cr);
                cairo_close_path(cr);
                const Rgba metal = Mix(Hex(0xB8C0CC), p.light, 0.2);
                LinearFill(cr, 0, 1.3, 0, 2.0, Lighten(metal, 0.35), Darken(metal, 0.35));
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, 0.035);
                SetColor(cr, k.trim);
                cairo_stroke(cr);
            }
        } else {
            cairo_move_to(cr, side * 0.9, 1.35);
            cairo_curve_to(cr, side * 1.4, 1.3, side * (sw + 0.1), 1.6, side * (sw + 0.15), 2.1);
            cairo_set_line_width(cr, 0.06);
            SetColor(cr, WithAlpha(k.trim, 0.85));
            cairo_stroke(cr);
        }
    }
    if (k.cape != 0 || k.sash == 2) {  // the clasps that hold the cape
        for (int side = -1; side <= 1; side += 2) {
            // The mantle hangs from one shoulder, so it gets only the right clasp and, further
            // down, no chain. A clasp rolled without a cape still gets both clasps and the chain.
            if (k.cape == 2 && side < 0) continue;
            cairo_arc(cr, side * 0.75, 1.45, 0.13, 0, 2 * kPi);
            LinearFill(cr, 0, 1.32, 0, 1.58, Lighten(k.trim, 0.4), Darken(k.trim, 0.3));
            cairo_fill(cr);
        }
        if (k.cape != 2) {
            cairo_move_to(cr, -0.75, 1.45);
            cairo_curve_to(cr, -0.3, 1.7, 0.3, 1.7, 0.75, 1.45);
            cairo_set_line_width(cr, 0.035);
            SetColor(cr, k.trim);
            cairo_stroke(cr);
        }
    }
    // Element gem brooch.
    Glow(cr, 0, 1.95, 0.45, WithAlpha(p.accent, 0.55));
    cairo_move_to(cr, 0, 1.78);
    cairo_line_to(cr, 0.14, 1.95);
    cairo_line_to(cr, 0, 2.14);
    cairo_line_to(cr, -0.14, 1.95);
    cairo_close_path(cr);
    LinearFill(cr, 0, 1.78, 0, 2.14, p.light, p.base);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, k.trim);
    cairo_stroke(cr);
}

// ---- Weapons ---------------------------------------------------------------
// Drawn along the local x axis from -1 (grip end) to +1 (tip).

int WeaponClass(const Record& r) { return r.weaponType - 1; }

namespace {

// The forms of each class, by the last word of a weapon's name; a name the
// class does not know gets one of the class's forms by its hash.
struct FormName {
    // Class number as in WeaponStyle::cls. It has to match too, so a word that belongs to one
    // class means nothing for a weapon of another.
    int cls;
    const char* word;
    int form;
};
// `form` is the case number in the function that draws the class. Forms without a word, such as
// the straight sword, the plain greatsword and the caged orb of class 1, are reached only through
// the hash.
constexpr FormName kFormNames[] = {
    {0, "longbow", 0},  {0, "shortbow", 1}, {1, "codex", 0},   {1, "tome", 1},    {1, "spindle", 2},
    {2, "maul", 1},     {2, "cleaver", 2},  {3, "pike", 0},    {3, "harpoon", 1}, {3, "glaive", 2},
    {4, "falchion", 1}, {4, "saber", 2},
};
// Indexed by class. A form added to a drawing function has to be counted here as well, or the hash
// will not pick it.
constexpr int kFormsPerClass[] = {2, 4, 3, 3, 3};

// Takes what follows the last space, or the whole name if there is none, and compares it in lower
// case: "Old Maul" in class 2 gives "maul" and form 1. An unknown or empty word falls back to the
// hash, which is stable for a given record. Classes outside 0 to 4 are counted as swords, as in
// DrawWeapon.
int FormOf(int cls, const std::string& name, std::uint64_t hash) {
    std::string last = name.substr(name.rfind(' ') == std::string::npos ? 0 : name.rfind(' ') + 1);
    // std::tolower is defined only for values an unsigned char can hold, so a name with bytes
    // above 127 needs the cast where char is signed.
    for (char& c : last) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const FormName& f : kFormNames)
        if (f.cls == cls && last == f.word) return f.form;
    return static_cast<int>(hash % static_cast<std::uint64_t>(kFormsPerClass[cls < 0 || cls > 4 ? 4 : cls]));
}

// A round stone whose glow, shading, outline and sparkle all scale with `r`. The highlight is
// offset up and to the left in the weapon's own axes, so it turns with the weapon.
void Gem(cairo_t* cr, double x, double y, double r, const Palette& p, bool glow = true) {
    if (glow) Glow(cr, x, y, r * 3, WithAlpha(p.accent, 0.6));
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    RadialFill(cr, x - r * 0.3, y - r * 0.3, r * 1.2, Lighten(p.light, 0.3), p.base);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, r * 0.25);
    SetColor(cr, WithAlpha(Darken(p.dark, 0.2), 0.8));
    cairo_stroke(cr);
    Sparkle(cr, x - r * 0.35, y - r * 0.35, r * 0.6, Rgba{1, 1, 1, 0.9});
}

// A faceted diamond gem, for settings that want an edge.
void CutGem(cairo_t* cr, double x, double y, double r, const Palette& p) {
    // The glow goes down first so that it spreads round the stone instead of veiling it. The two
    // thin lines at the end run corner to corner and serve as facets.
    Glow(cr, x, y, r * 3.2, WithAlpha(p.accent, 0.55));
    cairo_move_to(cr, x, y - r * 1.3);
    cairo_line_to(cr, x + r, y);
    cairo_line_to(cr, x, y + r * 1.3);
    cairo_line_to(cr, x - r, y);
    cairo_close_path(cr);
    LinearFill(cr, x - r, y - r, x + r, y + r, Lighten(p.light, 0.4), p.dark);
    cairo_fill(cr);
    cairo_move_to(cr, x, y - r * 1.3);
    cairo_line_to(cr, x, y + r * 1.3);
    cairo_move_to(cr, x - r, y);
    cairo_line_to(cr, x + r, y);
    cairo_set_line_width(cr, r * 0.12);
    SetColor(cr, Rgba{1, 1, 1, 0.5});
    cairo_stroke(cr);
}

// A blade from `from` to `to`: widths at the base and before the tip, a bend
// (positive curves toward -y), and a tip: 0 pointed, 1 clipped, 2 square.
void Blade(cairo_t* cr, const WeaponStyle& s, double from, double to, double w0, double w1, double curve, int tip) {
    // Both edges are sampled at 29 points and joined by straight lines, which lets taper, bend and
    // tip be plain arithmetic on t, the distance along the blade from 0 to 1.
    constexpr int kSteps = 28;
    std::vector<std::pair<double, double>> top, bottom;
    for (int i = 0; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double x = from + (to - from) * t;
        // The centre line bends with the square of t, so the blade leaves the guard straight and
        // curves mostly near the tip. A curve of 0.5 puts the tip 0.15 toward -y.
        const double cy = -curve * 0.3 * t * t;
        double w = w0 + (w1 - w0) * t;
        double up = w, down = w;
        // Narrows in a straight line over the last fifth: full width at t = 0.8, half at 0.9 and
        // nothing at 1, so both edges meet in a point.
        if (tip == 0 && t > 0.8) up = down = w * (1 - t) / 0.2;
        if (tip == 1) {
            // The back begins to fall at 0.7 while the cutting edge stays full until 0.93. For a
            // half width of 0.1 at t = 0.85, the back is 0.04 from the centre line and the edge
            // still 0.1. A square tip takes none of these branches and keeps its width to the end.
            if (t > 0.7) up = w * std::max(0.0, (1 - t) / 0.3) - w * 0.2 * (t - 0.7) / 0.3;
            if (t > 0.93) down = w * (1 - t) / 0.07;
        }
        top.emplace_back(x, cy - up);
        bottom.emplace_back(x, cy + down);
    }
    cairo_new_path(cr);
    for (std::size_t i = 0; i < top.size(); ++i) {
        if (i == 0) cairo_move_to(cr, top[i].first, top[i].second);
        else cairo_line_to(cr, top[i].first, top[i].second);
    }
    // Returns along the lower edge to close the shape. The index is unsigned, so the test comes
    // before the decrement; counting down with i >= 0 would not stop.
    for (std::size_t i = bottom.size(); i-- > 0;) cairo_line_to(cr, bottom[i].first, bottom[i].second);
    cairo_close_path(cr);
    const Rgba metal = s.metal;
    LinearFill(cr, 0, -w0 - curve * 0.3, 0, w0, Lighten(metal, 0.55), Darken(metal, 0.3));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.014);
    SetColor(cr, Darken(metal, 0.55));
    cairo_stroke(cr);
    // A fuller from the fourth-rank up; runes on the finest.
    if (s.rarity >= 4) {
        cairo_new_path(cr);
        for (int i = 1; i < kSteps * 0.7; ++i) {
            const double t = static_cast<double>(i) / kSteps;
            const double x = from + (to - from) * t, cy = -curve * 0.3 * t * t;
            if (i == 1) cairo_move_to(cr, x, cy);
            else cairo_line_to(cr, x, cy);
        }
        // Scaled from the narrower end of the blade so the groove stays inside it whichever way
        // the blade widens.
        cairo_set_line_width(cr, std::min(w0, w1) * 0.35);
        SetColor(cr, WithAlpha(Darken(metal, 0.25), 0.6));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    for (int i = 0; i <= kSteps * 0.75; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        const double x = from + (to - from) * t, cy = -curve * 0.3 * t * t;
        // The shine runs along the -y side at 55 percent of the half width and ends at three
        // quarters of the length, before a pointed tip has started to narrow.
        const double w = (w0 + (w1 - w0) * t) * 0.55;
        if (i == 0) cairo_move_to(cr, x, cy - w);
        else cairo_line_to(cr, x, cy - w);
    }
    cairo_set_line_width(cr, std::min(w0, w1) * 0.16);
    SetColor(cr, Rgba{1, 1, 1, 0.5});
    cairo_stroke(cr);
    if (s.rarity >= 5) {
        for (int i = 0; i < 4 + s.pattern; ++i) {
            const double t = 0.15 + 0.12 * i;
            // Marks sit at 0.15, 0.27, 0.39, 0.51 and 0.63, and the next would be at 0.75, so this
            // stops it. Pattern 0 therefore shows four marks and every higher pattern five.
            if (t > 0.72) break;
            const double x = from + (to - from) * t, cy = -curve * 0.3 * t * t;
            const double r = std::min(w0, w1) * 0.32;
            cairo_save(cr);
            cairo_translate(cr, x, cy);
            cairo_rotate(cr, kPi / 4);
            cairo_rectangle(cr, -r / 2, -r / 2, r, r);
            cairo_restore(cr);
            SetColor(cr, WithAlpha(s.gem.light, 0.9));
            cairo_fill(cr);
        }
    }
}

// A rounded handle, `w` being half its thickness, with slanted lines across it for the wrapping.
// The lines are gathered into one path and stroked together.
void Grip(cairo_t* cr, double from, double to, double w, Rgba leather, Rgba trim) {
    RoundedRect(cr, from, -w, to - from, 2 * w, w);
    LinearFill(cr, 0, -w, 0, w, Lighten(leather, 0.2), Darken(leather, 0.35));
    cairo_fill(cr);
    for (double x = from + 0.03; x < to - 0.02; x += 0.05) {
        cairo_move_to(cr, x, -w);
        cairo_line_to(cr, x + 0.03, w);
    }
    cairo_set_line_width(cr, 0.008);
    SetColor(cr, WithAlpha(trim, 0.6));
    cairo_stroke(cr);
}

// The cross-guard at `x`, `h` its half height.
void Guard(cairo_t* cr, const WeaponStyle& s, double x, double h) {
    // Drawn after the blade by both sword classes, which hides the joint between blade and grip.
    // Guard styles outside 1 to 3 are the plain bar.
    const Rgba t = s.trim;
    switch (s.guard) {
    case 1:  // a crescent bowed toward the tip
        cairo_move_to(cr, x - 0.03, -h);
        cairo_curve_to(cr, x + 0.1, -h * 0.5, x + 0.1, h * 0.5, x - 0.03, h);
        cairo_curve_to(cr, x + 0.02, h * 0.4, x + 0.02, -h * 0.4, x - 0.03, -h);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 0.05);
        SetColor(cr, t);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        break;
    case 2:  // a round plate
        cairo_save(cr);
        cairo_translate(cr, x, 0);
        cairo_scale(cr, 0.05, h * 0.8);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        LinearFill(cr, 0, -h, 0, h, Lighten(t, 0.35), Darken(t, 0.35));
        cairo_fill(cr);
        break;
    case 3:  // swept wings
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, x, side * 0.02);
            cairo_curve_to(cr, x - 0.02, side * h * 0.6, x - 0.12, side * h * 1.1, x - 0.2, side * h * 1.2);
            cairo_curve_to(cr, x - 0.06, side * h * 0.8, x + 0.05, side * h * 0.4, x + 0.04, side * 0.02);
            cairo_close_path(cr);
            LinearFill(cr, x - 0.2, 0, x + 0.05, 0, Darken(t, 0.2), Lighten(t, 0.35));
            cairo_fill(cr);
        }
        break;
    default:  // a plain bar
        RoundedRect(cr, x - 0.035, -h, 0.07, 2 * h, 0.025);
        LinearFill(cr, 0, -h, 0, h, Lighten(t, 0.3), Darken(t, 0.3));
        cairo_fill(cr);
        break;
    }
    // Style 3 is already a pair of wings, so it is left out here to avoid a second pair over the
    // first.
    if (s.rarity >= 5 && s.guard != 3) {  // the finest carry wings besides
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, x, side * h);
            cairo_curve_to(cr, x - 0.05, side * h * 1.6, x - 0.18, side * h * 1.8, x - 0.26, side * h * 1.6);
            cairo_curve_to(cr, x - 0.14, side * h * 1.35, x - 0.06, side * h * 1.1, x, side * h);
            cairo_close_path(cr);
            SetColor(cr, WithAlpha(Lighten(t, 0.2), 0.95));
            cairo_fill(cr);
        }
    }
}

// `x` is the outer end of the grip, and the shapes extend from there toward -x. From rank four a
// small stone is set on it, and it glows only from rank five.
void Pommel(cairo_t* cr, const WeaponStyle& s, double x, double r) {
    switch (s.pommel) {
    case 1:  // a ring
        cairo_arc(cr, x - r * 0.6, 0, r * 0.9, 0, 2 * kPi);
        cairo_set_line_width(cr, r * 0.45);
        SetColor(cr, s.trim);
        cairo_stroke(cr);
        break;
    case 2:  // a faceted cap
        cairo_move_to(cr, x, -r);
        cairo_line_to(cr, x - r * 1.4, 0);
        cairo_line_to(cr, x, r);
        cairo_close_path(cr);
        LinearFill(cr, x - r, -r, x, r, Lighten(s.trim, 0.35), Darken(s.trim, 0.3));
        cairo_fill(cr);
        break;
    default:  // a ball
        cairo_arc(cr, x - r * 0.5, 0, r, 0, 2 * kPi);
        RadialFill(cr, x - r * 0.8, -r * 0.3, r * 1.3, Lighten(s.trim, 0.4), Darken(s.trim, 0.3));
        cairo_fill(cr);
        break;
    }
    if (s.rarity >= 4) Gem(cr, x - r * 0.5, 0, r * 0.45, s.gem, s.rarity >= 5);
}

// Falls toward +y in the weapon's own axes, so it turns with the weapon and does not follow the
// picture's vertical.
void Tassel(cairo_t* cr, const WeaponStyle& s, double x) {
    cairo_move_to(cr, x, 0.02);
    cairo_curve_to(cr, x - 0.05, 0.12, x - 0.12, 0.2, x - 0.1, 0.32);
    cairo_set_line_width(cr, 0.02);
    SetColor(cr, s.trim);
    cairo_stroke(cr);
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, x - 0.1, 0.32);
        cairo_line_to(cr, x - 0.16 + i * 0.03, 0.5);
    }
    cairo_set_line_width(cr, 0.018);
    SetColor(cr, s.gem.base);
    cairo_stroke(cr);
}

void Sword(cairo_t* cr, const WeaponStyle& s) {
    const Rgba dark = Mix(Hex(0x2A2430), s.body.dark, 0.3);
    const double reach = 0.92 * s.length;
    // Half the blade's base width: 0.05 at a width of 0.8, 0.075 at 1.35, and about 0.095 at the
    // 1.8 that WeaponStyleOf allows for this class.
    const double w = (0.05 + 0.025 * (s.width - 0.8) / 0.55);
    Grip(cr, -0.85, -0.55, 0.035, dark, s.trim);
    Pommel(cr, s, -0.85, 0.055);
    switch (s.form) {
    case 1:  // falchion: broadening, gently curved, clipped point
        // Widens from 0.9 to 1.7 times the base toward the tip. The curve stays between 0.05 and
        // 0.45 for style values from -1 to 1, so a falchion bends toward -y whatever was rolled.
        Blade(cr, s, -0.52, reach, w * 0.9, w * 1.7, 0.25 + 0.2 * s.curve, 1);
        break;
    case 2:  // saber: slim and curved, a knuckle bow to the pommel
        Blade(cr, s, -0.52, reach, w * 0.8, w * 0.65, 0.55 + 0.25 * s.curve, 0);
        cairo_move_to(cr, -0.55, 0.06);
        cairo_curve_to(cr, -0.62, 0.28, -0.82, 0.28, -0.88, 0.05);
        cairo_set_line_width(cr, 0.028);
        SetColor(cr, s.trim);
        cairo_stroke(cr);
        break;
    default:  // straight, double-edged
        Blade(cr, s, -0.52, reach, w, w * (0.85 + 0.2 * s.curve), 0.0, 0);
        break;
    }
    Guard(cr, s, -0.55, 0.15 * (0.8 + 0.4 * s.width / 1.35));
    if (s.rarity >= 4) Gem(cr, -0.55, 0, 0.035 + 0.01 * (s.rarity - 4), s.gem);
}

// Follows the same steps as Sword with a longer grip and a wider blade. The guard and the cut
// stone are drawn last, over the place where blade and grip meet.
void Greatsword(cairo_t* cr, const WeaponStyle& s) {
    // However its proportions vary, always far broader than a sword.
    const Rgba dark = Mix(Hex(0x2A2430), s.body.dark, 0.3);
    const double broad = 0.15 + 0.05 * (s.width - 0.8) / 0.55;
    const double reach = 0.97 * s.length;
    Grip(cr, -1.0, -0.62, 0.05, dark, s.trim);
    Pommel(cr, s, -1.0, 0.07);
    switch (s.form) {
    case 1: {  // maul: a heavy slab, square at the end, banded with rivets
        Blade(cr, s, -0.56, reach, broad * 1.05, broad * 1.25, 0.0, 2);
        for (int i = 0; i < 2; ++i) {
            // The bands are placed back from the end, at 0.12 and 0.62 before it, so they follow a
            // longer or shorter weapon. They are slightly taller than the slab and stand out past
            // its edges.
            const double x = reach - 0.12 - i * 0.5;
            cairo_rectangle(cr, x - 0.035, -broad * 1.3, 0.07, broad * 2.6);
            LinearFill(cr, 0, -broad, 0, broad, Lighten(s.trim, 0.2), Darken(s.trim, 0.4));
            cairo_fill(cr);
            for (int j = -1; j <= 1; j += 2) {
                cairo_arc(cr, x, j * broad * 0.8, 0.018, 0, 2 * kPi);
                SetColor(cr, Lighten(s.trim, 0.5));
                cairo_fill(cr);
            }
        }
        break;
    }
    case 2: {  // cleaver: a wide chopping blade with a hole by the end
        Blade(cr, s, -0.56, reach, broad * 0.9, broad * 1.5, -0.15 * s.curve, 1);
        cairo_arc(cr, reach - 0.3, -broad * 0.3, broad * 0.32, 0, 2 * kPi);
        SetColor(cr, Darken(s.metal, 0.6));
        cairo_fill(cr);
        cairo_arc(cr, reach - 0.3, -broad * 0.3, broad * 0.24, 0, 2 * kPi);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr);
        // The operator is part of the drawing state. Left at CLEAR, the guard and stone drawn next
        // would erase instead of paint.
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        break;
    }
    default:  // a broad straight blade
        Blade(cr, s, -0.56, reach, broad, broad * (0.8 + 0.2 * s.curve), 0.0, 0);
        break;
    }
    Guard(cr, s, -0.6, broad * 1.9);
    if (s.rarity >= 4) CutGem(cr, -0.6, 0, 0.05 + 0.015 * (s.rarity - 4), s.gem);
}

void Polearm(cairo_t* cr, const WeaponStyle& s) {
    const Rgba wood = Mix(s.body.dark, Hex(0x6B4A2E), 0.5);
    // Where the shaft ends and the head begins. The head's far end is fixed at 1.0, so a greater
    // length gives more shaft and a shorter head: the split moves from about 0.44 at length 0.82
    // to 0.52 at 1.08.
    const double head = 0.45 + 0.08 * (s.length - 0.85) / 0.25;
    cairo_rectangle(cr, -1.0, -0.022, 1.0 + head, 0.044);
    LinearFill(cr, 0, -0.02, 0, 0.02, Lighten(wood, 0.4), Darken(wood, 0.3));
    cairo_fill(cr);
    for (int i = 0; i < (s.rarity >= 4 ? 3 : 1); ++i) {  // shaft bands
        RoundedRect(cr, -0.9 + i * 0.55, -0.03, 0.05, 0.06, 0.01);
        SetColor(cr, s.trim);
        cairo_fill(cr);
    }
    // Spreads the style's width over the thin heads: 0.8 gives a factor of 1.1, and 1.8 gives 1.8.
    const double wv = 1.1 + 0.7 * (s.width - 0.8);
    switch (s.form) {
    case 1: {  // harpoon: a barbed head and a wrap of line
        Blade(cr, s, head, 1.0, 0.05 * wv, 0.06 * wv, 0.0, 0);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, head + 0.12, side * 0.05 * wv);
            cairo_line_to(cr, head - 0.02, side * 0.16 * wv);
            cairo_line_to(cr, head + 0.05, side * 0.04 * wv);
            cairo_close_path(cr);
            SetColor(cr, Darken(s.metal, 0.2));
            cairo_fill(cr);
        }
        for (double x = head - 0.25; x < head - 0.02; x += 0.04) {
            cairo_move_to(cr, x, -0.03);
            cairo_line_to(cr, x + 0.02, 0.03);
        }
        cairo_set_line_width(cr, 0.014);
        SetColor(cr, Hex(0xD9C9A3));
        cairo_stroke(cr);
        break;
    }
    case 2:  // glaive: a long curved single edge
        // Starts 0.05 back along the shaft, where the collar and stone drawn below cover the
        // joint. The curve stays between 0.3 and 0.9, so the edge bends the same way for each
        // glaive.
        Blade(cr, s, head - 0.05, 1.0, 0.06 * wv, 0.11 * wv, 0.6 + 0.3 * s.curve, 1);
        break;
    default:  // pike: a long leaf-shaped head and lugs
        Blade(cr, s, head, 1.0, 0.045 * wv, 0.08 * wv, 0.0, 0);
        cairo_move_to(cr, head - 0.02, -0.12);
        cairo_line_to(cr, head + 0.02, 0);
        cairo_line_to(cr, head - 0.02, 0.12);
        cairo_set_line_width(cr, 0.03);
        SetColor(cr, s.trim);
        cairo_stroke(cr);
        break;
    }
    // The collar common to all three heads, painted after the blade to cover its base. The tassel
    // and the stone hang from the same spot.
    cairo_move_to(cr, head - 0.03, -0.12);
    cairo_curve_to(cr, head + 0.05, -0.06, head + 0.05, 0.06, head - 0.03, 0.12);
    cairo_set_line_width(cr, 0.04);
    SetColor(cr, s.trim);
    cairo_stroke(cr);
    if (s.rarity >= 4) Tassel(cr, s, head - 0.05);
    if (s.rarity >= 4) Gem(cr, head - 0.04, 0, 0.035 + 0.012 * (s.rarity - 4), s.gem);
    if (s.rarity >= 5) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, head - 0.05, side * 0.05);
            cairo_curve_to(cr, head - 0.1, side * 0.25, head - 0.3, side * 0.3, head - 0.4, side * 0.22);
            cairo_curve_to(cr, head - 0.25, side * 0.18, head - 0.15, side * 0.1, head - 0.05, side * 0.05);
            cairo_close_path(cr);
            SetColor(cr, WithAlpha(Lighten(s.trim, 0.25), 0.95));
            cairo_fill(cr);
        }
    }
}

void Bow(cairo_t* cr, const WeaponStyle& s) {
    // Centred across its depth, string to grip, like the other kinds.
    const double depth = (s.form == 1 ? 0.8 : 0.42) * (0.85 + 0.3 * (s.width - 0.8) / 0.55);
    const double half = s.form == 1 ? 0.7 * s.length : 1.0 * s.length;
    cairo_save(cr);
    // The limbs lie on the -y side of the string. Moving the bow down by 0.3 of its depth brings
    // it closer to the origin, about which callers turn and scale it.
    cairo_translate(cr, 0, 0.3 * depth);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    if (s.form == 1) {  // shortbow: a deep recurve, the tips flung back past the string
        cairo_move_to(cr, -half - 0.22, -0.2);
        cairo_curve_to(cr, -half - 0.05, 0.08, -half * 0.95, -depth * 0.15, -half * 0.7, -depth * 0.55);
        cairo_curve_to(cr, -half * 0.4, -depth * 1.05, half * 0.4, -depth * 1.05, half * 0.7, -depth * 0.55);
        cairo_curve_to(cr, half * 0.95, -depth * 0.15, half + 0.05, 0.08, half + 0.22, -0.2);
    } else {  // longbow: one long shallow arc
        cairo_move_to(cr, -half, 0.0);
        // With control points at 1.05 of the depth, the arc peaks at three quarters of that, about
        // 0.79. That is why the grip and the stone below are placed around 0.8 of the depth.
        cairo_curve_to(cr, -half * 0.6, -depth * 1.05, half * 0.6, -depth * 1.05, half, 0.0);
    }
    const double limb = (s.form == 1 ? 0.085 : 0.05) + 0.025 * (s.width - 0.8) / 0.55;
    cairo_set_line_width(cr, limb + 0.03);
    SetColor(cr, Darken(s.body.dark, 0.3));
    // The limb is stroked two or three times along one kept path: a dark, wider pass that remains
    // visible as an outline, the wood, and from rank four a thin inlay.
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, limb);
    LinearFill(cr, -1, 0, 1, 0, Lighten(s.body.base, 0.2), s.body.dark);
    cairo_stroke_preserve(cr);
    if (s.rarity >= 4) {  // inlaid trim along the back
        cairo_set_line_width(cr, limb * 0.3);
        SetColor(cr, WithAlpha(s.trim, 0.9));
        cairo_stroke(cr);
    }
    // Below rank four the inlay is skipped and the limb's path is still in place. Clearing it
    // stops the string's stroke from drawing over the limbs as well.
    cairo_new_path(cr);
    // The string is tied a little inside a shortbow's flung-back tips but exactly at the ends of a
    // longbow. The nocks below use the same positions.
    const double tipX = s.form == 1 ? half + 0.04 : half;
    cairo_move_to(cr, -tipX, s.form == 1 ? 0.02 : 0.0);
    cairo_line_to(cr, tipX, s.form == 1 ? 0.02 : 0.0);
    cairo_set_line_width(cr, 0.012);
    SetColor(cr, Rgba{1, 1, 1, 0.85});
    cairo_stroke(cr);
    // The grip, wrapped; a recurve has a thick riser around it.
    if (s.form == 1) {
        RoundedRect(cr, -0.28, -depth * 0.8 - 0.1, 0.56, 0.2, 0.08);
        LinearFill(cr, 0, -depth * 0.8 - 0.1, 0, -depth * 0.8 + 0.1, Lighten(s.body.base, 0.3), Darken(s.body.dark, 0.2));
        cairo_fill(cr);
    }
    RoundedRect(cr, -0.1, -depth * 0.8 - 0.08, 0.2, 0.16, 0.05);
    SetColor(cr, Hex(0x2A2430));
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {  // nocks, and wings on the finest
        cairo_arc(cr, side * tipX, s.form == 1 ? 0.02 : 0.0, 0.03, 0, 2 * kPi);
        SetColor(cr, s.trim);
        cairo_fill(cr);
        if (s.rarity >= 5) {
            const double x = side * half * 0.55, y = -depth * 0.85;
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + side * 0.1, y - 0.25, x + side * 0.3, y - 0.3, x + side * 0.42, y - 0.22);
            cairo_curve_to(cr, x + side * 0.3, y - 0.12, x + side * 0.15, y - 0.05, x, y);
            cairo_close_path(cr);
            SetColor(cr, WithAlpha(Lighten(s.trim, 0.2), 0.95));
            cairo_fill(cr);
        }
    }
    if (s.rarity >= 4) Gem(cr, 0, -depth * 0.8 - 0.12, 0.05 + 0.02 * (s.rarity - 4), s.gem);
    cairo_restore(cr);
}

// Both book forms share the cover, spine ridges, inner frame and emblem. A thick one adds pages,
// corner guards and ribbons, while a thin one has a clasp. The motes and their ring come after the
// restore, so they stay level while the book itself leans.
void Book(cairo_t* cr, const WeaponStyle& s, bool thick) {
    const Rgba cover = Mix(s.body.base, s.body.dark, 0.5);
    cairo_save(cr);
    cairo_rotate(cr, -0.4 + 0.25 * s.curve);
    const double w = 0.45 * s.width / 1.05, h = 0.56 * s.length;
    if (thick) {  // the page block shows along one edge
        // Painted before the cover and shifted by (0.08, 0.06), so only a strip along the right
        // and the foot remains visible once the cover is on.
        RoundedRect(cr, -w + 0.08, -h + 0.06, 2 * w, 2 * h, 0.05);
        SetColor(cr, Hex(0xF2E6C8));
        cairo_fill(cr);
        for (int i = 1; i < 5; ++i) {
            cairo_move_to(cr, -w + 0.08 + 2 * w, -h + 0.06 + i * 0.02);
            cairo_line_to(cr, -w + 0.08 + 2 * w, h + 0.06 - i * 0.02);
        }
        cairo_set_line_width(cr, 0.006);
        SetColor(cr, Hex(0xB8A884));
        cairo_stroke(cr);
    }
    RoundedRect(cr, -w, -h, 2 * w, 2 * h, 0.06);
    LinearFill(cr, -w, -h, w, h, Lighten(cover, 0.25), Darken(cover, 0.35));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.05);
    SetColor(cr, s.trim);
    cairo_stroke(cr);
    // Spine ridges, a clasp, corner guards.
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, -w + 0.06, -h * 0.6 + i * h * 0.6);
        cairo_line_to(cr, -w + 0.14, -h * 0.6 + i * h * 0.6);
    }
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, Darken(s.trim, 0.2));
    cairo_stroke(cr);
    if (!thick) {
        cairo_rectangle(cr, w - 0.04, -0.08, 0.16, 0.16);
        SetColor(cr, s.trim);
        cairo_fill(cr);
    } else {
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2) {
                cairo_move_to(cr, sx * w, sy * h);
                cairo_line_to(cr, sx * (w - 0.16), sy * h);
                cairo_line_to(cr, sx * w, sy * (h - 0.16));
                cairo_close_path(cr);
                SetColor(cr, s.trim);
                cairo_fill(cr);
            }
        for (int i = 0; i < 2; ++i) {  // ribbons hanging from the foot
            cairo_move_to(cr, -0.1 + i * 0.12, h);
            cairo_curve_to(cr, -0.12 + i * 0.12, h + 0.15, -0.05 + i * 0.12, h + 0.25, -0.1 + i * 0.14, h + 0.35);
            cairo_set_line_width(cr, 0.035);
            SetColor(cr, i ? s.gem.base : Lighten(s.trim, 0.2));
            cairo_stroke(cr);
        }
    }
    RoundedRect(cr, -w + 0.12, -h + 0.12, 2 * w - 0.24, 2 * h - 0.24, 0.04);
    cairo_set_line_width(cr, 0.02);
    SetColor(cr, WithAlpha(s.trim, 0.8));
    cairo_stroke(cr);
    // The emblem: a plain disc, then a set stone, then a star-set stone.
    if (s.rarity >= 5) StarPath(cr, 0, 0, 0.3, 0.14, 4 + s.pattern, 0.0);
    else if (s.rarity == 4) StarPath(cr, 0, 0, 0.22, 0.15, 6, 0.0);
    else cairo_arc(cr, 0, 0, 0.14, 0, 2 * kPi);
    SetColor(cr, WithAlpha(s.trim, 0.9));
    cairo_fill(cr);
    if (s.rarity >= 4) Gem(cr, 0, 0, 0.1 + 0.04 * (s.rarity - 4), s.gem);
    cairo_restore(cr);
    // Orbiting motes: more of them on the finer books.
    const int motes = s.rarity + s.pattern - 1;
    for (int i = 0; i < motes; ++i) {
        double a = i * 2 * kPi / motes + 0.3;
        cairo_arc(cr, 0.78 * std::cos(a), 0.78 * std::sin(a) * 0.5, 0.045, 0, 2 * kPi);
        SetColor(cr, s.gem.light);
        cairo_fill(cr);
    }
    if (s.rarity >= 4) {
        cairo_save(cr);
        // Flattened by half, which matches the 0.78 by 0.39 path of the motes above, so the line
        // passes through them.
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, 0.78, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 0.012);
        SetColor(cr, WithAlpha(s.gem.light, 0.6));
        cairo_stroke(cr);
    }
}

// Forms 0 and 1 are books and 2 is the spindle. Everything else falls to the orb at the end, which
// FormOf reaches only through the hash because no word names it.
void Catalyst(cairo_t* cr, const WeaponStyle& s) {
    if (s.form == 0 || s.form == 1) {
        Book(cr, s, s.form == 1);
        return;
    }
    if (s.form == 2) {  // spindle: a turned rod, whorls, a stone at the head
        cairo_save(cr);
        // Stands the rod up, leaning to the right: about -61 degrees for a curve of 0, and up to
        // 20 degrees either way for the extremes.
        cairo_rotate(cr, -kPi / 2 + 0.5 + 0.35 * s.curve);
        const Rgba wood = Mix(s.body.dark, Hex(0x7A5A3A), 0.5);
        const double tip = 0.35 + 0.3 * s.length;
        cairo_move_to(cr, -0.95, 0);
        cairo_curve_to(cr, -0.5, -0.05, 0.2, -0.05, tip, 0);
        cairo_curve_to(cr, 0.2, 0.05, -0.5, 0.05, -0.95, 0);
        cairo_close_path(cr);
        cairo_set_line_width(cr, 0.06);
        SetColor(cr, wood);
        cairo_stroke_preserve(cr);
        cairo_fill(cr);
        // The remainder keeps it to three whorls at most: patterns 0 to 3 give 1, 2, 3 and 1. Each
        // one further along is 20 percent smaller.
        for (int i = 0; i <= s.pattern % 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, -0.45 + 0.2 * s.curve + i * 0.2, 0);
            cairo_scale(cr, 0.07, (0.2 + 0.1 * (s.width - 0.8) / 0.55) * (1 - 0.2 * i));
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            LinearFill(cr, 0, -0.26, 0, 0.26, Lighten(s.trim, 0.3), Darken(s.trim, 0.35));
            cairo_fill(cr);
        }
        // Ranges from 0.14 for a narrow rank three to 0.34 for the widest rank five. Its centre is
        // then set 0.8 of a radius past the tip, so the rod's end stays sunk in the stone.
        const double orb = 0.14 + 0.1 * (s.width - 0.8) / 0.55 + 0.05 * (s.rarity - 3);
        const double ox = tip + orb * 0.8;
        if (s.guard >= 2) {  // a crown of prongs holding the stone
            for (int i = -1; i <= 1; ++i) {
                cairo_move_to(cr, tip - 0.02, i * 0.03);
                cairo_curve_to(cr, tip + 0.1, i * orb * 1.4, ox + i * 0.05, i * orb * 1.3, ox + orb * 0.9, i * orb * 0.6);
            }
            cairo_set_line_width(cr, 0.035);
            SetColor(cr, s.trim);
            cairo_stroke(cr);
        }
        Glow(cr, ox, 0, orb * 3, WithAlpha(s.gem.accent, 0.5));
        cairo_arc(cr, ox, 0, orb, 0, 2 * kPi);
        RadialFill(cr, ox - 0.06, -0.06, orb * 1.4, Lighten(s.gem.light, 0.5), s.gem.base);
        cairo_fill(cr);
        for (int i = 0; i < s.rarity - 2; ++i) {
            cairo_save(cr);
            cairo_translate(cr, ox, 0);
            // An ellipse looks the same after half a turn, so dividing pi by the number of rings
            // spreads them evenly. Rank three has one ring and rank five has three; at rank two
            // the loop does not run, so nothing is divided by zero.
            cairo_rotate(cr, i * kPi / (s.rarity - 2) + 0.3 + s.curve);
            cairo_scale(cr, 1, 0.3);
            cairo_arc(cr, 0, 0, orb * 1.6, 0, 2 * kPi);
            cairo_restore(cr);
            cairo_set_line_width(cr, 0.025);
            SetColor(cr, s.trim);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        return;
    }
    // An orb in a cage of rings.
    Glow(cr, 0, 0, 0.9, WithAlpha(s.gem.accent, 0.5));
    cairo_arc(cr, 0, 0, 0.42 * s.width / 1.05, 0, 2 * kPi);
    RadialFill(cr, -0.15, -0.15, 0.55, Lighten(s.gem.light, 0.5), s.gem.base);
    cairo_fill(cr);
    // One ring fewer than the rank, spread over half a turn. Four rings at rank five stand 45
    // degrees apart.
    for (int i = 0; i < s.rarity - 1; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / (s.rarity - 1));
        cairo_scale(cr, 1, 0.35);
        cairo_arc(cr, 0, 0, 0.5, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 0.035);
        SetColor(cr, s.trim);
        cairo_stroke(cr);
    }
    Sparkle(cr, -0.14, -0.16, 0.14, Rgba{1, 1, 1, 0.95});
}

}  // namespace

// Derives the whole design from the record, so a weapon looks the same in its portrait and its
// splash. As in MakeLook, the order of the draws is part of the result, and inserting one
// redesigns whatever is drawn after it.
WeaponStyle WeaponStyleOf(const Record& r) {
    const std::uint64_t seed = SeedOf(r, "weapon");
    Rng v(seed | 1);
    static const std::uint32_t kMetals[] = {0xC8D2E0, 0xE8D7A8, 0x8A86A2, 0xD9E7F2, 0xC9A27A, 0xA8C8C0};
    WeaponStyle s;
    s.cls = WeaponClass(r);
    s.rarity = r.rarity;
    s.form = FormOf(s.cls, r.name, seed >> 7);
    // Drawn even when the record has a stone number and the value goes unused. That keeps the
    // later draws the same whether the record was made with a catalogue position or not.
    const int drawn = v.Int(0, 7);
    // In a catalogue, the stones of one kind and rarity go round the seven
    // elements in id order, from a start of the group's own.
    const int element = r.stone >= 0 ? (r.stone + 2 * s.cls + r.rarity) % 7 : drawn;
    s.gem = ElementPalette(1 + element);
    s.body = ElementPalette(1 + v.Int(0, 7));
    // The table has six metals, so this needs Int to leave out its upper bound. A metal added to
    // the table needs the bound raised with it.
    Rgba metal = Hex(kMetals[v.Int(0, 6)]);
    // A plain weapon is plain steel; the finer ones take on their stone's hue.
    if (r.rarity <= 3) metal = Mix(metal, Hex(0x9A9AA0), 0.35);
    else metal = Mix(metal, s.gem.light, r.rarity >= 5 ? 0.3 : 0.15);
    s.metal = metal;
    s.trim = r.rarity >= 5 ? Hex(0xF2C14E) : r.rarity == 4 ? Mix(Hex(0xC9B6E8), Hex(0xD8DCE8), 0.5) : Hex(0x8C7A62);
    s.length = v.Range(0.82, 1.08);
    s.width = v.Range(0.8, 1.35);
    // Draws a second time instead of stretching the first value, so swords and polearms use one
    // draw more than the other classes before their curve, guard and pommel are chosen.
    if (s.cls == 4 || s.cls == 3) s.width = v.Range(0.8, 1.8);  // slim blades gain room to differ
    s.curve = v.Range(-1.0, 1.0);
    s.guard = v.Int(0, 4);
    s.pommel = v.Int(0, 3);
    s.pattern = v.Int(0, 4);
    return s;
}

void DrawWeapon(cairo_t* cr, const WeaponStyle& s) {
    // A class outside 0 to 3 is drawn as a sword, including the -1 that WeaponClass gives for a
    // record with no weapon type.
    switch (s.cls) {
    case 0: Bow(cr, s); break;
    case 1: Catalyst(cr, s); break;
    case 2: Greatsword(cr, s); break;
    case 3: Polearm(cr, s); break;
    default: Sword(cr, s); break;
    }
}

void DrawWeapon(cairo_t* cr, int cls, const Palette& p, Rgba trim, std::uint64_t variant) {
    WeaponStyle s;
    s.cls = cls;
    // A variant of zero asks for the class's first form, and any other value is reduced to a valid
    // one. For class 1, variant 5 gives 5 % 4 = 1, the thick book.
    s.form = variant ? static_cast<int>(variant % static_cast<std::uint64_t>(kFormsPerClass[cls < 0 || cls > 4 ? 4 : cls])) : 0;
    // Rank four turns on the stones and inlays but not the wings and runes of rank five. Curve,
    // guard, pommel and pattern keep their defaults, so icons of one class and form differ only in
    // their colours.
    s.rarity = 4;
    s.gem = p;
    s.body = p;
    s.metal = Mix(Hex(0xC8D2E0), p.light, 0.25);
    s.trim = trim;
    s.width = 1.05;
    DrawWeapon(cr, s);
}

}  // namespace fig

namespace {
using namespace fig;

// The half figure, head centre at the origin, head radius 1. `rim` adds the
// element-coloured light on the right edge.
void DrawBust(cairo_t* cr, const Look& k, std::uint64_t seed, bool rim) {
    // The head (with its hair and hat) tilts about the neck; a small body
    // sits closer under a big head.
    const double bodyScale = k.body == 5 ? 0.72 : k.body == 3 ? 1.05 : 1.0;
    // Turns about (0, 1), the tip of the chin, so the head tilts without sliding off the neck. The
    // back and front halves of the head are painted in separate passes and both must use this, or
    // hair and hat would come apart.
    auto tiltHead = [&] {
        cairo_translate(cr, 0, 1.0);
        cairo_rotate(cr, k.tilt);
        cairo_translate(cr, 0, -1.0);
    };
    // Scales about y = 0.9, within the neck, so the body shrinks toward the head and not away from
    // it. For the small body the top of the chest moves from 1.15 to 0.9 + 0.25 * 0.72 = 1.08.
    auto bodySpace = [&] {
        cairo_translate(cr, 0, 0.9);
        cairo_scale(cr, bodyScale, bodyScale);
        cairo_translate(cr, 0, -0.9);
    };
    // From here the figure is built from back to front: cape, rear headwear and hair, torso, then
    // ears, head, face, fringe and front headwear. Each pass has its own save and restore because
    // the head and body transforms must not add up.
    cairo_save(cr);
    bodySpace();
    CapeBehind(cr, k);
    cairo_restore(cr);
    cairo_save(cr);
    tiltHead();
    HeadwearBack(cr, k);
    BackHair(cr, k);
    cairo_restore(cr);
    cairo_save(cr);
    bodySpace();
    Torso(cr, k);
    cairo_restore(cr);
    cairo_save(cr);
    tiltHead();
    for (int side = -1; side <= 1; side += 2) {  // ears
        cairo_save(cr);
        // The ears are centred just outside the edge of the face, and the head is painted over
        // their inner halves. They do not need to fit its curve.
        cairo_translate(cr, side * 0.84, 0.2);
        cairo_scale(cr, 0.14, 0.22);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColor(cr, Darken(k.skin, 0.08));
        cairo_fill(cr);
    }
    HeadPath(cr, k.soft);
    RadialFill(cr, -0.3, -0.35, 1.6, Lighten(k.skin, 0.15), Darken(k.skin, 0.12));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, WithAlpha(Darken(k.skin, 0.45), 0.7));
    cairo_stroke(cr);
    Face(cr, k);
    FrontHair(cr, k, seed);
    HeadwearFront(cr, k);
    if (rim) {
        cairo_save(cr);
        // Limits the second head outline to x above 0.55, so only the right edge catches the
        // light. It is the last thing drawn and lies over hair and headwear.
        cairo_rectangle(cr, 0.55, -1.4, 2.0, 5.0);
        cairo_clip(cr);
        HeadPath(cr, k.soft);
        cairo_set_line_width(cr, 0.06);
        SetColor(cr, WithAlpha(ElementPalette(k.element).light, 0.55));
        cairo_stroke(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// The character's home behind them, as a dark silhouette across the lower
// part of a picture `w` x `h`: each place has its own skyline.
void Homeland(cairo_t* cr, double w, double h, const std::string& place, int element, double alpha) {
    const Palette& p = ElementPalette(element);
    // The silhouette is gathered as one path, filled opaque inside a group and faded as a whole,
    // so overlapping towers or clouds do not show darker patches. A place that matches no branch
    // leaves the path empty and paints nothing.
    cairo_push_group(cr);
    cairo_new_path(cr);
    if (place == "the Deep Wells") {  // round well-heads and an arch
        for (int i = 0; i < 3; ++i) {
            const double x = w * (0.15 + 0.35 * i), y = h * 0.72;
            cairo_rectangle(cr, x - w * 0.1, y, w * 0.2, h - y);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, w * 0.12, h * 0.04);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
        }
        cairo_move_to(cr, w * 0.38, h);
        cairo_line_to(cr, w * 0.38, h * 0.5);
        cairo_arc(cr, w * 0.5, h * 0.5, w * 0.12, kPi, 2 * kPi);
        cairo_line_to(cr, w * 0.62, h);
        cairo_close_path(cr);
    } else if (place == "the Stone Stair") {  // steps climbing to the right
        cairo_move_to(cr, 0, h);
        for (int i = 0; i < 7; ++i) {
            // Each turn adds a riser and a tread, with heights going from 0.9 of the picture down
            // to 0.48. The path then drops to the lower right corner so that the area under the
            // stair is filled.
            cairo_line_to(cr, w * i / 7.0, h * (0.9 - 0.07 * i));
            cairo_line_to(cr, w * (i + 1) / 7.0, h * (0.9 - 0.07 * i));
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
    } else if (place == "the Green Hollow") {  // rolling hills round a dip
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, h * 0.55);
        cairo_curve_to(cr, w * 0.2, h * 0.5, w * 0.3, h * 0.85, w * 0.5, h * 0.85);
        cairo_curve_to(cr, w * 0.7, h * 0.85, w * 0.8, h * 0.5, w, h * 0.58);
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
    } else if (place == "the High Winds") {  // a cliff on the left under long clouds
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, h * 0.35);
        cairo_line_to(cr, w * 0.18, h * 0.4);
        cairo_line_to(cr, w * 0.24, h * 0.7);
        cairo_line_to(cr, w * 0.3, h);
        cairo_close_path(cr);
        for (int i = 0; i < 3; ++i) RoundedRect(cr, w * (0.45 + 0.1 * i), h * (0.12 + 0.12 * i), w * 0.5, h * 0.05, h * 0.025);
    } else if (place == "Embers") {  // a smoking cone
        cairo_move_to(cr, w * 0.05, h);
        cairo_line_to(cr, w * 0.4, h * 0.5);
        cairo_line_to(cr, w * 0.6, h * 0.5);
        cairo_line_to(cr, w * 0.95, h);
        cairo_close_path(cr);
        for (int i = 0; i < 3; ++i) cairo_arc(cr, w * (0.5 + 0.06 * i), h * (0.4 - 0.1 * i), w * (0.05 + 0.02 * i), 0, 2 * kPi);
    } else if (place == "Hoarfrost") {  // a stand of pines
        for (int i = 0; i < 5; ++i) {
            const double x = w * (0.05 + 0.225 * i), top = h * (i % 2 ? 0.5 : 0.6);
            cairo_move_to(cr, x, top);
            cairo_line_to(cr, x + w * 0.1, h);
            cairo_line_to(cr, x - w * 0.1, h);
            cairo_close_path(cr);
        }
    } else if (place == "Thunderheads") {  // towers of cloud
        for (int i = 0; i < 4; ++i) {
            const double x = w * (0.12 + 0.25 * i), top = h * (0.3 + 0.1 * (i % 2));
            cairo_rectangle(cr, x - w * 0.08, top, w * 0.16, h - top);
            cairo_arc(cr, x, top, w * 0.08, 0, 2 * kPi);
            cairo_arc(cr, x + w * 0.07, top + h * 0.05, w * 0.07, 0, 2 * kPi);
        }
    }
    SetColor(cr, Darken(p.dark, 0.35));
    cairo_fill(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// The element's own scenery at the foot and sides of a picture `w` x `h`.
void Scenery(cairo_t* cr, double w, double h, int element, std::uint64_t seed, double alpha) {
    const Palette& p = ElementPalette(element);
    // MakeSplash gives Backdrop and Scenery the same seed, and MakePortrait does so for its
    // sparkles. Changing the bits here gives the scenery a sequence of its own, so its shapes do
    // not line up with theirs.
    Rng rng(seed ^ 0x5CE7E);
    // As in Homeland, the group lets `alpha` fade the finished scene in one go. Pushing a group
    // also saves the drawing state and popping it restores it, so line caps and widths set in the
    // cases do not leak out.
    cairo_push_group(cr);
    switch (element) {
    case 1:  // fire: tongues of flame rising from below, and embers
        for (int i = 0; i < 9; ++i) {
            const double x = w * (i + rng.Range(-0.3, 0.3)) / 8, top = h * rng.Range(0.55, 0.8), half = w * rng.Range(0.05, 0.1);
            cairo_move_to(cr, x - half, h);
            cairo_curve_to(cr, x - half * 1.2, h * 0.9, x - half * 0.2, top + h * 0.1, x + half * 0.3, top);
            cairo_curve_to(cr, x + half * 0.4, top + h * 0.12, x + half * 1.3, h * 0.88, x + half, h);
            cairo_close_path(cr);
            LinearFill(cr, 0, top, 0, h, WithAlpha(p.light, 0.8), WithAlpha(p.dark, 0.9));
            cairo_fill(cr);
        }
        for (int i = 0; i < 18; ++i) {
            cairo_arc(cr, rng.Range(0, w), rng.Range(h * 0.2, h), rng.Range(w * 0.004, w * 0.01), 0, 2 * kPi);
            SetColor(cr, WithAlpha(p.accent, 0.9));
            cairo_fill(cr);
        }
        break;
    case 2:  // water: rolling waves in bands
        for (int band = 0; band < 4; ++band) {
            // Four bands begin at 0.72, 0.8, 0.88 and 0.96 of the height, each filled down to the
            // bottom edge. They are translucent, so the water deepens where they overlap, and a
            // separate phase keeps the crests from stacking.
            const double y = h * (0.72 + band * 0.08), amp = h * 0.02, phase = rng.Range(0, 2 * kPi);
            cairo_move_to(cr, 0, h);
            for (int i = 0; i <= 24; ++i) {
                const double x = w * i / 24.0;
                cairo_line_to(cr, x, y + amp * std::sin(phase + i * 0.8));
            }
            cairo_line_to(cr, w, h);
            cairo_close_path(cr);
            SetColor(cr, WithAlpha(Mix(p.light, p.dark, band / 3.0), 0.45));
            cairo_fill(cr);
        }
        break;
    case 3:  // wind: long sweeping streaks and curls
        for (int i = 0; i < 7; ++i) {
            const double y = h * rng.Range(0.1, 0.95), x0 = rng.Range(-w * 0.2, w * 0.4);
            cairo_move_to(cr, x0, y);
            cairo_curve_to(cr, x0 + w * 0.3, y - h * 0.06, x0 + w * 0.5, y + h * 0.05, x0 + w * 0.75, y - h * 0.02);
            // The circle is centred 0.05 h above y with a radius of 0.03 h, so at pi / 2, its
            // lowest point, it starts at y - 0.02 h. That is where the streak ends, so the curl
            // continues the line without a joint.
            cairo_arc(cr, x0 + w * 0.75, y - h * 0.05, h * 0.03, kPi / 2, kPi * 2.2);
            cairo_set_line_width(cr, w * rng.Range(0.006, 0.014));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            SetColor(cr, WithAlpha(p.light, 0.75));
            cairo_stroke(cr);
        }
        break;
    case 4:  // lightning: bolts forking down the sky
        for (int i = 0; i < 3; ++i) {
            double x = w * rng.Range(0.05, 0.95), y = 0;
            cairo_move_to(cr, x, y);
            // Each step moves down by at least 0.05 of the height, so the loop ends, and the bolt
            // stops somewhere between 0.85 and 0.95 of the way down.
            while (y < h * 0.85) {
                x += w * rng.Range(-0.08, 0.08);
                y += h * rng.Range(0.05, 0.1);
                cairo_line_to(cr, x, y);
            }
            cairo_set_line_width(cr, w * 0.012);
            SetColor(cr, WithAlpha(p.accent, 0.85));
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, w * 0.004);
            SetColor(cr, Rgba{1, 1, 1, 0.9});
            cairo_stroke(cr);
        }
        break;
    case 5:  // growth: vines climbing the sides, leaves on them
        for (int side = 0; side < 2; ++side) {
            const double x = side ? w * 0.95 : w * 0.05;
            cairo_move_to(cr, x, h);
            // The sign taken from `side` mirrors the vine, so both lean in from their own edge of
            // the picture. The leaves below use the same sign to stay on the inner side.
            cairo_curve_to(cr, x + (side ? -1 : 1) * w * 0.15, h * 0.7, x - (side ? -1 : 1) * w * 0.05, h * 0.4,
                           x + (side ? -1 : 1) * w * 0.1, h * 0.1);
            cairo_set_line_width(cr, w * 0.012);
            SetColor(cr, WithAlpha(p.dark, 0.8));
            cairo_stroke(cr);
            for (int i = 0; i < 7; ++i) {
                const double ly = h * (0.2 + 0.11 * i), lx = x + (side ? -1 : 1) * w * rng.Range(0.0, 0.1);
                cairo_save(cr);
                cairo_translate(cr, lx, ly);
                cairo_rotate(cr, rng.Range(-1.2, 1.2));
                cairo_scale(cr, w * 0.05, w * 0.022);
                cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(cr);
                SetColor(cr, WithAlpha(i % 2 ? p.base : p.light, 0.85));
                cairo_fill(cr);
            }
        }
        break;
    case 6:  // ice: shards rising from the ground and falling snow
        for (int i = 0; i < 8; ++i) {
            const double x = w * rng.Range(0, 1), top = h * rng.Range(0.6, 0.85), half = w * rng.Range(0.025, 0.05);
            cairo_move_to(cr, x - half, h);
            // The point is moved at random but no further than the base is wide, so a shard may
            // lean without overhanging its foot.
            cairo_line_to(cr, x + rng.Range(-half, half), top);
            cairo_line_to(cr, x + half, h);
            cairo_close_path(cr);
            LinearFill(cr, x - half, top, x + half, h, WithAlpha(Hex(0xFFFFFF), 0.85), WithAlpha(p.dark, 0.7));
            cairo_fill(cr);
        }
        for (int i = 0; i < 30; ++i) {
            cairo_arc(cr, rng.Range(0, w), rng.Range(0, h), rng.Range(w * 0.003, w * 0.008), 0, 2 * kPi);
            SetColor(cr, Rgba{1, 1, 1, 0.85});
            cairo_fill(cr);
        }
        break;
    case 7:  // stone: floating rocks and a ridge of pillars
        for (int i = 0; i < 6; ++i) {
            // Pillars keep a fixed spacing from 0.08 to 0.93 of the width and vary only in height
            // and thickness, which makes an even ridge. The floating rocks below are placed
            // freely.
            const double x = w * (0.08 + 0.17 * i), top = h * rng.Range(0.7, 0.86), half = w * rng.Range(0.04, 0.07);
            cairo_rectangle(cr, x - half, top, 2 * half, h - top);
            LinearFill(cr, x - half, 0, x + half, 0, WithAlpha(p.light, 0.7), WithAlpha(p.dark, 0.85));
            cairo_fill(cr);
        }
        for (int i = 0; i < 5; ++i) {
            const double x = w * rng.Range(0.05, 0.95), y = h * rng.Range(0.1, 0.6), r = w * rng.Range(0.02, 0.045);
            cairo_move_to(cr, x - r, y);
            cairo_line_to(cr, x - r * 0.3, y - r * 0.8);
            cairo_line_to(cr, x + r, y - r * 0.4);
            cairo_line_to(cr, x + r * 0.6, y + r * 0.7);
            cairo_close_path(cr);
            SetColor(cr, WithAlpha(p.dark, 0.75));
            cairo_fill(cr);
        }
        break;
    default:
        break;
    }
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

// Fills the entire canvas, so it has to come before anything else in a splash. The layers go from
// the gradient through halo, rays and lights to the vignette, and the vignette therefore darkens
// the corners of the background but not the figure.
void Backdrop(cairo_t* cr, double w, double h, int element, int rarity, std::uint64_t seed) {
    const Palette& p = ElementPalette(element);
    Rng rng(seed);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
    Rgba top = Darken(p.dark, 0.35), mid = Mix(p.dark, p.base, 0.45), bottom = Mix(p.base, p.light, 0.35);
    cairo_pattern_add_color_stop_rgba(g, 0, top.r, top.g, top.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.6, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, bottom.r, bottom.g, bottom.b, 1);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Big halo behind the figure, tinted by rarity.
    Glow(cr, w * 0.5, h * 0.38, w * 0.7, WithAlpha(Mix(p.light, RarityColor(rarity), 0.35), 0.55));
    // Light rays.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.38);
    for (int i = 0; i < 12; ++i) {
        // Twelve wedges of 0.09 radians, set 30 degrees apart and each shifted by up to 0.1, so
        // they look uneven but cannot overlap. The gradient fades to nothing at one picture width,
        // before the wedges end at 1.2.
        double a = i * 2 * kPi / 12 + rng.Range(-0.1, 0.1);
        cairo_move_to(cr, 0, 0);
        cairo_arc(cr, 0, 0, w * 1.2, a, a + 0.09);
        cairo_close_path(cr);
    }
    RadialFill(cr, 0, 0, w * 1.0, WithAlpha(p.accent, 0.22), WithAlpha(p.accent, 0));
    cairo_fill(cr);
    cairo_restore(cr);
    // Drifting emblems and bokeh.
    for (int i = 0; i < 26; ++i) {
        double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(w * 0.01, w * 0.05);
        Glow(cr, x, y, r * 2, WithAlpha(p.light, rng.Range(0.1, 0.35)));
    }
    for (int i = 0; i < 9; ++i) {
        double x = rng.Range(0, w), y = rng.Range(0, h), r = rng.Range(w * 0.02, w * 0.045);
        cairo_push_group(cr);
        ElementGlyph(cr, element, x, y, r);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.35);
    }
    for (int i = 0; i < 14; ++i)
        Sparkle(cr, rng.Range(0, w), rng.Range(0, h * 0.8), rng.Range(w * 0.008, w * 0.025),
                WithAlpha(Lighten(RarityColor(rarity), 0.5), 0.9));
    // Floor light and a vignette keep every splash framed the same way.
    cairo_save(cr);
    cairo_translate(cr, w * 0.5, h * 0.97);
    cairo_scale(cr, w * 0.6, h * 0.08);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    RadialFill(cr, w * 0.5, h * 0.97, w * 0.6, WithAlpha(p.light, 0.5), WithAlpha(p.light, 0));
    cairo_fill(cr);
    // For a 560 by 784 splash the shading begins 252 pixels from the centre and would be full at
    // 588. A corner is about 482 away, so it gets roughly 0.38 black and not the full 0.55.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.45, w / 2, h / 2, std::max(w, h) * 0.75);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}


// Weapons carry no element of their own; their art takes the palette of
// their rarity so a gold weapon reads as gold at a glance.
int ArtElement(const Record& r) {
    // Characters, and weapons that do name an element, keep their own. Only weapons with element 0
    // are given a palette by rank, and the number returned is used just for colours, not written
    // back to the record.
    if (!r.IsWeapon() || r.element != 0) return r.element;
    return r.rarity >= 5 ? 7 : r.rarity == 4 ? 4 : 2;
}

// Where a weapon's stone is set, in its own drawing units.
std::pair<double, double> StoneAt(const WeaponStyle& s) {
    // Fixed points, not computed from the style's proportions. They only place the soft light
    // behind a portrait's weapon, where being near the stone is enough.
    switch (s.cls) {
    case 0: return {0, -0.45};
    case 1: return {s.form == 2 ? 0.4 : 0.0, s.form == 2 ? -0.55 : 0.0};
    case 2: return {0.15, 0};   // the stone is at the guard; its light runs up the blade
    case 3: return {0.45, 0};
    default: return {0.1, 0};
    }
}

// The weapon's length in head units, by pose: over the shoulder, upright,
// across the body.
constexpr double kPoseScale[] = {3.0, 2.6, 2.8};

// The character's weapon in the splash's pose, in head units of the bust.
void HeldWeapon(cairo_t* cr, const Record& r, const Look& k) {
    // Draws through a copy of the record whose weapon type is the held class, so WeaponStyleOf can
    // be used unchanged. The character's own name and id seed the design, which makes it stable
    // for that character.
    if (k.held < 0) return;
    Record w = r;
    w.weaponType = k.held + 1;
    WeaponStyle s = WeaponStyleOf(w);
    // Replaces the rolled stone and trim with the character's element and trim, so that weapon and
    // outfit match. The metal was already tinted by the rolled stone and keeps that tint.
    s.gem = ElementPalette(k.element);
    s.trim = k.trim;
    cairo_save(cr);
    if (k.held == 1) {  // a catalyst floats by the shoulder
        cairo_translate(cr, k.pose == 1 ? -1.95 : 1.95, 0.9);
        cairo_scale(cr, 0.95, 0.95);
    } else if (k.pose == 0) {  // over the shoulder, behind
        cairo_translate(cr, 0.6, 2.4);
        cairo_rotate(cr, -kPi * 0.3);
        // The scale applies to a weapon that runs from -1 to +1, so a factor of 3.0 gives about
        // six head units from end to end.
        cairo_scale(cr, kPoseScale[0], kPoseScale[0]);
    } else if (k.pose == 1) {  // held upright at the side
        cairo_translate(cr, 2.25, 2.2);
        cairo_rotate(cr, -kPi * 0.5 + 0.12);
        cairo_scale(cr, kPoseScale[1], kPoseScale[1]);
    } else {  // lowered across the body
        cairo_translate(cr, -0.2, 3.6);
        cairo_rotate(cr, -0.35);
        cairo_scale(cr, kPoseScale[2], kPoseScale[2]);
    }
    Glow(cr, 0.4, 0, 0.8, WithAlpha(ElementPalette(k.element).accent, 0.25));
    DrawWeapon(cr, s);
    cairo_restore(cr);
}

// The hand that grips the weapon when it is held in front.
void HoldingHand(cairo_t* cr, const Look& k) {
    // No hand is drawn for a floating catalyst, nor for a weapon behind the shoulder where the
    // grip is hidden.
    if (k.held < 0 || k.held == 1 || k.pose == 0) return;
    double x = 0, y = 0;
    if (k.pose == 1) {
        // Finds the point 0.7 back from the weapon's middle toward the grip, by hand, because
        // HeldWeapon's transform is gone by now. It comes to about (2.03, 4.01) here and (-2.04,
        // 4.27) in the other pose. The offsets and angles repeat those in HeldWeapon and must be
        // changed together with them.
        x = 2.25 + std::cos(-kPi * 0.5 + 0.12) * -0.7 * kPoseScale[1];
        y = 2.2 + std::sin(-kPi * 0.5 + 0.12) * -0.7 * kPoseScale[1];
    } else {
        x = -0.2 + std::cos(-0.35) * -0.7 * kPoseScale[2];
        y = 3.6 + std::sin(-0.35) * -0.7 * kPoseScale[2];
    }
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 0.3, 0.24);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    RadialFill(cr, x - 0.1, y - 0.1, 0.4, Lighten(k.skin, 0.1), Darken(k.skin, 0.2));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, Darken(k.skin, 0.45));
    cairo_stroke(cr);
    cairo_arc(cr, x, y + 0.25, 0.28, kPi * 1.15, kPi * 1.85);  // the cuff above it
    cairo_set_line_width(cr, 0.12);
    SetColor(cr, k.trim);
    cairo_stroke(cr);
}

}  // namespace

// Mixes name, id and purpose, so each use of a record has a repeatable seed of its own. The text
// in `what` is part of the result: "hair" has to be spelled the same in all three pictures, and
// changing any such word redraws what depends on it.
std::uint64_t fig::SeedOf(const Record& r, std::string_view what) {
    return Hash64(what, Hash64(r.name, static_cast<std::uint64_t>(r.id) + 1));
}

void MakePortrait(const Record& r, const std::string& path) {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    const Palette& p = ElementPalette(ArtElement(r));
    RoundedRect(cr, 4, 4, 248, 248, 36);
    // The clip stays for the whole card and leaves the corners outside it transparent. The path is
    // kept because the same rounded square is then filled as the background.
    cairo_clip_preserve(cr);
    LinearFill(cr, 0, 0, 0, 256, Mix(p.dark, p.base, 0.5), Mix(p.base, p.light, 0.4));
    cairo_fill(cr);
    Glow(cr, 128, 110, 150, WithAlpha(p.light, 0.6));
    Rng rng(SeedOf(r, "portrait"));
    for (int i = 0; i < 6; ++i)
        Sparkle(cr, rng.Range(20, 236), rng.Range(20, 150), rng.Range(4, 9), WithAlpha(Hex(0xFFFFFF), 0.8));
    cairo_save(cr);
    if (r.IsWeapon()) {
        const WeaponStyle s = WeaponStyleOf(r);
        if (r.rarity >= 5) Glow(cr, 128, 128, 120, WithAlpha(RarityColor(r.rarity), 0.5));
        // Each weapon leans at its own angle, so a row of one kind is not a
        // row of parallel lines.
        Rng lean(SeedOf(r, "lean"));
        cairo_translate(cr, 128, 128);
        // Starts from 45 degrees, with the tip to the upper right, and varies by up to 0.35
        // radians, about 20 degrees, to either side.
        cairo_rotate(cr, -kPi / 4 + lean.Range(-0.35, 0.35));
        // A weapon about two units long becomes some 240 pixels, which nearly fills the 256 pixel
        // card.
        cairo_scale(cr, 120, 120);
        // The stone's light spills over the card from where the stone sits.
        const auto [gx, gy] = StoneAt(s);
        // A group larger than the seven stones goes round again in their deep tones.
        const Rgba stone = (r.stone / 7) % 2 ? s.gem.dark : s.gem.base;
        cairo_arc(cr, gx, gy, 1.5, 0, 2 * kPi);
        RadialFill(cr, gx, gy, 1.5, WithAlpha(stone, s.rarity >= 4 ? 0.5 : 0.4), WithAlpha(stone, 0));
        cairo_fill(cr);
        Glow(cr, gx, gy, 0.95, WithAlpha(stone, s.rarity >= 4 ? 0.65 : 0.4));
        DrawWeapon(cr, s);
    } else {
        // The skyline and scenery are measured in pixels and have to be drawn before the translate
        // and scale below, which switch to head units.
        Homeland(cr, 256, 256, r.place, r.element, 0.55);
        Scenery(cr, 256, 256, r.element, SeedOf(r, "portrait"), 0.45);
        const Look k = MakeLook(r);
        // A big head in a small frame sits a little higher and smaller.
        const double scale = k.body == 5 ? 58 : 64;
        // Tall shapes move the figure down by 8 pixels. The wide hat's crown reaches y = -1.75,
        // and at 64 pixels a unit its top then lies 8 pixels below the card's edge, where it would
        // otherwise touch it.
        cairo_translate(cr, 128, k.headwear == 2 || k.headwear == 5 || k.hairStyle == 7 ? 120 : 112);
        cairo_scale(cr, scale, scale);
        DrawBust(cr, k, SeedOf(r, "hair"), true);
    }
    cairo_restore(cr);
    c.WritePng(path);
}

void MakeSplash(const Record& r, const std::string& path) {
    const int w = 560, h = 784;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Backdrop(cr, w, h, ArtElement(r), r.rarity, SeedOf(r, "splash"));
    cairo_save(cr);
    if (r.IsWeapon()) {
        Glow(cr, w / 2.0, h * 0.45, w * 0.55, WithAlpha(RarityColor(r.rarity), 0.55));
        // Nearly upright: the result grid shows only the middle strip of
        // this picture, and a steep weapon still fits in it whole.
        cairo_translate(cr, w / 2.0, h * 0.47);
        cairo_rotate(cr, -kPi * 0.42);
        cairo_scale(cr, h * 0.42, h * 0.42);
        DrawWeapon(cr, WeaponStyleOf(r));
    } else {
        Homeland(cr, w, h, r.place, r.element, 0.45);
        Scenery(cr, w, h, r.element, SeedOf(r, "splash"), 0.8);
        const Look k = MakeLook(r);
        // The pose leans the figure toward the side its weapon is not on.
        const double lean = k.pose == 1 ? -0.05 : k.pose == 2 ? 0.04 : 0.02;
        cairo_translate(cr, w / 2.0 + (k.pose == 1 ? -w * 0.06 : 0), h * 0.33);
        cairo_rotate(cr, lean);
        // One head unit is about 101 pixels, so the space below the head's centre shows a little
        // over five units, enough for the whole half figure.
        cairo_scale(cr, w * 0.18, w * 0.18);
        // A weapon over the shoulder, or a floating catalyst in any pose, goes behind the figure.
        // Other held weapons are drawn after it, and the hand last of all so that it closes over
        // the grip. The two conditions are opposites, so the weapon is drawn once.
        if (k.pose == 0 || k.held == 1) HeldWeapon(cr, r, k);
        DrawBust(cr, k, SeedOf(r, "hair"), true);
        if (k.pose != 0 && k.held != 1) HeldWeapon(cr, r, k);
        HoldingHand(cr, k);
    }
    cairo_restore(cr);
    c.WritePng(path);
}

void MakeConstellation(const Record& r, int index, const std::string& path) {
    const int s = 320;
    // Line widths and star sizes are written for a 512 pixel medallion and scaled to the real one.
    // At 320 the factor is 0.625, so the 2.5 line comes out near 1.6 pixels.
    const double u = s / 512.0;
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    const Palette& p = ElementPalette(r.element);
    // Round medallion: the corners stay transparent.
    cairo_arc(cr, s / 2.0, s / 2.0, s * 0.49, 0, 2 * kPi);
    // Stays in force to the end of the function, so the background, the ghost and the stars are
    // all trimmed to the disc.
    cairo_clip(cr);
    RadialFill(cr, s / 2.0, s / 2.0, s * 0.75, Mix(p.dark, p.base, 0.35), Darken(p.dark, 0.75));
    cairo_paint(cr);
    // The index is part of the seed, so each level of one character has its own sky and its own
    // constellation, while the figure behind it stays the same.
    Rng rng(SeedOf(r, "con" + std::to_string(index)));
    for (int i = 0; i < 70; ++i) {
        cairo_arc(cr, rng.Range(0, s), rng.Range(0, s), rng.Range(0.5, 1.6), 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, rng.Range(0.2, 0.8)});
        cairo_fill(cr);
    }
    // Faint figure behind the stars: the same character, growing brighter with level.
    cairo_push_group(cr);
    // The move to head units needs no save of its own: pushing the group saved the state and
    // popping it brings pixel units back for the stars.
    cairo_translate(cr, s / 2.0, s * 0.36);
    cairo_scale(cr, s * 0.16, s * 0.16);
    DrawBust(cr, MakeLook(r), SeedOf(r, "hair"), false);
    cairo_pop_group_to_source(cr);
    // The ghost starts at 16 percent and gains 5 for each level, so index 3 shows it at 31
    // percent. The group makes the whole bust fade evenly, without its hidden layers showing
    // through.
    cairo_paint_with_alpha(cr, 0.16 + 0.05 * index);
    // The constellation: index + 4 stars joined in a path.
    int n = index + 4;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
        // The stars go round the centre in even steps, each shifted by up to 0.35 radians and set
        // at a random distance, so the line wanders but still circles the figure. The path is not
        // closed, so the last star does not join the first.
        double a = i * 2 * kPi / n + rng.Range(-0.35, 0.35);
        double rad = s * rng.Range(0.22, 0.38);
        pts.emplace_back(s / 2.0 + rad * std::cos(a), s / 2.0 + rad * std::sin(a));
    }
    cairo_set_line_width(cr, 2.5 * u);
    SetColor(cr, WithAlpha(p.light, 0.7));
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0) cairo_move_to(cr, pts[i].first, pts[i].second);
        else cairo_line_to(cr, pts[i].first, pts[i].second);
    }
    cairo_stroke(cr);
    for (auto [x, y] : pts) Sparkle(cr, x, y, 16 * u, Lighten(p.light, 0.5));
    // Ring frame with one notch per level.
    cairo_arc(cr, s / 2.0, s / 2.0, s * 0.46, 0, 2 * kPi);
    cairo_set_line_width(cr, 5 * u);
    SetColor(cr, WithAlpha(RarityColor(r.rarity), 0.8));
    cairo_stroke(cr);
    for (int i = 0; i <= index; ++i) {
        // Centres the notches on the top of the ring. For index 2 they lie 0.2 radians before the
        // top, at it and 0.2 after, and an even number of notches straddles it.
        double a = -kPi / 2 + (i - index / 2.0) * 0.2;
        Sparkle(cr, s / 2.0 + s * 0.46 * std::cos(a), s / 2.0 + s * 0.46 * std::sin(a), 12 * u, Hex(0xFFF3C4));
    }
    c.WritePng(path);
}

}  // namespace assetgen
