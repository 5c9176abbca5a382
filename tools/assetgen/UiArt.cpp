// Interface art: icons, currency, enemies, the pet, backgrounds, buttons,
// frames and the wish animation's pictures. UiAddresses lists them all.
//
//   Icons        - elements, star, stats, weapon classes
//   Currency     - fates, primogem, starglitter
//   Creatures    - the four enemies (normal, hurt) and the pet
//   Chrome       - logo, backgrounds, panels, buttons, frames, spinner
//   Wish         - the sky and the rarity meteors
#include "tools/assetgen/Art.h"
#include "tools/assetgen/FigureParts.h"
#include "tools/assetgen/Generator.h"

#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

namespace assetgen {

namespace {

using namespace fig;

// kGold serves for outlines and trim, kInk for eyes and mouths, kCream for the symbols on dark
// plates.
const Rgba kGold = Hex(0xF6C65B);
const Rgba kInk = Hex(0x1E2233);
const Rgba kCream = Hex(0xFFF6E6);

// Runs a drawing on a fresh canvas and saves it. The drawing gets the pixel size as doubles; if it
// throws, WritePng is not reached and no file is made.
void Write(int w, int h, const std::string& path, const std::function<void(cairo_t*, double, double)>& draw) {
    Canvas c(w, h);
    draw(c.cr(), w, h);
    c.WritePng(path);
}

// ---- Icons -------------------------------------------------------------

void ElementIcon(cairo_t* cr, double s, int element) {
    const Palette& p = ElementPalette(element);
    // The glow reaches the canvas edge while the emblem stays within 0.38 of the side, about 49 of
    // 64 pixels at 128, so a coloured rim shows round it.
    Glow(cr, s / 2, s / 2, s * 0.5, WithAlpha(p.base, 0.45));
    ElementGlyph(cr, element, s / 2, s / 2, s * 0.38);
}

void StarIcon(cairo_t* cr, double s) {
    Glow(cr, s / 2, s / 2, s * 0.5, WithAlpha(kGold, 0.4));
    StarPath(cr, s / 2, s * 0.53, s * 0.42, s * 0.19, 5);
    LinearFill(cr, 0, s * 0.1, 0, s * 0.9, Hex(0xFFF0B0), Hex(0xF0A83C));
    // Keeping the path lets the same outline be stroked next; plain cairo_fill would clear it. The
    // stroke straddles the edge, so it must follow the fill, or its inner half would be covered.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.03);
    SetColor(cr, Hex(0x9A5A12));
    cairo_stroke(cr);
}

void IconPlate(cairo_t* cr, double s, Rgba c) {
    // Radius 0.46 plus half the line, 0.0175, stays under 0.5, so the rim is not cut off by the
    // canvas. The gradient is centred up and left of the middle to look lit from there.
    cairo_arc(cr, s / 2, s / 2, s * 0.46, 0, 2 * kPi);
    RadialFill(cr, s * 0.4, s * 0.35, s * 0.6, Lighten(c, 0.25), Darken(c, 0.35));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.035);
    SetColor(cr, WithAlpha(kGold, 0.9));
    cairo_stroke(cr);
}

// Draws one stat symbol on a plate. The names must match those UiTable lists; an unknown one
// throws only when the picture is drawn, not when the table is built.
void StatIcon(cairo_t* cr, double s, const std::string& stat) {
    IconPlate(cr, s, Hex(0x3A4660));
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    // From here the origin is the plate's centre, y points down and one unit is 0.3 of the side,
    // 28.8 pixels at 96. Line widths scale too: 0.22 is about 6.3 pixels.
    cairo_scale(cr, s * 0.3, s * 0.3);
    SetColor(cr, kCream);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (stat == "HP") {  // heart
        cairo_move_to(cr, 0, 0.85);
        cairo_curve_to(cr, -1.2, 0.0, -0.9, -1.0, 0, -0.45);
        cairo_curve_to(cr, 0.9, -1.0, 1.2, 0.0, 0, 0.85);
        cairo_fill(cr);
    } else if (stat == "ATK") {  // crossed blades
        cairo_set_line_width(cr, 0.22);
        cairo_move_to(cr, -0.8, 0.8);
        cairo_line_to(cr, 0.8, -0.8);
        cairo_move_to(cr, 0.8, 0.8);
        cairo_line_to(cr, -0.8, -0.8);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 0.16);
        cairo_move_to(cr, -0.85, 0.35);
        cairo_line_to(cr, -0.35, 0.85);
        cairo_move_to(cr, 0.85, 0.35);
        cairo_line_to(cr, 0.35, 0.85);
        cairo_stroke(cr);
    } else if (stat == "DEF") {  // shield
        cairo_move_to(cr, 0, -0.95);
        cairo_curve_to(cr, 0.45, -0.7, 0.8, -0.75, 0.85, -0.7);
        cairo_curve_to(cr, 0.85, 0.2, 0.5, 0.7, 0, 0.95);
        cairo_curve_to(cr, -0.5, 0.7, -0.85, 0.2, -0.85, -0.7);
        cairo_curve_to(cr, -0.8, -0.75, -0.45, -0.7, 0, -0.95);
        cairo_fill(cr);
    } else if (stat == "EM") {  // orbit
        cairo_set_line_width(cr, 0.14);
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_rotate(cr, i * kPi / 3);
            cairo_scale(cr, 1, 0.38);
            cairo_arc(cr, 0, 0, 0.9, 0, 2 * kPi);
            // cairo_restore brings back the scale but not the path, which is already fixed in
            // device space. Stroking afterwards therefore gives a flattened ellipse with an even
            // line; stroking before would squash the line as well. Other ellipses below use the
            // same order.
            cairo_restore(cr);
            cairo_stroke(cr);
        }
        cairo_arc(cr, 0, 0, 0.2, 0, 2 * kPi);
        cairo_fill(cr);
    } else if (stat == "CR") {  // target diamond
        cairo_set_line_width(cr, 0.16);
        cairo_move_to(cr, 0, -0.95);
        cairo_line_to(cr, 0.6, 0);
        cairo_line_to(cr, 0, 0.95);
        cairo_line_to(cr, -0.6, 0);
        cairo_close_path(cr);
        cairo_stroke(cr);
        cairo_arc(cr, 0, 0, 0.22, 0, 2 * kPi);
        cairo_fill(cr);
    } else if (stat == "CD") {  // burst
        StarPath(cr, 0, 0, 0.95, 0.4, 8);
        cairo_fill(cr);
    } else if (stat == "ER") {  // cycle
        cairo_set_line_width(cr, 0.18);
        cairo_arc(cr, 0, 0, 0.7, -kPi * 0.9, kPi * 0.4);
        cairo_stroke(cr);
        cairo_move_to(cr, 0.2, 0.95);
        cairo_line_to(cr, 0.55, 0.45);
        cairo_line_to(cr, -0.05, 0.45);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_arc(cr, 0, 0, 0.25, 0, 2 * kPi);
        cairo_fill(cr);
    } else if (stat == "HEAL") {  // cross
        // Both bars go into one path and are wound the same way, so the default fill rule paints
        // their overlap instead of cutting a hole.
        RoundedRect(cr, -0.28, -0.85, 0.56, 1.7, 0.12);
        RoundedRect(cr, -0.85, -0.28, 1.7, 0.56, 0.12);
        cairo_fill(cr);
    } else {
        cairo_restore(cr);
        throw std::runtime_error("unknown stat icon " + stat);
    }
    cairo_restore(cr);
}

