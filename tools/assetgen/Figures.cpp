// Record art: portraits, splashes, constellation pictures and weapon art.
//
//   Look          - a record's appearance, derived from its colours and id
//   DrawBust      - the shared half-figure used by portraits and splashes
//   DrawWeapon    - the five weapon classes
//   Backdrop      - the element-themed background of a splash
//   Make*         - the public picture makers
#include "tools/assetgen/Art.h"
#include "tools/assetgen/FigureParts.h"

#include <cmath>

namespace assetgen {

namespace fig {

Look MakeLook(const Record& r) {
    Rng rng(Hash64(r.name, static_cast<std::uint64_t>(r.id) * 7919u + 17u));
    const Palette& p = ElementPalette(r.element);
    Look k;
    k.skin = WithAlpha(r.skin, 1);
    k.hair = WithAlpha(r.hair, 1);
    k.element = r.element;
    k.rarity = r.rarity;
    k.eye = Mix(p.base, Hex(0x2A1A40), rng.Range(0.0, 0.35));
    k.outfit = Mix(p.dark, p.base, rng.Range(0.15, 0.55));
    k.outfit2 = Mix(Hex(0xF4EEE4), p.light, rng.Range(0.1, 0.5));
    k.trim = r.rarity >= 5 ? Hex(0xF6C65B) : Mix(Hex(0xD8DCE8), p.accent, 0.4);
    k.soft = r.bodyType == 2 || r.bodyType == 4 || r.bodyType == 5 || (r.bodyType == 0 && rng.Uniform() < 0.5);
    int styles = k.soft ? 5 : 3;
    k.hairStyle = rng.Int(0, styles);
    k.accessory = rng.Int(0, 4);
    k.tilt = rng.Range(-0.08, 0.08);
    k.sash = rng.Int(0, 3);
    return k;
}

void HeadPath(cairo_t* cr, bool soft) {
    double w = soft ? 0.86 : 0.82;
    cairo_move_to(cr, -w, -0.05);
    cairo_curve_to(cr, -w, 0.55, -0.36, soft ? 1.0 : 0.95, 0, 1.0);
    cairo_curve_to(cr, 0.36, soft ? 1.0 : 0.95, w, 0.55, w, -0.05);
    cairo_curve_to(cr, w, -0.75, 0.45, -1.0, 0, -1.0);
    cairo_curve_to(cr, -0.45, -1.0, -w, -0.75, -w, -0.05);
    cairo_close_path(cr);
}

void HairShade(cairo_t* cr, const Look& k, double top, double bottom) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, bottom);
    Rgba a = Lighten(k.hair, 0.22), b = Darken(k.hair, 0.28);
    cairo_pattern_add_color_stop_rgba(g, 0, a.r, a.g, a.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 0.45, k.hair.r, k.hair.g, k.hair.b, 1);
    cairo_pattern_add_color_stop_rgba(g, 1, b.r, b.g, b.b, 1);
    cairo_set_source(cr, g);
    cairo_pattern_destroy(g);
}

void HairOutline(cairo_t* cr, const Look& k) {
    cairo_set_line_width(cr, 0.035);
    SetColor(cr, WithAlpha(Darken(k.hair, 0.55), 0.8));
    cairo_stroke(cr);
}

