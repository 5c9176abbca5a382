/*
 * Drawing helpers over cairo, with the colours, random numbers and hash that go with them. A
 * Canvas owns an image surface and its context; shapes are drawn through that context and WritePng
 * saves the result. Some helpers only set the source colour or add a path and leave the fill or
 * stroke to the caller, while Glow, Sparkle and ElementGlyph paint at once and restore the
 * graphics state. An element number picks both a palette and an emblem, so the two must stay in
 * step.
 */
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>

namespace assetgen {

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

// Takes 0xRRGGBB and scales each byte to 0..1: 0xFF6A3D gives red 1.0, green 106/255 = 0.416 and
// blue 61/255 = 0.239. Alpha comes separately.
Rgba Hex(std::uint32_t rgb, double a) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, a};
}
// A t of 0 gives x and 1 gives y, alpha included. t is not clamped, so values outside 0..1 run
// past the two colours.
Rgba Mix(Rgba x, Rgba y, double t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
// The white carries the colour's own alpha, so mixing towards it leaves the transparency
// unchanged.
Rgba Lighten(Rgba c, double t) { return Mix(c, Rgba{1, 1, 1, c.a}, t); }
Rgba Darken(Rgba c, double t) { return Mix(c, Rgba{0, 0, 0, c.a}, t); }
Rgba WithAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }

// The row order is the element number, and ElementGlyph's cases follow the same order. The table
// is built once on first use, which C++ makes thread-safe, and the returned reference stays valid
// until the program exits.
const Palette& ElementPalette(int element) {
    static const std::array<Palette, 9> kPalettes = {{
        {Hex(0x9AA3B5), Hex(0xE4E8F0), Hex(0x3A4152), Hex(0xFFFFFF)},  // none
        {Hex(0xFF6A3D), Hex(0xFFC27A), Hex(0x7A1D12), Hex(0xFFE45C)},  // fire
        {Hex(0x3FA9F5), Hex(0xA8E6FF), Hex(0x123D7A), Hex(0x7FFFF4)},  // water
        {Hex(0x4FD6B0), Hex(0xB9F7DF), Hex(0x125E55), Hex(0xE8FFF6)},  // wind
        {Hex(0xB06CF0), Hex(0xE2C3FF), Hex(0x43207A), Hex(0xFF9CF2)},  // lightning
        {Hex(0x8FD14F), Hex(0xD9F5A3), Hex(0x2F5E16), Hex(0xFFE27A)},  // growth
        {Hex(0x8FE3EF), Hex(0xE6FBFF), Hex(0x2E6F8A), Hex(0xFFFFFF)},  // ice
        {Hex(0xF2B84B), Hex(0xFFE7A6), Hex(0x7A4E12), Hex(0xFFF3C4)},  // stone
        {Hex(0xA9B1D6), Hex(0xE6E9F7), Hex(0x3F4670), Hex(0xFFFFFF)},  // physical
    }};
    // Numbers outside the table fall back to the neutral row, matching the default ring in
    // ElementGlyph.
    if (element < 0 || element >= static_cast<int>(kPalettes.size())) return kPalettes[0];
    return kPalettes[static_cast<std::size_t>(element)];
}

Rgba RarityColor(int rarity) {
    if (rarity >= 5) return Hex(0xF0A83C);
    if (rarity == 4) return Hex(0xA770E0);
    return Hex(0x6FA8E8);
}

void SetColor(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Sets the source only; the caller fills or strokes afterwards. Cairo fixes the gradient to the
// transform in force at this call, so set any scale or rotation first.
void LinearFill(cairo_t* cr, double x0, double y0, double x1, double y1, Rgba from, Rgba to) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, from.r, from.g, from.b, from.a);
    cairo_pattern_add_color_stop_rgba(p, 1, to.r, to.g, to.b, to.a);
    cairo_set_source(cr, p);
    // The context took its own reference in cairo_set_source, so dropping ours here frees nothing
    // still in use.
    cairo_pattern_destroy(p);
}

void RadialFill(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
}

// The middle stop drops to 45% of the alpha by 35% of the radius, giving a bright core and a long
// soft edge. Call it with no path pending: cairo_save does not put the path aside, so the arc
// would join it and the fill would consume it.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    cairo_save(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, c.a * 0.45);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side so the corners cannot overlap: a 10 by 4 box
    // asked for radius 5 gets 2.
    r = std::min({r, w / 2, h / 2});
    // Starts afresh so the first arc is not joined by a line to an earlier point. The four arcs
    // run clockwise on screen, and cairo draws the straight sides between them.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Adds a closed outline of 2 * points corners, even ones on the outer radius and odd ones on the
// inner. Since y grows downwards, the -kPi / 2 puts the first tip straight up at rotation 0. With
// 5 points the corners are 36 degrees apart, so corner 1 is an inner one at -54 degrees.
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = (i % 2 == 0) ? rOuter : rInner;
        double a = rotation - kPi / 2 + i * kPi / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr, x, y); else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