// cls is the weapon number DrawWeapon expects and also the index into UiTable's classes list, so
// the order there matters. The weapon is turned 45 degrees to lie across the plate.
void WeaponClassIcon(cairo_t* cr, double s, int cls) {
    IconPlate(cr, s, Hex(0x4A3A5E));
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    cairo_rotate(cr, -kPi / 4);
    cairo_scale(cr, s * 0.36, s * 0.36);
    DrawWeapon(cr, cls, ElementPalette(0), kGold);
    cairo_restore(cr);
}

// ---- Currency ----------------------------------------------------------

void Fate(cairo_t* cr, double s, bool pink) {
    Rgba c = pink ? Hex(0xF27BC0) : Hex(0x5DA9F6);
    Glow(cr, s / 2, s / 2, s * 0.5, WithAlpha(c, 0.55));
    cairo_arc(cr, s / 2, s / 2, s * 0.3, 0, 2 * kPi);
    RadialFill(cr, s * 0.42, s * 0.4, s * 0.35, Lighten(c, 0.7), Darken(c, 0.2));
    cairo_fill(cr);
    // The knotted ribbon that makes it a fate.
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    for (int i = 0; i < 2; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i ? 0.6 : -0.6);
        cairo_scale(cr, 1, 0.34);
        cairo_arc(cr, 0, 0, s * 0.4, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, s * 0.035);
        SetColor(cr, kGold);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    Sparkle(cr, s * 0.4, s * 0.38, s * 0.1, Rgba{1, 1, 1, 0.95});
}

void Primogem(cairo_t* cr, double s) {
    Glow(cr, s / 2, s / 2, s * 0.5, WithAlpha(Hex(0x9FE8FF), 0.5));
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    StarPath(cr, 0, 0, s * 0.44, s * 0.16, 4);
    LinearFill(cr, -s * 0.4, -s * 0.4, s * 0.4, s * 0.4, Hex(0xFFFFFF), Hex(0x6FC8F0));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.03);
    SetColor(cr, kGold);
    cairo_stroke(cr);
    // Turned by 45 degrees, the small star's points fall between those of the large one.
    StarPath(cr, 0, 0, s * 0.2, s * 0.08, 4, kPi / 4);
    SetColor(cr, Hex(0xE8FBFF));
    cairo_fill(cr);
    cairo_restore(cr);
}

void Starglitter(cairo_t* cr, double s) {
    Glow(cr, s / 2, s / 2, s * 0.5, WithAlpha(Hex(0xE09BFF), 0.5));
    StarPath(cr, s / 2, s / 2, s * 0.42, s * 0.22, 8);
    LinearFill(cr, 0, s * 0.1, 0, s * 0.9, Hex(0xFFE4FF), Hex(0xB060E0));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.025);
    SetColor(cr, kGold);
    cairo_stroke(cr);
    Sparkle(cr, s / 2, s / 2, s * 0.18, Rgba{1, 1, 1, 1});
}

// ---- Creatures -----------------------------------------------------------

void Face2(cairo_t* cr, double x, double y, double r, bool hurt) {
    // The loop over side = -1, +1 mirrors a part about the centre line; the creatures below use
    // the same trick for legs, horns and ears.
    for (int side = -1; side <= 1; side += 2) {
        double ex = x + side * r * 0.38;
        if (hurt) {
            cairo_set_line_width(cr, r * 0.08);
            SetColor(cr, kInk);
            cairo_move_to(cr, ex - r * 0.12, y - r * 0.12);
            cairo_line_to(cr, ex + r * 0.12, y + r * 0.12);
            cairo_move_to(cr, ex + r * 0.12, y - r * 0.12);
            cairo_line_to(cr, ex - r * 0.12, y + r * 0.12);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, ex, y, r * 0.14, 0, 2 * kPi);
            SetColor(cr, kInk);
            cairo_fill(cr);
            cairo_arc(cr, ex - r * 0.04, y - r * 0.05, r * 0.05, 0, 2 * kPi);
            SetColor(cr, Rgba{1, 1, 1, 1});
            cairo_fill(cr);
        }
    }
    SetColor(cr, kInk);
    cairo_set_line_width(cr, r * 0.06);
    if (hurt) {
        // With y pointing down, pi to 2 pi is the upper half of the circle, a frown; 0.2 to pi -
        // 0.2 is in the lower half, a smile. The centres differ so both mouths land at about the
        // same height, 0.28 and 0.32 r below the eyes.
        cairo_arc(cr, x, y + r * 0.42, r * 0.14, kPi, 2 * kPi);
    } else {
        cairo_arc(cr, x, y + r * 0.18, r * 0.14, 0.2, kPi - 0.2);
    }
    cairo_stroke(cr);
}

// Call it last and after the creature's transform is restored, since it covers the whole canvas
// and places the star in canvas coordinates.
void HurtFlash(cairo_t* cr, double s) {
    // Hurt pictures: a red wash over the creature and an impact star.
    cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
    // Under ATOP the paint keeps the existing alpha, so only pixels already drawn turn red, the
    // shadow included, and the background stays transparent.
    SetColor(cr, Rgba{1, 0.2, 0.2, 0.35});
    cairo_paint(cr);
    // Back to OVER, or the star would show only where it overlaps the creature.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    Sparkle(cr, s * 0.72, s * 0.3, s * 0.12, Rgba{1, 0.95, 0.8, 0.95});
}

void Slime(cairo_t* cr, double s, int element, bool hurt) {
    const Palette& p = ElementPalette(element);
    // A hurt slime is flattened to 0.85 of its height and widened by 1 / 0.85, about 1.18, which
    // keeps its area. The origin is on the ground at 0.9 of the side, so it sinks without leaving
    // its spot.
    double squash = hurt ? 0.85 : 1.0;
    cairo_save(cr);
    cairo_translate(cr, s / 2, s * 0.9);
    cairo_scale(cr, 1.0 / squash, squash);
    cairo_save(cr);
    cairo_scale(cr, 1, 0.18);
    cairo_arc(cr, 0, 0, s * 0.36, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Rgba{0, 0, 0, 0.25});
    cairo_fill(cr);
    cairo_move_to(cr, -s * 0.4, 0);
    cairo_curve_to(cr, -s * 0.45, -s * 0.45, -s * 0.2, -s * 0.68, 0, -s * 0.7);
    cairo_curve_to(cr, s * 0.2, -s * 0.68, s * 0.45, -s * 0.45, s * 0.4, 0);
    cairo_close_path(cr);
    RadialFill(cr, -s * 0.12, -s * 0.45, s * 0.6, Lighten(p.light, 0.3), Darken(p.base, 0.15));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, s * 0.015);
    SetColor(cr, p.dark);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, -s * 0.17, -s * 0.52);
    cairo_scale(cr, 1, 0.6);
    cairo_arc(cr, 0, 0, s * 0.07, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Rgba{1, 1, 1, 0.7});
    cairo_fill(cr);
    // Drawn inside the transform, so the face squashes with the body.
    Face2(cr, 0, -s * 0.33, s * 0.3, hurt);
    // Element crest on top: a flame tip or a droplet.
    ElementGlyph(cr, element, 0, -s * 0.76, s * 0.08);
    cairo_restore(cr);
    if (hurt) HurtFlash(cr, s);
}