void BackHair(cairo_t* cr, const Look& k) {
    cairo_new_path(cr);
    switch (k.hairStyle) {
    case 1:  // long, falling behind the shoulders
        cairo_move_to(cr, -0.95, -0.3);
        cairo_curve_to(cr, -1.25, 0.8, -1.3, 1.9, -1.15, 2.7);
        cairo_curve_to(cr, -0.6, 2.5, 0.6, 2.5, 1.15, 2.7);
        cairo_curve_to(cr, 1.3, 1.9, 1.25, 0.8, 0.95, -0.3);
        cairo_curve_to(cr, 0.9, -1.2, -0.9, -1.2, -0.95, -0.3);
        break;
    case 2:  // ponytail to the right
        cairo_move_to(cr, 0.6, -0.7);
        cairo_curve_to(cr, 1.5, -0.6, 1.5, 0.9, 1.2, 1.9);
        cairo_curve_to(cr, 1.05, 1.2, 0.95, 0.4, 0.55, -0.2);
        cairo_close_path(cr);
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.12, 0.98, 0, 2 * kPi);
        break;
    case 3:  // bob
        cairo_move_to(cr, -1.02, -0.2);
        cairo_curve_to(cr, -1.1, 0.4, -1.0, 0.75, -0.75, 0.85);
        cairo_line_to(cr, 0.75, 0.85);
        cairo_curve_to(cr, 1.0, 0.75, 1.1, 0.4, 1.02, -0.2);
        cairo_curve_to(cr, 1.0, -1.25, -1.0, -1.25, -1.02, -0.2);
        break;
    case 4:  // twin tails
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, side * 0.7, -0.75);
            cairo_curve_to(cr, side * 1.7, -0.7, side * 1.75, 0.9, side * 1.35, 2.2);
            cairo_curve_to(cr, side * 1.25, 1.2, side * 1.05, 0.2, side * 0.75, -0.2);
            cairo_close_path(cr);
        }
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, -0.12, 0.98, 0, 2 * kPi);
        break;
    default:  // short
        cairo_arc(cr, 0, -0.12, 0.97, 0, 2 * kPi);
        break;
    }
    HairShade(cr, k, -1.1, 2.4);
    cairo_fill_preserve(cr);
    HairOutline(cr, k);
}

