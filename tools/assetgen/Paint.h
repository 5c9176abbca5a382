#pragma once
// Drawing helpers shared by every picture the generator makes: colours, the
// per-element palettes, gradients, glows and a few stock shapes. All art is
// lit from the upper left with a soft rim of the element colour on the right,
// so pictures made by different routines still look like one game.

#include <cairo.h>

#include <cstdint>
#include <string>

namespace assetgen {

struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

Rgba Hex(std::uint32_t rgb, double a = 1.0);
Rgba Mix(Rgba x, Rgba y, double t);  // t = 0 gives x
Rgba Lighten(Rgba c, double t);
Rgba Darken(Rgba c, double t);
Rgba WithAlpha(Rgba c, double a);

// Element values follow the catalogue's element numbers: 0 none, 1 fire,
// 2 water, 3 wind, 4 lightning, 5 growth, 6 ice, 7 stone, 8 physical.
struct Palette {
    Rgba base, light, dark, accent;
};
const Palette& ElementPalette(int element);
// Rarity tints: 3 blue, 4 violet, 5 gold.
Rgba RarityColor(int rarity);

void SetColor(cairo_t* cr, Rgba c);
void LinearFill(cairo_t* cr, double x0, double y0, double x1, double y1, Rgba from, Rgba to);
void RadialFill(cairo_t* cr, double cx, double cy, double r, Rgba inner, Rgba outer);
// A soft round glow, drawn additively-looking by stacking translucent discs.
void Glow(cairo_t* cr, double cx, double cy, double r, Rgba c);
void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void StarPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, int points, double rotation = 0);
// Four-pointed sparkle.
void Sparkle(cairo_t* cr, double cx, double cy, double r, Rgba c);
// The element's emblem, centred on (cx, cy) and fitting a circle of radius r.
void ElementGlyph(cairo_t* cr, int element, double cx, double cy, double r);

// Deterministic per-item randomness: every picture seeds its own stream from
// its address, so outputs never depend on job order or thread count.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : s_(seed ? seed : 0x9E3779B97F4A7C15ull) {}
    std::uint64_t Next();
    double Uniform();                        // [0, 1)
    double Range(double a, double b);        // [a, b)
    int Int(int a, int bExclusive);
private:
    std::uint64_t s_;
};
std::uint64_t Hash64(std::string_view text, std::uint64_t seed = 1469598103934665603ull);

// An ARGB surface that is written as PNG and released in one go.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }
    // Throws std::runtime_error naming the path when the file cannot be written.
    void WritePng(const std::string& path);
private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

}  // namespace assetgen