// One figure for two enemies: boss changes the colours, adds plates and horns, and shifts the
// figure down. Parts are painted back to front, so the head covers the inner ends of the horns and
// the mask covers the head.
void MaskedBrute(cairo_t* cr, double s, bool hurt, bool boss) {
    double k = boss ? 0.82 : 0.8;
    // The horns rise to -1.45 units, 0.5 of the side above the origin; at 0.6 they end 0.1 below
    // the top edge, where 0.55 would leave half that.
    const double cy = boss ? s * 0.6 : s * 0.55;
    cairo_save(cr);
    cairo_translate(cr, s / 2, cy);
    cairo_scale(cr, s * 0.42 * k, s * 0.42 * k);
    if (hurt) cairo_rotate(cr, -0.12);
    Rgba fur = boss ? Hex(0x4B3A6B) : Hex(0x8A6A4A);
    Rgba mask = boss ? Hex(0xE8E0D0) : Hex(0xF1E6CF);
    // Shadow.
    cairo_save(cr);
    cairo_translate(cr, 0, 1.05);
    cairo_scale(cr, 1, 0.16);
    cairo_arc(cr, 0, 0, 0.8, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Rgba{0, 0, 0, 0.25});
    cairo_fill(cr);
    // Legs, body, arms.
    for (int side = -1; side <= 1; side += 2) {
        RoundedRect(cr, side * 0.35 - 0.14, 0.55, 0.28, 0.5, 0.12);
        SetColor(cr, Darken(fur, 0.3));
        cairo_fill(cr);
    }
    cairo_save(cr);
    cairo_scale(cr, 0.75, 0.7);
    cairo_arc(cr, 0, 0.35, 1, 0, 2 * kPi);
    cairo_restore(cr);
    RadialFill(cr, -0.2, 0.0, 1.1, Lighten(fur, 0.25), Darken(fur, 0.3));
    cairo_fill(cr);
    if (boss) {  // shoulder plates and horns
        for (int side = -1; side <= 1; side += 2) {
            cairo_save(cr);
            cairo_translate(cr, side * 0.65, -0.1);
            cairo_scale(cr, 0.35, 0.25);
            cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
            cairo_restore(cr);
            LinearFill(cr, 0, -0.3, 0, 0.2, Hex(0xC0C8D8), Hex(0x505868));
            cairo_fill(cr);
            cairo_move_to(cr, side * 0.3, -0.85);
            cairo_curve_to(cr, side * 0.6, -1.2, side * 0.9, -1.1, side * 1.0, -1.45);
            cairo_curve_to(cr, side * 0.75, -1.0, side * 0.5, -0.95, side * 0.4, -0.65);
            cairo_close_path(cr);
            LinearFill(cr, 0, -1.45, 0, -0.65, Hex(0xFFF3C4), Hex(0xB08040));
            cairo_fill(cr);
        }
    }
    // Club.
    cairo_save(cr);
    cairo_translate(cr, 0.85, 0.2);
    // The pivot is the hand at (0.85, 0.2) and the club points up from it. -0.5 leans it in over
    // the body; 0.9, for a hurt brute, lets it drop outwards.
    cairo_rotate(cr, hurt ? 0.9 : -0.5);
    RoundedRect(cr, -0.07, -0.9, 0.14, 1.0, 0.07);
    LinearFill(cr, -0.1, 0, 0.1, 0, Hex(0xA07850), Hex(0x5A3A20));
    cairo_fill(cr);
    cairo_arc(cr, 0, -0.9, 0.2, 0, 2 * kPi);
    SetColor(cr, Hex(0x6A4A2A));
    cairo_fill(cr);
    cairo_restore(cr);
    // Head with the round mask.
    cairo_arc(cr, 0, -0.45, 0.48, 0, 2 * kPi);
    SetColor(cr, Darken(fur, 0.15));
    cairo_fill(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, -0.42);
    cairo_scale(cr, 0.4, 0.44);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    LinearFill(cr, 0, -0.85, 0, 0.0, mask, Darken(mask, 0.2));
    cairo_fill(cr);
    // Painted mask markings.
    cairo_set_line_width(cr, 0.05);
    SetColor(cr, boss ? Hex(0x8E2C8E) : Hex(0xB03A2E));
    cairo_move_to(cr, -0.25, -0.7);
    cairo_line_to(cr, 0.25, -0.7);
    cairo_move_to(cr, 0, -0.78);
    cairo_line_to(cr, 0, -0.6);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Face2 is called after the restore, so the place is worked out again in canvas pixels: 0.4
    // units above the origin with radius 0.4 units. The factor s * 0.42 * k must match the scale
    // above, or the face slips off the mask.
    Face2(cr, s / 2, cy - s * 0.42 * k * 0.4, s * 0.42 * k * 0.4, hurt);
    if (hurt) HurtFlash(cr, s);
}

// ---- Battle ----------------------------------------------------------------

// The valley the slimes live in: a dusk sky, far ridges, a meadow with a
// worn path towards the enemy's spot. Opaque, so the screen draws it 1:1
// with nothing behind.
void BattleBg(cairo_t* cr, double w, double h) {
    LinearFill(cr, 0, 0, 0, h * 0.62, Hex(0x2B3F7A), Hex(0xE9A86F));
    // LinearFill only sets the source, and past 0.62 h the gradient holds its last colour. The
    // paint covers the whole canvas, which makes the picture opaque.
    cairo_paint(cr);
    Glow(cr, w * 0.72, h * 0.42, h * 0.5, Rgba{1.0, 0.86, 0.6, 0.35});
    // Stars and grass share this one stream, so one more or one fewer draw in the star loop moves
    // the grass as well. The fixed seed makes each run give the same picture.
    Rng rng(Hash64("BattleBg"));
    for (int i = 0; i < 60; ++i) {
        const double x = rng.Range(0, w), y = rng.Range(0, h * 0.3);
        cairo_arc(cr, x, y, rng.Range(1.0, 2.6), 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, rng.Range(0.25, 0.7)});
        cairo_fill(cr);
    }
    // Ridges, far to near.
    const Rgba ridges[3] = {Hex(0x5B5E92), Hex(0x3F5A7A), Hex(0x2F5A52)};
    for (int r = 0; r < 3; ++r) {
        const double base = h * (0.5 + 0.07 * r);
        cairo_move_to(cr, 0, h);
        cairo_line_to(cr, 0, base);
        for (int i = 0; i <= 12; ++i) {
            const double x = w * i / 12.0;
            // Each ridge sits lower than the one behind and has smaller peaks: up to 0.08 h, 0.06
            // h, then 0.04 h. The factor 0.5 + 0.5 * sin stays within 0 to 1, so no point dips
            // below base, and r * 2.1 shifts the wave so the peaks do not line up.
            const double y = base - h * 0.08 * (0.5 + 0.5 * std::sin(i * 1.7 + r * 2.1)) * (1.0 - 0.25 * r);
            cairo_line_to(cr, x, y);
        }
        cairo_line_to(cr, w, h);
        cairo_close_path(cr);
        SetColor(cr, ridges[r]);
        cairo_fill(cr);
    }
    // Meadow.
    cairo_rectangle(cr, 0, h * 0.66, w, h * 0.34);
    // Starting at 0.66 h, the meadow hides the bottoms of the ridges, whose lowest base is at 0.64
    // h.
    LinearFill(cr, 0, h * 0.66, 0, h, Hex(0x5E9A4E), Hex(0x2F5E34));
    cairo_fill(cr);
    // The path and the enemy's patch of trodden ground.
    cairo_save(cr);
    cairo_translate(cr, w * 0.67, h * 0.8);
    cairo_scale(cr, 1, 0.22);
    cairo_arc(cr, 0, 0, w * 0.2, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Rgba{0.55, 0.47, 0.32, 0.55});
    cairo_fill(cr);
    for (int i = 0; i < 220; ++i) {
        const double x = rng.Range(0, w), y = rng.Range(h * 0.68, h);
        // Blades nearer the viewer, with larger y, are longer: a draw of 20 becomes 13.6 at y =
        // 0.68 h and 20 at the bottom. At 1080 pixels high the longest blade in the top row is 15
        // pixels, so it stays within the meadow.
        const double len = rng.Range(8, 22) * (y / h);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + rng.Range(-4, 4), y - len);
        cairo_set_line_width(cr, 2.5);
        SetColor(cr, rng.Uniform() < 0.5 ? Hex(0x7FBF5E, 0.7) : Hex(0x3E7A3A, 0.7));
        cairo_stroke(cr);
    }
}