void FrontHair(cairo_t* cr, const Look& k, std::uint64_t seed) {
    Rng rng(seed);
    cairo_new_path(cr);
    // Crown down to a jagged fringe; side locks frame the face.
    cairo_move_to(cr, -0.95, 0.15);
    cairo_curve_to(cr, -1.05, -0.9, -0.45, -1.12, 0.05, -1.1);
    cairo_curve_to(cr, 0.6, -1.1, 1.05, -0.8, 0.95, 0.15);
    int spikes = 5 + rng.Int(0, 3);
    double lock = k.hairStyle == 0 ? 0.35 : 0.7;
    cairo_curve_to(cr, 0.9, 0.35, 0.86, lock, 0.8, lock + 0.05);
    cairo_curve_to(cr, 0.72, 0.3, 0.7, 0.0, 0.62, -0.2);
    for (int i = spikes - 1; i >= 0; --i) {
        double x0 = -0.62 + 1.24 * (i + 1) / spikes;
        double x1 = -0.62 + 1.24 * i / spikes;
        double tip = rng.Range(-0.05, 0.14);
        double mid = (x0 + x1) / 2 + rng.Range(-0.04, 0.04);
        cairo_curve_to(cr, x0 - 0.02, -0.2, mid + 0.03, tip - 0.1, mid, tip);
        cairo_curve_to(cr, mid - 0.02, tip - 0.15, x1 + 0.03, -0.35, x1, -0.32);
    }
    cairo_curve_to(cr, -0.7, 0.0, -0.72, 0.3, -0.8, lock + 0.05);
    cairo_curve_to(cr, -0.86, lock, -0.9, 0.35, -0.95, 0.15);
    cairo_close_path(cr);
    HairShade(cr, k, -1.1, 0.7);
    cairo_fill_preserve(cr);
    HairOutline(cr, k);
    // The glossy ring across the crown.
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_width(cr, 0.09);
    cairo_arc(cr, 0, -0.2, 0.72, kPi * 1.18, kPi * 1.52);
    SetColor(cr, Rgba{1, 1, 1, 0.38});
    cairo_stroke(cr);
    cairo_arc(cr, 0, -0.2, 0.72, kPi * 1.6, kPi * 1.72);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Face(cairo_t* cr, const Look& k) {
    const double ey = 0.22, ex = 0.36;
    const double ew = k.soft ? 0.22 : 0.2, eh = k.soft ? 0.19 : 0.15;
    for (int side = -1; side <= 1; side += 2) {
        double cx = side * ex;
        cairo_save(cr);
        cairo_translate(cr, cx, ey);
        cairo_scale(cr, ew, eh);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColor(cr, Hex(0xFFFDF8));
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        RadialFill(cr, cx, ey - 0.03, 0.16, Lighten(k.eye, 0.45), Darken(k.eye, 0.35));
        cairo_arc(cr, cx, ey + 0.01, eh * 0.95, 0, 2 * kPi);
        cairo_fill(cr);
        SetColor(cr, Darken(k.eye, 0.7));
        cairo_arc(cr, cx, ey + 0.02, eh * 0.42, 0, 2 * kPi);
        cairo_fill(cr);
        SetColor(cr, Rgba{1, 1, 1, 0.95});
        cairo_arc(cr, cx - 0.05, ey - 0.05, 0.04, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_arc(cr, cx + 0.05, ey + 0.07, 0.018, 0, 2 * kPi);
        cairo_fill(cr);
        cairo_restore(cr);
        // Upper lash line, heavier at the outer corner.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 0.05);
        SetColor(cr, Darken(k.hair, 0.7));
        cairo_move_to(cr, cx - side * ew * 1.0, ey + 0.02);
        cairo_curve_to(cr, cx - side * ew * 0.6, ey - eh * 1.35, cx + side * ew * 0.7, ey - eh * 1.35, cx + side * ew * 1.1,
                       ey - eh * 0.2);
        cairo_stroke(cr);
        // Brow.
        cairo_set_line_width(cr, 0.035);
        cairo_move_to(cr, cx - side * 0.16, ey - 0.27);
        cairo_curve_to(cr, cx - side * 0.05, ey - 0.33, cx + side * 0.1, ey - 0.33, cx + side * 0.2, ey - 0.27);
        cairo_stroke(cr);
        // Blush.
        cairo_save(cr);
        cairo_translate(cr, side * 0.5, 0.5);
        cairo_scale(cr, 0.15, 0.07);
        cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
        cairo_restore(cr);
        SetColor(cr, Rgba{1.0, 0.45, 0.5, 0.28});
        cairo_fill(cr);
    }
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, WithAlpha(Darken(k.skin, 0.35), 0.8));
    cairo_move_to(cr, 0.02, 0.43);
    cairo_line_to(cr, -0.01, 0.5);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 0.04);
    SetColor(cr, Hex(0x9A3E46));
    cairo_move_to(cr, -0.09, 0.66);
    cairo_curve_to(cr, -0.04, 0.71, 0.04, 0.71, 0.09, 0.66);
    cairo_stroke(cr);
}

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

// Shoulders to waist, `sw` the half width at the shoulders: filled as the
// shirt, then the clip the arms are drawn in.
static void ChestOutline(cairo_t* cr, double sw) {
    cairo_move_to(cr, -0.3, 1.15);
    cairo_curve_to(cr, -0.8, 1.25, -sw, 1.35, -sw - 0.15, 2.0);
    cairo_curve_to(cr, -sw - 0.25, 2.8, -sw + 0.1, 3.6, -sw + 0.2, 5.0);
    cairo_line_to(cr, sw - 0.2, 5.0);
    cairo_curve_to(cr, sw - 0.1, 3.6, sw + 0.25, 2.8, sw + 0.15, 2.0);
    cairo_curve_to(cr, sw, 1.35, 0.8, 1.25, 0.3, 1.15);
    cairo_close_path(cr);
}

