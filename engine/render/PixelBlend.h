#pragma once
// The pixel arithmetic of the off-screen canvas: source-over of tinted
// pictures and of plain colours onto ARGB8888 rows, in 8-bit fixed point.
//
// Every channel is worked out as round(x / 255) of an exact integer sum, so
// the result does not depend on how many pixels are done at once: the
// vector versions give the same bytes as the one-pixel-at-a-time reference
// below, which is the formula the others are tested against.

#include <cstdint>
#include <span>

namespace engine::pixels {

// A tint multiplies the picture's channels (255 leaves a channel as it is);
// for a plain colour it is the colour itself.
struct Tint {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool Plain() const { return r == 255 && g == 255 && b == 255; }
};

// Source-over of n tinted source pixels onto n canvas pixels.
void BlendRow(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint);
// Source-over of one colour onto n canvas pixels (an opaque colour overwrites).
void FillRow(std::uint32_t* dst, int n, Tint colour);

// A colour through a coverage mask (0 none, 255 full), as rounded corners
// are drawn. Corners used to be copied by SDL's software blitter, which
// rounds down at every step; this keeps its arithmetic, and so the exact
// pixels the corners always had, meeting the straight edges as before.
void CoverRow(std::uint32_t* dst, const std::uint8_t* coverage, int n, Tint colour);

// The reference: one pixel at a time, the formula in its plainest form.
void BlendRowReference(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint);
void FillRowReference(std::uint32_t* dst, int n, Tint colour);
void CoverRowReference(std::uint32_t* dst, const std::uint8_t* coverage, int n, Tint colour);

// Every implementation this CPU can run, the reference first; BlendRow and
// FillRow and CoverRow use the last one. Tests hold each to the reference.
struct Kernel {
    const char* name;
    void (*blend)(std::uint32_t* dst, const std::uint32_t* src, int n, Tint tint);
    void (*fill)(std::uint32_t* dst, int n, Tint colour);
    void (*cover)(std::uint32_t* dst, const std::uint8_t* coverage, int n, Tint colour);
};
std::span<const Kernel> Kernels();

}  // namespace engine::pixels