// A crescent cut, white hot at its middle.
void SlashFx(cairo_t* cr, double s, bool mirrored) {
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    // Flipping comes before the turn, so the whole slash is mirrored, its tilt included.
    if (mirrored) cairo_scale(cr, -1, 1);
    cairo_rotate(cr, -0.6);
    for (int pass = 0; pass < 3; ++pass) {
        // All three passes share the outer edge; a smaller widen moves the inner edge towards it.
        // The thickness at the middle, (0.02 + 0.08 * widen) * s, goes 42, 32, 22 pixels at 420,
        // each pass whiter than the last.
        const double widen = 1.0 - 0.3 * pass;
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, s * 0.42, -1.2, 1.2);
        // The inner arc is traced backwards, from 1.1 to -1.1, so the closed outline runs round
        // the crescent without crossing itself.
        cairo_arc_negative(cr, -s * 0.08 * widen, 0, s * 0.40, 1.1, -1.1);
        cairo_close_path(cr);
        const Rgba c = pass == 0 ? Rgba{1.0, 0.85, 0.5, 0.45} : pass == 1 ? Rgba{1.0, 0.95, 0.8, 0.8} : Rgba{1, 1, 1, 1};
        SetColor(cr, c);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // The restore undid the flip, so the star's side is picked by hand.
    Sparkle(cr, mirrored ? s * 0.3 : s * 0.7, s * 0.25, s * 0.08, Rgba{1, 1, 1, 1});
}

// The burst: a ring of rays round a bright core.
void BurstFx(cairo_t* cr, double s) {
    Glow(cr, s / 2, s / 2, s * 0.5, Rgba{1.0, 0.9, 0.6, 0.55});
    cairo_save(cr);
    cairo_translate(cr, s / 2, s / 2);
    for (int i = 0; i < 16; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / 8);
        cairo_move_to(cr, 0, -s * 0.06);
        // Rays are 22.5 degrees apart, and even ones reach 0.48 of the side against 0.36 for odd
        // ones, which breaks up the ring.
        cairo_line_to(cr, s * (i % 2 ? 0.36 : 0.48), 0);
        cairo_line_to(cr, 0, s * 0.06);
        cairo_close_path(cr);
        SetColor(cr, Rgba{1.0, 0.97, 0.85, 0.85});
        cairo_fill(cr);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    Sparkle(cr, s / 2, s / 2, s * 0.22, Rgba{1, 1, 1, 1});
}

// Draws the pet in one of four poses. A pose this code does not know gets the open eyes of idle,
// with no error, unlike StatIcon.
void Pet(cairo_t* cr, double s, const std::string& pose) {
    // A round cloud-fox: body, big tail, ear tufts.
    Rgba fur = Hex(0xFFF1DC), shade = Hex(0xF2C89A), accent = Hex(0xFF9A6B);
    cairo_save(cr);
    cairo_translate(cr, s / 2, s * 0.58);
    // One unit is 0.36 of the side, 92 pixels at 256, with the origin a little below the middle so
    // ears and hearts fit above.
    cairo_scale(cr, s * 0.36, s * 0.36);
    cairo_save(cr);
    cairo_translate(cr, 0, 0.95);
    cairo_scale(cr, 1, 0.15);
    cairo_arc(cr, 0, 0, 0.8, 0, 2 * kPi);
    cairo_restore(cr);
    SetColor(cr, Rgba{0, 0, 0, 0.2});
    cairo_fill(cr);
    // Tail.
    cairo_move_to(cr, 0.5, 0.6);
    // Painted before the body, which then hides the root of the tail.
    cairo_curve_to(cr, 1.4, 0.6, 1.4, -0.6, 0.9, -0.7);
    cairo_curve_to(cr, 1.1, -0.2, 0.9, 0.2, 0.45, 0.25);
    cairo_close_path(cr);
    LinearFill(cr, 0.5, -0.7, 1.2, 0.6, fur, accent);
    cairo_fill(cr);
    // Body.
    cairo_save(cr);
    cairo_scale(cr, 0.85, 0.78);
    cairo_arc(cr, 0, 0.2, 1, 0, 2 * kPi);
    cairo_restore(cr);
    RadialFill(cr, -0.3, -0.2, 1.3, fur, shade);
    cairo_fill(cr);
    // Ears.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.25, -0.5);
        cairo_line_to(cr, side * 0.6, -1.05);
        cairo_line_to(cr, side * 0.75, -0.35);
        cairo_close_path(cr);
        SetColor(cr, shade);
        cairo_fill(cr);
        cairo_move_to(cr, side * 0.38, -0.5);
        cairo_line_to(cr, side * 0.6, -0.85);
        cairo_line_to(cr, side * 0.66, -0.45);
        cairo_close_path(cr);
        SetColor(cr, accent);
        cairo_fill(cr);
    }
    // Face.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    SetColor(cr, kInk);
    cairo_set_line_width(cr, 0.07);
    bool happy = pose == "pet" || pose == "clean";
    for (int side = -1; side <= 1; side += 2) {
        if (happy) {
            // The upper part of a circle, so each eye is a closed, smiling arc.
            cairo_arc(cr, side * 0.3, 0.0, 0.1, kPi * 1.1, kPi * 1.9);
            cairo_stroke(cr);
        } else if (pose == "blink") {
            cairo_move_to(cr, side * 0.3 - 0.1, 0.0);
            cairo_line_to(cr, side * 0.3 + 0.1, 0.0);
            cairo_stroke(cr);
        } else {
            cairo_arc(cr, side * 0.3, 0.0, 0.1, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_arc(cr, side * 0.3 - 0.03, -0.04, 0.035, 0, 2 * kPi);
            SetColor(cr, Rgba{1, 1, 1, 1});
            cairo_fill(cr);
            // The highlight changed the colour; the second eye and the nose rely on ink being set.
            SetColor(cr, kInk);
        }
    }
    cairo_arc(cr, 0, 0.18, 0.05, 0, 2 * kPi);
    cairo_fill(cr);
    for (int side = -1; side <= 1; side += 2) {
        cairo_arc(cr, side * 0.52, 0.2, 0.1, 0, 2 * kPi);
        SetColor(cr, Rgba{1, 0.5, 0.55, 0.35});
        cairo_fill(cr);
    }
    if (pose == "clean") {  // a paw raised to the face
        cairo_arc(cr, -0.35, 0.3, 0.18, 0, 2 * kPi);
        SetColor(cr, fur);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.03);
        SetColor(cr, shade);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    if (pose == "pet") {
        for (int i = 0; i < 3; ++i) {
            // Hearts use canvas coordinates, because the pet's transform is gone: x at 0.2, 0.5
            // and 0.8 of the side, with the middle one a bit lower.
            double x = s * (0.2 + 0.3 * i), y = s * (0.18 + 0.05 * (i % 2));
            double r = s * 0.05;
            cairo_move_to(cr, x, y + r);
            cairo_curve_to(cr, x - r * 1.6, y - r * 0.2, x - r * 0.8, y - r * 1.4, x, y - r * 0.5);
            cairo_curve_to(cr, x + r * 0.8, y - r * 1.4, x + r * 1.6, y - r * 0.2, x, y + r);
            SetColor(cr, Hex(0xFF6F91));
            cairo_fill(cr);
        }
    }
}