void Torso(cairo_t* cr, const Look& k) {
    const Palette& p = ElementPalette(k.element);
    // Neck.
    cairo_rectangle(cr, -0.2, 0.7, 0.4, 0.65);
    LinearFill(cr, 0, 0.7, 0, 1.3, Darken(k.skin, 0.22), k.skin);
    cairo_fill(cr);
    // Shoulders and chest.
    double sw = k.soft ? 1.45 : 1.7;
    ChestOutline(cr, sw);
    LinearFill(cr, -1.5, 1.2, 1.5, 3.0, Lighten(k.outfit, 0.18), Darken(k.outfit, 0.3));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.04);
    SetColor(cr, Darken(k.outfit, 0.6));
    cairo_stroke(cr);
    // Collar and inner shirt.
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
    // Pauldron curves.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 0.9, 1.35);
        cairo_curve_to(cr, side * 1.4, 1.3, side * 1.8, 1.6, side * 1.85, 2.1);
        cairo_set_line_width(cr, 0.06);
        SetColor(cr, WithAlpha(k.trim, 0.85));
        cairo_stroke(cr);
    }
    // Arms at the sides, a belt, and a sash or a cape clasp for variety.
    cairo_save(cr);
    ChestOutline(cr, sw);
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
    } else if (k.sash == 2) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_arc(cr, side * 0.75, 1.45, 0.13, 0, 2 * kPi);
            LinearFill(cr, 0, 1.32, 0, 1.58, Lighten(k.trim, 0.4), Darken(k.trim, 0.3));
            cairo_fill(cr);
        }
        cairo_move_to(cr, -0.75, 1.45);
        cairo_curve_to(cr, -0.3, 1.7, 0.3, 1.7, 0.75, 1.45);
        cairo_set_line_width(cr, 0.035);
        SetColor(cr, k.trim);
        cairo_stroke(cr);
    }
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 0, 2.4 + i * 0.35, 0.045, 0, 2 * kPi);
        SetColor(cr, k.trim);
        cairo_fill(cr);
    }
    cairo_restore(cr);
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

// The half figure, head centre at the origin, head radius 1. `rim` adds the
// element-coloured light on the right edge.
// Weapons, drawn along the local x axis from -1 (grip end) to +1 (tip).
int WeaponClass(const Record& r) { return r.weaponType - 1; }

void Blade(cairo_t* cr, double from, double to, double width, Rgba metal, Rgba edge) {
    cairo_move_to(cr, from, -width);
    cairo_line_to(cr, to - width * 2.2, -width);
    cairo_line_to(cr, to, 0);
    cairo_line_to(cr, to - width * 2.2, width);
    cairo_line_to(cr, from, width);
    cairo_close_path(cr);
    LinearFill(cr, 0, -width, 0, width, Lighten(metal, 0.5), Darken(metal, 0.25));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.012);
    SetColor(cr, edge);
    cairo_stroke(cr);
    cairo_move_to(cr, from, 0);
    cairo_line_to(cr, to - width * 2.2, 0);
    cairo_set_line_width(cr, width * 0.18);
    SetColor(cr, Rgba{1, 1, 1, 0.45});
    cairo_stroke(cr);
}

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

void Gem(cairo_t* cr, double x, double y, double r, const Palette& p) {
    Glow(cr, x, y, r * 3, WithAlpha(p.accent, 0.6));
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    RadialFill(cr, x - r * 0.3, y - r * 0.3, r * 1.2, p.light, p.base);
    cairo_fill(cr);
}