void Sparkle(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    // The halo goes first, both to lie beneath the star and because its fill would use up a path
    // already begun.
    Glow(cr, cx, cy, r * 1.2, WithAlpha(c, c.a * 0.5));
    cairo_save(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points sit close to the centre, at 0.08 of the radius, which pulls each side
    // inwards and leaves four thin tips.
    cairo_curve_to(cr, cx + r * 0.08, cy - r * 0.08, cx + r * 0.08, cy - r * 0.08, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.08, cy + r * 0.08, cx + r * 0.08, cy + r * 0.08, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.08, cy + r * 0.08, cx - r * 0.08, cy + r * 0.08, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.08, cy - r * 0.08, cx - r * 0.08, cy - r * 0.08, cx, cy - r);
    cairo_close_path(cr);
    SetColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Emblems: simple bold shapes that stay readable at 32 pixels.
void ElementGlyph(cairo_t* cr, int element, double cx, double cy, double r) {
    const Palette& p = ElementPalette(element);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // From here on the emblem is drawn in units of its radius, roughly -1 to 1 with y downwards.
    // Line widths scale too: 0.06 at a radius of 50 is 3 pixels. The radius must not be zero,
    // since cairo rejects a scale that cannot be inverted.
    cairo_scale(cr, r, r);
    // Works on whatever path is current. The fill preserves the path so that the outline can
    // stroke it, and the stroke then clears it for the next detail.
    auto fillGrad = [&] {
        LinearFill(cr, 0, -1, 0, 1, p.light, p.base);
        cairo_fill_preserve(cr);
        cairo_set_line_width(cr, 0.06);
        SetColor(cr, WithAlpha(p.dark, 0.9));
        cairo_stroke(cr);
    };
    switch (element) {
    case 1:  // flame
        cairo_move_to(cr, 0, -0.95);
        cairo_curve_to(cr, 0.35, -0.5, 0.8, -0.2, 0.7, 0.3);
        cairo_curve_to(cr, 0.62, 0.75, 0.3, 0.95, 0, 0.95);
        cairo_curve_to(cr, -0.3, 0.95, -0.62, 0.75, -0.7, 0.3);
        cairo_curve_to(cr, -0.75, -0.05, -0.5, -0.25, -0.35, -0.45);
        cairo_curve_to(cr, -0.3, -0.15, -0.15, 0.0, -0.05, 0.05);
        cairo_curve_to(cr, -0.1, -0.35, 0.05, -0.6, 0, -0.95);
        cairo_close_path(cr);
        fillGrad();
        cairo_move_to(cr, 0, 0.05);
        cairo_curve_to(cr, 0.25, 0.25, 0.35, 0.5, 0.2, 0.72);
        cairo_curve_to(cr, 0.1, 0.85, -0.1, 0.85, -0.2, 0.72);
        cairo_curve_to(cr, -0.35, 0.5, -0.2, 0.3, 0, 0.05);
        SetColor(cr, WithAlpha(p.accent, 0.95));
        cairo_fill(cr);
        break;
    case 2:  // drop
        cairo_move_to(cr, 0, -0.95);
        cairo_curve_to(cr, 0.25, -0.55, 0.72, -0.1, 0.72, 0.3);
        // Angles 0 to pi pass through the bottom because y points down, so this arc forms the
        // round base and ends on the left, where the next curve climbs back to the tip.
        cairo_arc(cr, 0, 0.28, 0.72, 0, 3.14159265358979);
        cairo_curve_to(cr, -0.72, -0.1, -0.25, -0.55, 0, -0.95);
        cairo_close_path(cr);
        fillGrad();
        cairo_arc(cr, -0.28, 0.3, 0.14, 0, 2 * kPi);
        SetColor(cr, Rgba{1, 1, 1, 0.85});
        cairo_fill(cr);
        break;
    case 3:  // swirl
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 3; ++i) {
            // The save and restore keep each turn from adding to the last, so the blades stand at
            // 0, 120 and 240 degrees. The gradient is set after the rotation and turns with its
            // blade.
            cairo_save(cr);
            cairo_rotate(cr, i * 2 * kPi / 3);
            cairo_move_to(cr, 0.1, 0);
            cairo_curve_to(cr, 0.5, -0.1, 0.9, 0.3, 0.55, 0.75);
            cairo_curve_to(cr, 0.5, 0.35, 0.3, 0.15, 0.1, 0);
            cairo_close_path(cr);
            LinearFill(cr, 0, 0, 0.8, 0.8, p.light, p.base);
            cairo_fill_preserve(cr);
            cairo_set_line_width(cr, 0.05);
            SetColor(cr, p.dark);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        cairo_arc(cr, 0, 0, 0.16, 0, 2 * kPi);
        SetColor(cr, p.accent);
        cairo_fill(cr);
        break;
    case 4:  // bolt
        cairo_move_to(cr, 0.2, -0.95);
        cairo_line_to(cr, -0.55, 0.1);
        cairo_line_to(cr, -0.05, 0.1);
        cairo_line_to(cr, -0.25, 0.95);
        cairo_line_to(cr, 0.6, -0.15);
        cairo_line_to(cr, 0.08, -0.15);
        cairo_close_path(cr);
        fillGrad();
        break;
    case 5:  // leaf
        cairo_move_to(cr, 0, 0.95);
        cairo_curve_to(cr, -0.9, 0.4, -0.7, -0.6, 0.05, -0.95);
        cairo_curve_to(cr, 0.8, -0.5, 0.8, 0.45, 0, 0.95);
        cairo_close_path(cr);
        fillGrad();
        cairo_move_to(cr, 0, 0.9);
        cairo_curve_to(cr, -0.05, 0.3, 0.0, -0.3, 0.05, -0.85);
        cairo_set_line_width(cr, 0.07);
        SetColor(cr, p.dark);
        cairo_stroke(cr);
        break;
    case 6:  // snowflake
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        // All the dark arms are laid down before any light ones, so no outline crosses a light
        // arm. Widths 0.26 and 0.13 leave a dark rim of 0.065 on each side.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_set_line_width(cr, pass == 0 ? 0.26 : 0.13);
            SetColor(cr, pass == 0 ? p.dark : p.light);
            for (int i = 0; i < 6; ++i) {
                cairo_save(cr);
                cairo_rotate(cr, i * kPi / 3);
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, 0, -0.85);
                cairo_move_to(cr, 0, -0.5);
                cairo_line_to(cr, 0.22, -0.7);
                cairo_move_to(cr, 0, -0.5);
                cairo_line_to(cr, -0.22, -0.7);
                cairo_stroke(cr);
                cairo_restore(cr);
            }
        }
        break;
    case 7:  // crystal
        cairo_move_to(cr, 0, -0.95);
        cairo_line_to(cr, 0.7, -0.3);
        cairo_line_to(cr, 0.45, 0.85);
        cairo_line_to(cr, -0.45, 0.85);
        cairo_line_to(cr, -0.7, -0.3);
        cairo_close_path(cr);
        fillGrad();
        // The facet edges meet at one off-centre point and are stroked over the filled body as
        // open lines.
        cairo_move_to(cr, 0, -0.95);
        cairo_line_to(cr, 0.15, -0.1);
        cairo_line_to(cr, 0, 0.85);
        cairo_move_to(cr, -0.7, -0.3);
        cairo_line_to(cr, 0.15, -0.1);
        cairo_line_to(cr, 0.7, -0.3);
        cairo_set_line_width(cr, 0.05);
        SetColor(cr, WithAlpha(p.dark, 0.7));
        cairo_stroke(cr);
        break;
    case 8:  // fist-like round with cross slash
        cairo_arc(cr, 0, 0, 0.8, 0, 2 * kPi);
        fillGrad();
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_width(cr, 0.16);
        SetColor(cr, p.dark);
        cairo_move_to(cr, -0.45, -0.45);
        cairo_line_to(cr, 0.45, 0.45);
        cairo_move_to(cr, 0.45, -0.45);
        cairo_line_to(cr, -0.45, 0.45);
        cairo_stroke(cr);
        break;
    default:  // none: a hollow ring
        cairo_arc(cr, 0, 0, 0.75, 0, 2 * kPi);
        cairo_set_line_width(cr, 0.22);
        SetColor(cr, p.base);
        cairo_stroke(cr);
        break;
    }
    cairo_restore(cr);
}