// ---- Chrome ----------------------------------------------------------------

void Logo(cairo_t* cr, double w, double h) {
    Glow(cr, w / 2, h / 2, w * 0.45, WithAlpha(Hex(0xFFE7A6), 0.35));
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, h * 0.36);
    const char* text = "Glimmerfold";
    cairo_text_extents_t e;
    cairo_text_extents(cr, text, &e);
    // x_bearing is the gap between the pen position and the ink, so taking it off centres the
    // visible letters. The measured width also keeps this right if another font stands in for the
    // named one.
    double x = (w - e.width) / 2 - e.x_bearing, y = h * 0.62;
    cairo_move_to(cr, x, y);
    cairo_text_path(cr, text);
    cairo_set_line_width(cr, h * 0.05);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    SetColor(cr, Hex(0x2A2350));
    // The outline goes first and the fill covers its inner half, so letters keep their shape and
    // 0.025 h, 8 pixels at 320, shows outside.
    cairo_stroke_preserve(cr);
    LinearFill(cr, 0, y - h * 0.3, 0, y + h * 0.05, Hex(0xFFF8E0), Hex(0xF0A83C));
    cairo_fill(cr);
    StarPath(cr, x + e.width + h * 0.08, y - h * 0.3, h * 0.12, h * 0.05, 4);
    SetColor(cr, Hex(0xFFF3C4));
    cairo_fill(cr);
    Sparkle(cr, x - h * 0.05, y - h * 0.28, h * 0.07, Hex(0xFFFFFF));
}

// Shared by the three banners and the main background. base sets the colour, seed only the scatter
// of motes and sparkles, so each caller passes its own seed to look different.
void BannerBg(cairo_t* cr, double w, double h, Rgba base, std::uint64_t seed) {
    Rng rng(seed);
    LinearFill(cr, 0, 0, w, h, Lighten(base, 0.35), Darken(base, 0.45));
    cairo_paint(cr);
    // Diagonal ribbons of light, a soft arch and floating motes.
    for (int i = 0; i < 5; ++i) {
        // Each ribbon is a parallelogram that leans left going down: its top starts at x and its
        // bottom at x - 0.33 w. Parts off the canvas are cut.
        double x = w * (0.1 + 0.2 * i);
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + w * 0.08, 0);
        cairo_line_to(cr, x - w * 0.25, h);
        cairo_line_to(cr, x - w * 0.33, h);
        cairo_close_path(cr);
        SetColor(cr, Rgba{1, 1, 1, 0.05 + 0.02 * (i % 2)});
        cairo_fill(cr);
    }
    // The circle's centre is below the canvas, at 1.2 h, so just the crown of the arch shows: it
    // peaks at 1.2 h - 0.95 h = 0.25 h.
    cairo_arc(cr, w * 0.62, h * 1.2, h * 0.95, kPi, 2 * kPi);
    cairo_set_line_width(cr, h * 0.02);
    SetColor(cr, WithAlpha(kGold, 0.45));
    cairo_stroke(cr);
    for (int i = 0; i < 40; ++i)
        Glow(cr, rng.Range(0, w), rng.Range(0, h), rng.Range(h * 0.01, h * 0.04), Rgba{1, 1, 1, rng.Range(0.1, 0.35)});
    for (int i = 0; i < 12; ++i) Sparkle(cr, rng.Range(0, w), rng.Range(0, h), rng.Range(h * 0.01, h * 0.025), WithAlpha(kCream, 0.9));
}

void Panel(cairo_t* cr, double w, double h, Rgba top, Rgba bottom, double radius) {
    // Insets and line widths are in pixels, not fractions, so borders look the same on every panel
    // size. With an inset of 6 and a line of 5 the gold edge ends 3.5 pixels from the canvas
    // border.
    RoundedRect(cr, 6, 6, w - 12, h - 12, radius);
    LinearFill(cr, 0, 0, 0, h, top, bottom);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 5);
    SetColor(cr, WithAlpha(kGold, 0.85));
    cairo_stroke(cr);
    RoundedRect(cr, 16, 16, w - 32, h - 32, radius * 0.7);
    cairo_set_line_width(cr, 1.5);
    SetColor(cr, WithAlpha(kGold, 0.4));
    cairo_stroke(cr);
}

void Button(cairo_t* cr, double w, double h, Rgba c) {
    // The shadow has the shape of the body but sits 4 pixels lower. For h = 112 the body spans 4
    // to 104 and the shadow 8 to 108, so a dark lip shows underneath.
    RoundedRect(cr, 4, 8, w - 8, h - 12, h / 2);
    SetColor(cr, Rgba{0, 0, 0, 0.25});
    cairo_fill(cr);
    RoundedRect(cr, 4, 4, w - 8, h - 12, h / 2);
    LinearFill(cr, 0, 4, 0, h - 8, Lighten(c, 0.35), Darken(c, 0.1));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Darken(c, 0.45));
    cairo_stroke(cr);
    RoundedRect(cr, 16, 9, w - 32, (h - 12) * 0.38, h / 4);
    SetColor(cr, Rgba{1, 1, 1, 0.28});
    cairo_fill(cr);
}

void CardFrame(cairo_t* cr, double w, double h) {
    // White so the card can tint it by rarity.
    RoundedRect(cr, 4, 4, w - 8, h - 8, 18);
    LinearFill(cr, 0, 0, 0, h, Hex(0xFFFFFF), Hex(0xD8D8D8));
    cairo_fill(cr);
    RoundedRect(cr, 14, 14, w - 28, h - 28, 12);
    cairo_set_line_width(cr, 3);
    SetColor(cr, Rgba{1, 1, 1, 0.9});
    cairo_stroke(cr);
    for (double x : {22.0, w - 22.0})
        for (double y : {22.0, h - 22.0}) Sparkle(cr, x, y, 9, Rgba{1, 1, 1, 1});
}