void DrawWeapon(cairo_t* cr, int cls, const Palette& p0, Rgba trim, std::uint64_t variant) {
    // Each weapon of a class gets its own metal, proportions and gem; variant
    // 0 is the plain class look used by the icons.
    Rng v(variant);
    static const std::uint32_t kMetals[] = {0xC8D2E0, 0xE8D7A8, 0x6A6682, 0xD9E7F2};
    const Palette& gemPalette = variant ? ElementPalette(1 + v.Int(0, 7)) : p0;
    const Palette& p = variant && v.Uniform() < 0.5 ? gemPalette : p0;
    Rgba metal = Mix(Hex(kMetals[variant ? v.Int(0, 4) : 0]), p.light, 0.25);
    const double wv = variant ? v.Range(0.8, 1.35) : 1.0;
    const bool orb = variant && v.Uniform() < 0.5;
    Rgba dark = Hex(0x2A2430);
    switch (cls) {
    case 0: {  // bow
        // Centred across its depth, string to grip, like the other kinds.
        cairo_save(cr);
        cairo_translate(cr, 0, 0.28 * wv);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, -0.95, 0.0);
        cairo_curve_to(cr, -0.6, -0.75 * wv, 0.6, -0.75 * wv, 0.95, 0.0);
        cairo_set_line_width(cr, 0.075);
        SetColor(cr, Darken(trim, 0.35));
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 0.045);
        LinearFill(cr, -1, 0, 1, 0, Lighten(trim, 0.3), p.base);
        cairo_stroke(cr);
        cairo_move_to(cr, -0.95, 0.0);
        cairo_line_to(cr, 0.95, 0.0);
        cairo_set_line_width(cr, 0.01);
        SetColor(cr, Rgba{1, 1, 1, 0.85});
        cairo_stroke(cr);
        RoundedRect(cr, -0.09, -0.62, 0.18, 0.13, 0.04);
        SetColor(cr, Hex(0x2A2430));
        cairo_fill(cr);
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 0.95, 0.0);
            cairo_curve_to(cr, side * 1.02, -0.06, side * 1.0, -0.14, side * 0.9, -0.16);
            cairo_set_line_width(cr, 0.04);
            SetColor(cr, trim);
            cairo_stroke(cr);
        }
        Gem(cr, 0, -0.56 * wv - 0.1, 0.06, gemPalette);
        cairo_restore(cr);
        break;
    }
    case 1: {  // catalyst: an orbiting tome, or a caged orb
        if (orb) {
            Glow(cr, 0, 0, 0.9, WithAlpha(gemPalette.accent, 0.5));
            cairo_arc(cr, 0, 0, 0.42, 0, 2 * kPi);
            RadialFill(cr, -0.15, -0.15, 0.55, Lighten(gemPalette.light, 0.5), gemPalette.base);
            cairo_fill(cr);
            for (int i = 0; i < 3; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * kPi / 3);
                cairo_scale(cr, 1, 0.35);
                cairo_arc(cr, 0, 0, 0.5, 0, 2 * kPi);
                cairo_restore(cr);
                cairo_set_line_width(cr, 0.035);
                SetColor(cr, trim);
                cairo_stroke(cr);
            }
            Sparkle(cr, -0.14, -0.16, 0.14, Rgba{1, 1, 1, 0.95});
            break;
        }
        cairo_save(cr);
        cairo_rotate(cr, -0.4);
        RoundedRect(cr, -0.45, -0.55, 0.9, 1.1, 0.06);
        LinearFill(cr, -0.45, -0.55, 0.45, 0.55, Lighten(p.dark, 0.2), Darken(p.dark, 0.3));
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.05);
        SetColor(cr, trim);
        cairo_stroke(cr);
        RoundedRect(cr, -0.33, -0.43, 0.66, 0.86, 0.04);
        cairo_set_line_width(cr, 0.02);
        cairo_stroke(cr);
        Gem(cr, 0, 0, 0.16, p);
        cairo_restore(cr);
        for (int i = 0; i < 3; ++i) {
            double a = i * 2 * kPi / 3 + 0.3;
            cairo_arc(cr, 0.75 * std::cos(a), 0.75 * std::sin(a) * 0.5, 0.05, 0, 2 * kPi);
            SetColor(cr, p.light);
            cairo_fill(cr);
        }
        cairo_save(cr);
        cairo_scale(cr, 1, 0.5);
        cairo_arc(cr, 0, 0, 0.75, 0, 2 * kPi);
        cairo_restore(cr);
        cairo_set_line_width(cr, 0.01);
        SetColor(cr, WithAlpha(p.light, 0.6));
        cairo_stroke(cr);
        break;
    }
    case 2: {  // greatsword: however its proportions vary, always far broader than a sword
        const double broad = 0.15 + 0.04 * (wv - 0.8) / 0.55;
        Grip(cr, -1.0, -0.62, 0.05, dark, trim);
        RoundedRect(cr, -0.64, -broad * 1.9, 0.09, broad * 3.8, 0.03);
        SetColor(cr, trim);
        cairo_fill(cr);
        Blade(cr, -0.56, 1.0, broad, metal, Darken(metal, 0.5));
        Gem(cr, -0.6, 0, 0.055, gemPalette);
        break;
    }
    case 3:  // polearm
        cairo_rectangle(cr, -1.0, -0.022, 1.5, 0.044);
        LinearFill(cr, 0, -0.02, 0, 0.02, Lighten(p.dark, 0.4), dark);
        cairo_fill(cr);
        Blade(cr, 0.5, 1.0, 0.07 * wv, metal, Darken(metal, 0.5));
        cairo_move_to(cr, 0.47, -0.12);
        cairo_curve_to(cr, 0.55, -0.06, 0.55, 0.06, 0.47, 0.12);
        cairo_set_line_width(cr, 0.04);
        SetColor(cr, trim);
        cairo_stroke(cr);
        Gem(cr, 0.46, 0, 0.04, gemPalette);
        break;
    default:  // sword
        Grip(cr, -0.85, -0.55, 0.035, dark, trim);
        cairo_arc(cr, -0.88, 0, 0.05, 0, 2 * kPi);
        SetColor(cr, trim);
        cairo_fill(cr);
        RoundedRect(cr, -0.57, -0.16 * wv, 0.06, 0.32 * wv, 0.025);
        cairo_fill(cr);
        Blade(cr, -0.51, 0.95, 0.055 + 0.02 * (wv - 0.8) / 0.55, metal, Darken(metal, 0.5));
        Gem(cr, -0.54, 0, 0.035, gemPalette);
        break;
    }
}

}  // namespace fig