// The state moves on by a fixed step and the result is scrambled from a copy, so equal seeds give
// equal sequences.
std::uint64_t Rng::Next() {
    // splitmix64: tiny, fast, and the same on every platform.
    std::uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so the
// result can be 0 but never 1.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) / 9007199254740992.0; }
double Rng::Range(double a, double b) { return a + (b - a) * Uniform(); }
int Rng::Int(int a, int bExclusive) {
    // An empty or reversed range returns a without taking a number, so the sequence does not
    // advance.
    if (bExclusive <= a) return a;
    return a + static_cast<int>(Next() % static_cast<std::uint64_t>(bExclusive - a));
}

// FNV-1a steps starting from the caller's seed; empty text returns the seed itself. Passing one
// result as the next seed gives the same hash as the joined text.
std::uint64_t Hash64(std::string_view text, std::uint64_t seed) {
    std::uint64_t h = seed;
    // Reading bytes as unsigned keeps those above 127 from being sign-extended, so the hash is the
    // same whether plain char is signed or not.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// cairo_create reads surface_, so the class must declare surface_ before cr_; members are
// initialised in declaration order. Cairo reports a failed surface through an error status, not a
// null pointer, so a bad size surfaces in WritePng.
Canvas::Canvas(int w, int h)
    : w_(w), h_(h), surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr_(cairo_create(surface_)) {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}
Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}
// Throws if cairo cannot write the file; it does not create folders, so the target folder must
// already exist.
void Canvas::WritePng(const std::string& path) {
    cairo_surface_flush(surface_);
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write picture " + path);
}

}  // namespace assetgen