void Spinner(cairo_t* cr, double s) {
    // Eight beads fading clockwise; an eighth of a turn per tick reads as motion.
    for (int i = 0; i < 8; ++i) {
        // Bead 0 is at twelve o'clock and, with y down, growing angles go clockwise. From bead 0
        // to 7 alpha falls from 1 to 0.23 and the radius from 0.09 to 0.048 of the side.
        double a = -kPi / 2 + i * kPi / 4;
        double alpha = 1.0 - i * 0.11;
        cairo_arc(cr, s / 2 + s * 0.36 * std::cos(a), s / 2 + s * 0.36 * std::sin(a), s * (0.09 - i * 0.006), 0, 2 * kPi);
        SetColor(cr, WithAlpha(Mix(kGold, kCream, i / 8.0), alpha));
        cairo_fill(cr);
    }
}

// ---- Wish --------------------------------------------------------------

void WishSky(cairo_t* cr, double w, double h) {
    Rng rng(Hash64("wish-sky"));
    LinearFill(cr, 0, 0, 0, h, Hex(0x0B1030), Hex(0x3A2A6A));
    cairo_paint(cr);
    for (int i = 0; i < 260; ++i) {
        cairo_arc(cr, rng.Range(0, w), rng.Range(0, h * 0.85), rng.Range(0.5, 2.2), 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, rng.Range(0.25, 0.9)});
        cairo_fill(cr);
    }
    Glow(cr, w * 0.5, h * 1.05, w * 0.6, WithAlpha(Hex(0x9F8AFF), 0.45));
    // A faint river of stars across the sky.
    for (int i = 0; i < 14; ++i) {
        // Dividing by 13 lets the 14 glows run from t = 0 to t = 1. The small stars below follow
        // the same line, from (0.05 w, 0.15 h) to (0.95 w, 0.5 h), so a change to one needs the
        // other.
        double t = i / 13.0;
        Glow(cr, w * (0.05 + 0.9 * t), h * (0.15 + 0.35 * t), h * 0.22, WithAlpha(Hex(0xB8A8FF), 0.12));
    }
    for (int i = 0; i < 120; ++i) {
        double t = rng.Uniform();
        cairo_arc(cr, w * (0.05 + 0.9 * t) + rng.Range(-40, 40), h * (0.15 + 0.35 * t) + rng.Range(-40, 40),
                  rng.Range(0.4, 1.4), 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, rng.Range(0.3, 0.9)});
        cairo_fill(cr);
    }
    // Hills.
    cairo_move_to(cr, 0, h);
    // Drawn last so the hills hide stars that fell below the skyline; stars go down to 0.85 h
    // while the hills rise to about 0.8 h.
    cairo_curve_to(cr, w * 0.2, h * 0.78, w * 0.45, h * 0.86, w * 0.6, h * 0.82);
    cairo_curve_to(cr, w * 0.75, h * 0.78, w * 0.9, h * 0.84, w, h * 0.8);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    SetColor(cr, Hex(0x141634));
    cairo_fill(cr);
}

// Leaves the background transparent, so the streak can be laid over another picture such as the
// sky.
void Meteor(cairo_t* cr, double w, double h, Rgba c, bool radiant) {
    // A streak from the upper right towards the middle, with a bright head.
    double hx = w * 0.42, hy = h * 0.62;
    cairo_save(cr);
    cairo_translate(cr, hx, hy);
    // A turn of -0.5 radians, about 29 degrees, points the x axis up and to the right, so the
    // streak can be drawn flat. At 1280 by 720 its end falls outside the canvas, near (1436, -45),
    // after fading to nothing.
    cairo_rotate(cr, -0.5);
    cairo_move_to(cr, 0, -h * 0.035);
    cairo_line_to(cr, w * 0.8, -h * 0.004);
    cairo_line_to(cr, w * 0.8, h * 0.004);
    cairo_line_to(cr, 0, h * 0.035);
    cairo_close_path(cr);
    // Set while the turn is active, so the fade runs along the streak rather than across the
    // canvas.
    LinearFill(cr, 0, 0, w * 0.8, 0, WithAlpha(Lighten(c, 0.5), 0.95), WithAlpha(c, 0));
    cairo_fill(cr);
    cairo_restore(cr);
    Glow(cr, hx, hy, h * 0.3, WithAlpha(c, 0.8));
    Glow(cr, hx, hy, h * 0.12, Rgba{1, 1, 1, 0.95});
    Sparkle(cr, hx, hy, h * 0.16, Rgba{1, 1, 1, 1});
    if (radiant) {
        // The capturing-radiance variant: a prismatic ring bursting round the head.
        const std::uint32_t hues[] = {0xFF6A6A, 0xFFC15C, 0xFFF36A, 0x7BF08A, 0x6AD7FF, 0x8F7BFF, 0xF07BFF};
        for (int i = 0; i < 7; ++i) {
            // Radii grow by 0.025 h and the lines are 0.02 h wide, so the seven rings from 0.2 h
            // to 0.35 h keep a thin gap and their colours do not mix.
            cairo_arc(cr, hx, hy, h * (0.2 + 0.025 * i), 0, 2 * kPi);
            cairo_set_line_width(cr, h * 0.02);
            SetColor(cr, Hex(hues[i], 0.55));
            cairo_stroke(cr);
        }
        for (int i = 0; i < 16; ++i) {
            double a = i * kPi / 8;
            // Each move_to opens a new line in the same path, so one stroke draws all sixteen
            // rays.
            cairo_move_to(cr, hx + h * 0.22 * std::cos(a), hy + h * 0.22 * std::sin(a));
            cairo_line_to(cr, hx + h * 0.45 * std::cos(a), hy + h * 0.45 * std::sin(a));
        }
        cairo_set_line_width(cr, h * 0.008);
        SetColor(cr, Rgba{1, 1, 0.9, 0.7});
        cairo_stroke(cr);
    }
}

// Size in pixels and drawing routine of one picture. Routines that take just s assume a square, so
// w and h must be equal for them.
struct UiItem {
    int w, h;
    std::function<void(cairo_t*, double, double)> draw;
};