namespace {
using namespace fig;

void DrawBust(cairo_t* cr, const Look& k, std::uint64_t seed, bool rim) {
    // The head (with its hair) tilts about the neck.
    auto tiltHead = [&] {
        cairo_translate(cr, 0, 1.0);
        cairo_rotate(cr, k.tilt);
        cairo_translate(cr, 0, -1.0);
    };
    cairo_save(cr);
    tiltHead();
    BackHair(cr, k);
    cairo_restore(cr);
    Torso(cr, k);
    cairo_save(cr);
    tiltHead();
    HeadPath(cr, k.soft);
    RadialFill(cr, -0.3, -0.35, 1.6, Lighten(k.skin, 0.15), Darken(k.skin, 0.12));
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 0.03);
    SetColor(cr, WithAlpha(Darken(k.skin, 0.45), 0.7));
    cairo_stroke(cr);
    Face(cr, k);
    FrontHair(cr, k, seed);
    Accessory(cr, k);
    if (rim) {
        cairo_save(cr);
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
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, std::min(w, h) * 0.45, w / 2, h / 2, std::max(w, h) * 0.75);
    cairo_pattern_add_color_stop_rgba(v, 0, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(v, 1, 0, 0, 0, 0.55);
    cairo_set_source(cr, v);
    cairo_paint(cr);
    cairo_pattern_destroy(v);
}

}  // namespace

// Weapons carry no element of their own; their art takes the palette of
// their rarity so a gold weapon reads as gold at a glance.
static int ArtElement(const Record& r) {
    if (!r.IsWeapon() || r.element != 0) return r.element;
    return r.rarity >= 5 ? 7 : r.rarity == 4 ? 4 : 2;
}

std::uint64_t fig::SeedOf(const Record& r, std::string_view what) {
    return Hash64(what, Hash64(r.name, static_cast<std::uint64_t>(r.id) + 1));
}

