/*
 * Finds the horizontal extent of the runs, allocates one transparent ARGB surface with padding
 * around it, then renders the runs through SDL_ttf and blends them in pixel by pixel. Positions
 * are shifted so that the leftmost run starts just after the padding and the first line at the
 * top; origin hands that shift back for placing the picture in the box. Alpha is straight, not
 * premultiplied. The returned surface belongs to the caller.
 */
#include "engine/render/TextRaster.h"

// The laid-out lines (TextLayout.cpp) drawn glyph run by glyph run into one
// picture; nothing here decides where a line breaks or how wide it is.

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Fonts.h"

namespace engine {

SDL_Surface* RasteriseText(const TextLayoutResult& layout, Color base, Vec2& origin) {
    if (layout.lines.empty()) return nullptr;
    float minX = 1e9f;
    float maxX = -1e9f;
    for (const auto& line : layout.lines) {
        for (const auto& r : line.runs) minX = std::min(minX, r.x);
        // The first run's left edge plus the line's width gives its right edge. Lines without runs
        // leave the starting extremes untouched, so a layout of nothing but such lines returns
        // null below, uncounted.
        if (!line.runs.empty()) maxX = std::max(maxX, line.runs.front().x + line.width);
    }
    if (maxX <= minX) return nullptr;
    ++TextStats().rasterisations;
    const float top = layout.lines.front().y;
    // A little room for italics and glyphs that overhang their advance.
    const int pad = 2 + layout.fontSize / 8;
    // At font size 32 the pad is 6, so an extent of 100.2 becomes 101 + 12 = 113 pixels. The
    // height gets the pad once, below the last line.
    const int w = static_cast<int>(std::ceil(maxX - minX)) + pad * 2;
    const int h = static_cast<int>(std::ceil(layout.height)) + pad;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out == nullptr) return nullptr;
    SDL_FillRect(out, nullptr, 0);
    origin = {minX - static_cast<float>(pad), top};
    FontLibrary& fonts = FontLibrary::Shared();
    auto* dst = static_cast<std::uint32_t*>(out->pixels);
    const int dstStride = out->pitch / 4;
    for (const auto& line : layout.lines) {
        for (const auto& run : line.runs) {
            TTF_Font* font = fonts.Font(run.face, run.size, run.bold, run.italic);
            if (font == nullptr || run.text.empty()) continue;
            const Color c = run.colored ? run.color : base;
            // Rendered opaque: the colour's own alpha is applied once, during the blend.
            const SDL_Color sc{Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), 255};
            SDL_Surface* g = TTF_RenderUTF8_Blended(font, run.text.c_str(), sc);
            if (g == nullptr) continue;
            SDL_Surface* g32 = g->format->format == SDL_PIXELFORMAT_ARGB8888 ? g : SDL_ConvertSurfaceFormat(g, SDL_PIXELFORMAT_ARGB8888, 0);
            if (g32 != nullptr) {
                const int ox = static_cast<int>(std::lround(run.x - minX)) + pad;
                const int oy = static_cast<int>(std::lround(line.y - top + line.baseline)) - TTF_FontAscent(font);
                const float alpha = c.a;
                const auto* src = static_cast<const std::uint32_t*>(g32->pixels);
                const int srcStride = g32->pitch / 4;
                for (int y = 0; y < g32->h; ++y) {
                    const int dy = oy + y;
                    if (dy < 0 || dy >= h) continue;
                    for (int x = 0; x < g32->w; ++x) {
                        const int dx = ox + x;
                        if (dx < 0 || dx >= w) continue;
                        const std::uint32_t s = src[y * srcStride + x];
                        const float sa = static_cast<float>(s >> 24) / 255.0f * alpha;
                        // Skipping empty pixels also keeps oa above zero, which mix divides by.
                        if (sa <= 0.0f) continue;
                        std::uint32_t& d = dst[dy * dstStride + dx];
                        const float da = static_cast<float>(d >> 24) / 255.0f;
                        // Source-over blending: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
                        const float oa = sa + da * (1 - sa);
                        auto mix = [&](int shift) {
                            const float sc2 = static_cast<float>((s >> shift) & 0xFF);
                            const float dc = static_cast<float>((d >> shift) & 0xFF);
                            return static_cast<std::uint32_t>(std::lround((sc2 * sa + dc * da * (1 - sa)) / oa)) & 0xFFu;
                        };
                        d = (static_cast<std::uint32_t>(std::lround(oa * 255.0f)) << 24) | (mix(16) << 16) | (mix(8) << 8) | mix(0);
                    }
                }
                if (g32 != g) SDL_FreeSurface(g32);
            }
            SDL_FreeSurface(g);
        }
    }
    return out;
}

}  // namespace engine