// The single list of interface pictures: UiAddresses reads the names and MakeUi draws from it. A
// local static is built once, even with several threads asking at the same time, and it is const
// afterwards.
const std::map<std::string, UiItem>& UiTable() {
    static const std::map<std::string, UiItem> table = [] {
        std::map<std::string, UiItem> t;
        // The number in the name is the element handed to ElementPalette and ElementGlyph.
        // Captures are by value here and below because the loop variable is gone when the picture
        // is drawn.
        for (int e = 0; e <= 8; ++e)
            t["Element_" + std::to_string(e)] = {128, 128, [e](cairo_t* cr, double s, double) { ElementIcon(cr, s, e); }};
        t["Star"] = {96, 96, [](cairo_t* cr, double s, double) { StarIcon(cr, s); }};
        t["FateBlue"] = {128, 128, [](cairo_t* cr, double s, double) { Fate(cr, s, false); }};
        t["FatePink"] = {128, 128, [](cairo_t* cr, double s, double) { Fate(cr, s, true); }};
        t["Primogem"] = {128, 128, [](cairo_t* cr, double s, double) { Primogem(cr, s); }};
        t["Starglitter"] = {128, 128, [](cairo_t* cr, double s, double) { Starglitter(cr, s); }};
        for (const char* st : {"HP", "ATK", "DEF", "EM", "CR", "CD", "ER", "HEAL"}) {
            std::string n = st;
            t["Stat_" + n] = {96, 96, [n](cairo_t* cr, double s, double) { StatIcon(cr, s, n); }};
        }
        const char* classes[] = {"BOW", "CATA", "GS", "POLE", "SW"};
        for (int c = 0; c < 5; ++c)
            t[std::string("Wep_") + classes[c]] = {96, 96, [c](cairo_t* cr, double s, double) { WeaponClassIcon(cr, s, c); }};
        for (int hurt = 0; hurt < 2; ++hurt) {
            // hurt is 0 or 1 and turns into the bool the routines take; each enemy gets a second
            // picture with the _hurt suffix.
            std::string sfx = hurt ? "_hurt" : "";
            t["Enemy_hydroSlime" + sfx] = {384, 384, [hurt](cairo_t* cr, double s, double) { Slime(cr, s, 2, hurt); }};
            t["Enemy_pyroSlime" + sfx] = {384, 384, [hurt](cairo_t* cr, double s, double) { Slime(cr, s, 1, hurt); }};
            t["Enemy_hilichurl" + sfx] = {384, 384, [hurt](cairo_t* cr, double s, double) { MaskedBrute(cr, s, hurt, false); }};
            t["Enemy_bossTaglia" + sfx] = {512, 512, [hurt](cairo_t* cr, double s, double) { MaskedBrute(cr, s, hurt, true); }};
        }
        t["BattleBg"] = {1920, 1080, [](cairo_t* cr, double w, double h) { BattleBg(cr, w, h); }};
        t["Fx_Slash1"] = {420, 420, [](cairo_t* cr, double s, double) { SlashFx(cr, s, false); }};
        t["Fx_Slash2"] = {420, 420, [](cairo_t* cr, double s, double) { SlashFx(cr, s, true); }};
        // A plain white disc: round gauges fill it radially and tint it.
        t["Disc"] = {256, 256, [](cairo_t* cr, double s, double) {
            // One pixel less than half the side leaves room for the smoothed edge.
            cairo_arc(cr, s / 2, s / 2, s / 2 - 1, 0, 2 * kPi);
            SetColor(cr, Rgba{1, 1, 1, 1});
            cairo_fill(cr);
        }};
        t["Fx_Burst"] = {512, 512, [](cairo_t* cr, double s, double) { BurstFx(cr, s); }};
        for (const char* pose : {"idle", "blink", "clean", "pet"}) {
            std::string ps = pose;
            t["Pet_" + ps] = {256, 256, [ps](cairo_t* cr, double s, double) { Pet(cr, s, ps); }};
        }
        t["Spinner"] = {128, 128, [](cairo_t* cr, double s, double) { Spinner(cr, s); }};
        t["Logo"] = {1024, 320, [](cairo_t* cr, double w, double h) { Logo(cr, w, h); }};
        t["BannerBg_Character"] = {1280, 720, [](cairo_t* cr, double w, double h) { BannerBg(cr, w, h, Hex(0xC0608A), 11); }};
        t["BannerBg_Weapon"] = {1280, 720, [](cairo_t* cr, double w, double h) { BannerBg(cr, w, h, Hex(0xC08A3A), 12); }};
        t["BannerBg_Standard"] = {1280, 720, [](cairo_t* cr, double w, double h) { BannerBg(cr, w, h, Hex(0x5A6FB0), 13); }};
        t["MainBg"] = {1280, 720, [](cairo_t* cr, double w, double h) { BannerBg(cr, w, h, Hex(0x3A4A7A), 14); }};
        t["PanelBg"] = {512, 512, [](cairo_t* cr, double w, double h) {
            Panel(cr, w, h, Hex(0x2E3552, 0.96), Hex(0x1C2036, 0.96), 36);
        }};
        t["PopupBg"] = {768, 512, [](cairo_t* cr, double w, double h) {
            Panel(cr, w, h, Hex(0xF7EEDD), Hex(0xE4D6BC), 30);
        }};
        t["Button_Primary"] = {384, 112, [](cairo_t* cr, double w, double h) { Button(cr, w, h, Hex(0xF2C25B)); }};
        t["Button_Secondary"] = {384, 112, [](cairo_t* cr, double w, double h) { Button(cr, w, h, Hex(0x4A5680)); }};
        t["Button_Disabled"] = {384, 112, [](cairo_t* cr, double w, double h) { Button(cr, w, h, Hex(0x8A8D96)); }};
        t["Button_Round"] = {128, 128, [](cairo_t* cr, double w, double h) {
            cairo_arc(cr, w / 2, h / 2, w * 0.44, 0, 2 * kPi);
            LinearFill(cr, 0, 0, 0, h, Hex(0xFFF6E6), Hex(0xD9C7A8));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 4);
            SetColor(cr, kGold);
            cairo_stroke(cr);
        }};
        // Both frames share the routine, whose pixel insets keep the same border on 320 and 256
        // pixel heights.
        t["Frame_Card"] = {256, 320, [](cairo_t* cr, double w, double h) { CardFrame(cr, w, h); }};
        t["Frame_Tile"] = {256, 256, [](cairo_t* cr, double w, double h) { CardFrame(cr, w, h); }};
        t["Veil"] = {256, 256, [](cairo_t* cr, double w, double h) {
            RoundedRect(cr, 4, 4, w - 8, h - 8, 36);
            SetColor(cr, Rgba{0.05, 0.06, 0.12, 0.62});
            cairo_fill(cr);
        }};
        t["NewBadge"] = {96, 96, [](cairo_t* cr, double s, double) {
            StarPath(cr, s / 2, s / 2, s * 0.46, s * 0.32, 12);
            LinearFill(cr, 0, 0, 0, s, Hex(0xFF8A6A), Hex(0xE0404A));
            cairo_fill(cr);
            Sparkle(cr, s / 2, s / 2, s * 0.22, Rgba{1, 1, 1, 1});
        }};
        t["Sound"] = {96, 96, [](cairo_t* cr, double s, double) {
            IconPlate(cr, s, Hex(0x3A4660));
            SetColor(cr, kCream);
            cairo_move_to(cr, s * 0.28, s * 0.42);
            cairo_line_to(cr, s * 0.4, s * 0.42);
            cairo_line_to(cr, s * 0.55, s * 0.28);
            cairo_line_to(cr, s * 0.55, s * 0.72);
            cairo_line_to(cr, s * 0.4, s * 0.58);
            cairo_line_to(cr, s * 0.28, s * 0.58);
            cairo_close_path(cr);
            cairo_fill(cr);
            cairo_set_line_width(cr, s * 0.05);
            cairo_arc(cr, s * 0.55, s * 0.5, s * 0.14, -0.8, 0.8);
            // Stroked before the next arc starts, or cairo would join the two arcs with a line.
            cairo_stroke(cr);
            cairo_arc(cr, s * 0.55, s * 0.5, s * 0.24, -0.8, 0.8);
            cairo_stroke(cr);
        }};
        // Constellation markers of the archive, locked and unlocked.
        for (int on = 0; on < 2; ++on)
            t[on ? "ConMarker_Unlocked" : "ConMarker_Locked"] = {96, 96, [on](cairo_t* cr, double s, double) {
                cairo_arc(cr, s / 2, s / 2, s * 0.42, 0, 2 * kPi);
                RadialFill(cr, s * 0.45, s * 0.4, s * 0.5, on ? Hex(0x6A5AA8) : Hex(0x3A3D4A), on ? Hex(0x241C4A) : Hex(0x1A1C24));
                cairo_fill_preserve(cr);
                cairo_set_line_width(cr, s * 0.04);
                SetColor(cr, on ? kGold : Hex(0x6A6D78));
                cairo_stroke(cr);
                if (on) {
                    Sparkle(cr, s / 2, s / 2, s * 0.28, Hex(0xFFF3C4));
                } else {  // a small padlock
                    RoundedRect(cr, s * 0.36, s * 0.46, s * 0.28, s * 0.22, s * 0.04);
                    SetColor(cr, Hex(0x8A8D96));
                    cairo_fill(cr);
                    // The shackle: the upper half circle, centred on the top edge of the lock
                    // body. It takes its colour from the SetColor before the body.
                    cairo_arc(cr, s / 2, s * 0.46, s * 0.09, kPi, 2 * kPi);
                    cairo_set_line_width(cr, s * 0.05);
                    cairo_stroke(cr);
                }
            }};
        // Battle: health bar back and a white fill the screen tints red or
        // yellow, the burst icon and the attack button's blade.
        t["Bar_Back"] = {512, 48, [](cairo_t* cr, double w, double h) {
            // Bar_Fill has the same canvas size but starts 6 pixels in instead of 2, so laid over
            // this one it stays inside the gold border, whose inner edge is at 3.5.
            RoundedRect(cr, 2, 2, w - 4, h - 4, h / 2);
            SetColor(cr, Rgba{0.08, 0.09, 0.14, 0.85});
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 3);
            SetColor(cr, WithAlpha(kGold, 0.9));
            cairo_stroke(cr);
        }};
        t["Bar_Fill"] = {512, 48, [](cairo_t* cr, double w, double h) {
            RoundedRect(cr, 6, 6, w - 12, h - 12, (h - 12) / 2);
            LinearFill(cr, 0, 6, 0, h - 6, Hex(0xFFFFFF), Hex(0xCFCFCF));
            cairo_fill(cr);
            RoundedRect(cr, 12, 9, w - 24, (h - 12) * 0.3, 6);
            SetColor(cr, Rgba{1, 1, 1, 0.6});
            cairo_fill(cr);
        }};
        t["BurstIco"] = {160, 160, [](cairo_t* cr, double s, double) {
            Glow(cr, s / 2, s / 2, s * 0.5, WithAlpha(Hex(0xFFE7A6), 0.6));
            StarPath(cr, s / 2, s / 2, s * 0.45, s * 0.2, 8, 0.2);
            LinearFill(cr, 0, 0, 0, s, Hex(0xFFF8E0), Hex(0xF0A83C));
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, s * 0.025);
            SetColor(cr, Hex(0x9A5A12));
            cairo_stroke(cr);
            Sparkle(cr, s / 2, s / 2, s * 0.2, Rgba{1, 1, 1, 1});
        }};
        t["AttackIco"] = {160, 160, [](cairo_t* cr, double s, double) {
            IconPlate(cr, s, Hex(0x8A3A3A));
            cairo_save(cr);
            cairo_translate(cr, s / 2, s / 2);
            cairo_rotate(cr, -kPi / 4);
            cairo_scale(cr, s * 0.36, s * 0.36);
            // Class 4 is SW in the list above, here in the fire palette.
            DrawWeapon(cr, 4, ElementPalette(1), kGold);
            cairo_restore(cr);
        }};
        // The doll placeholder for characters without a body.
        t["Doll_ComingSoon"] = {512, 768, [](cairo_t* cr, double w, double h) {
            Glow(cr, w / 2, h * 0.45, w * 0.5, Rgba{1, 1, 1, 0.18});
            cairo_arc(cr, w / 2, h * 0.27, w * 0.2, 0, 2 * kPi);
            // move_to starts a second shape in the same path, so head and shoulders are filled
            // together and get one even transparency.
            cairo_move_to(cr, w * 0.28, h * 0.9);
            cairo_curve_to(cr, w * 0.28, h * 0.5, w * 0.72, h * 0.5, w * 0.72, h * 0.9);
            cairo_close_path(cr);
            SetColor(cr, Rgba{0.55, 0.58, 0.68, 0.55});
            cairo_fill(cr);
            cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, w * 0.22);
            cairo_text_extents_t e;
            cairo_text_extents(cr, "?", &e);
            // Centres the ink of the sign on the head at 0.27 h. y_bearing is negative, so
            // subtracting it moves the baseline down below the centre.
            cairo_move_to(cr, w / 2 - e.width / 2 - e.x_bearing, h * 0.27 - e.height / 2 - e.y_bearing);
            SetColor(cr, Rgba{1, 1, 1, 0.9});
            cairo_show_text(cr, "?");
        }};
        t["Sparkle"] = {128, 128, [](cairo_t* cr, double s, double) { Sparkle(cr, s / 2, s / 2, s * 0.45, Rgba{1, 1, 1, 1}); }};
        t["Wish_Sky"] = {1280, 720, [](cairo_t* cr, double w, double h) { WishSky(cr, w, h); }};
        // The digits in the names match the rarity passed to RarityColor; Wish_5StarCR keeps the
        // colour of 5 and adds the rings and rays.
        t["Wish_3Star"] = {1280, 720, [](cairo_t* cr, double w, double h) { Meteor(cr, w, h, RarityColor(3), false); }};
        t["Wish_4Star"] = {1280, 720, [](cairo_t* cr, double w, double h) { Meteor(cr, w, h, RarityColor(4), false); }};
        t["Wish_5Star"] = {1280, 720, [](cairo_t* cr, double w, double h) { Meteor(cr, w, h, RarityColor(5), false); }};
        t["Wish_5StarCR"] = {1280, 720, [](cairo_t* cr, double w, double h) { Meteor(cr, w, h, RarityColor(5), true); }};
        return t;
    }();
    return table;
}

}  // namespace

std::vector<std::string> UiAddresses() {
    std::vector<std::string> out;
    // The map is sorted, so the addresses come out in name order, the same on every run.
    for (const auto& [name, item] : UiTable()) out.push_back("Assets/Art/UI/" + name + ".png");
    return out;
}

// Takes the bare table key, without the folder and extension UiAddresses adds. Unknown names throw
// before a canvas exists.
void MakeUi(const std::string& name, const std::string& path) {
    auto it = UiTable().find(name);
    if (it == UiTable().end()) throw std::runtime_error("unknown interface picture " + name);
    Write(it->second.w, it->second.h, path, it->second.draw);
}

}  // namespace assetgen