void MakePortrait(const Record& r, const std::string& path) {
    Canvas c(256, 256);
    cairo_t* cr = c.cr();
    const Palette& p = ElementPalette(ArtElement(r));
    RoundedRect(cr, 4, 4, 248, 248, 36);
    cairo_clip_preserve(cr);
    LinearFill(cr, 0, 0, 0, 256, Mix(p.dark, p.base, 0.5), Mix(p.base, p.light, 0.4));
    cairo_fill(cr);
    Glow(cr, 128, 110, 150, WithAlpha(p.light, 0.6));
    Rng rng(SeedOf(r, "portrait"));
    for (int i = 0; i < 6; ++i)
        Sparkle(cr, rng.Range(20, 236), rng.Range(20, 150), rng.Range(4, 9), WithAlpha(Hex(0xFFFFFF), 0.8));
    cairo_save(cr);
    if (r.IsWeapon()) {
        cairo_translate(cr, 128, 128);
        cairo_rotate(cr, -kPi / 4);
        cairo_scale(cr, 120, 120);
        DrawWeapon(cr, WeaponClass(r), p, RarityColor(r.rarity), SeedOf(r, "weapon") | 1);
    } else {
        cairo_translate(cr, 128, 112);
        cairo_scale(cr, 64, 64);
        DrawBust(cr, MakeLook(r), SeedOf(r, "hair"), true);
    }
    cairo_restore(cr);
    c.WritePng(path);
}

void MakeSplash(const Record& r, const std::string& path) {
    const int w = 560, h = 784;
    Canvas c(w, h);
    cairo_t* cr = c.cr();
    Backdrop(cr, w, h, ArtElement(r), r.rarity, SeedOf(r, "splash"));
    const Palette& p = ElementPalette(ArtElement(r));
    cairo_save(cr);
    if (r.IsWeapon()) {
        Glow(cr, w / 2.0, h * 0.45, w * 0.55, WithAlpha(RarityColor(r.rarity), 0.55));
        // Nearly upright: the result grid shows only the middle strip of
        // this picture, and a steep weapon still fits in it whole.
        cairo_translate(cr, w / 2.0, h * 0.47);
        cairo_rotate(cr, -kPi * 0.42);
        cairo_scale(cr, h * 0.42, h * 0.42);
        DrawWeapon(cr, WeaponClass(r), p, RarityColor(r.rarity), SeedOf(r, "weapon") | 1);
    } else {
        cairo_translate(cr, w / 2.0, h * 0.33);
        cairo_scale(cr, w * 0.2, w * 0.2);
        DrawBust(cr, MakeLook(r), SeedOf(r, "hair"), true);
    }
    cairo_restore(cr);
    c.WritePng(path);
}

void MakeConstellation(const Record& r, int index, const std::string& path) {
    const int s = 320;
    const double u = s / 512.0;
    Canvas c(s, s);
    cairo_t* cr = c.cr();
    const Palette& p = ElementPalette(r.element);
    // Round medallion: the corners stay transparent.
    cairo_arc(cr, s / 2.0, s / 2.0, s * 0.49, 0, 2 * kPi);
    cairo_clip(cr);
    RadialFill(cr, s / 2.0, s / 2.0, s * 0.75, Mix(p.dark, p.base, 0.35), Darken(p.dark, 0.75));
    cairo_paint(cr);
    Rng rng(SeedOf(r, "con" + std::to_string(index)));
    for (int i = 0; i < 70; ++i) {
        cairo_arc(cr, rng.Range(0, s), rng.Range(0, s), rng.Range(0.5, 1.6), 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, rng.Range(0.2, 0.8)});
        cairo_fill(cr);
    }
    // Faint figure behind the stars: the same character, growing brighter with level.
    cairo_push_group(cr);
    cairo_translate(cr, s / 2.0, s * 0.36);
    cairo_scale(cr, s * 0.16, s * 0.16);
    DrawBust(cr, MakeLook(r), SeedOf(r, "hair"), false);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.16 + 0.05 * index);
    // The constellation: index + 4 stars joined in a path.
    int n = index + 4;
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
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
        double a = -kPi / 2 + (i - index / 2.0) * 0.2;
        Sparkle(cr, s / 2.0 + s * 0.46 * std::cos(a), s / 2.0 + s * 0.46 * std::sin(a), 12 * u, Hex(0xFFF3C4));
    }
    c.WritePng(path);
}

}  // namespace assetgen
