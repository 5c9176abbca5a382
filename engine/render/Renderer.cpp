/*
 * Draws a 2D interface with SDL2 onto a canvas of fixed size, which is either an ARGB surface in
 * memory or a texture stretched into a window. A frame runs from BeginFrame through the draws to
 * EndFrame. Off-screen, fills, round corners and whole pictures are written straight into the
 * surface while the rest goes through SDL's command queue, so the direct writers flush that queue
 * first to keep the drawing order. Off-screen the clear may still be owed when a draw starts, and
 * the draw settles it before touching pixels. Textures share a flag that tells them whether their
 * renderer still exists.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/render/ImageDecode.h"
#include "engine/render/PixelBlend.h"

namespace engine {

namespace {

SDL_Color ToSdl(Color c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)}; }

SDL_FRect ToSdlF(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

// The pixels a rect covers on a surface: its edges rounded to the nearest
// pixel, kept on the surface. Empty when x1 <= x0 or y1 <= y0.
struct PixelBox {
    // Half-open: x1 and y1 are the first column and row outside the box, so the width is x1 - x0.
    int x0, y0, x1, y1;
};

// Rounds both edges rather than one edge and the width, so rects that share an edge meet without a
// gap or an overlap: 0 to 10.5 ends at 11, and 10.5 to 20 starts at 11. A rect wholly off the
// surface comes out with x1 <= x0 or y1 <= y0, which callers must test before writing.
PixelBox PixelsOf(const Rect& r, const SDL_Surface& surface) {
    return {std::max(0, static_cast<int>(std::lround(r.x))), std::max(0, static_cast<int>(std::lround(r.y))),
            std::min(surface.w, static_cast<int>(std::lround(r.x + r.w))),
            std::min(surface.h, static_cast<int>(std::lround(r.y + r.h)))};
}

// SDL keeps these factors on the texture until they are set again, so a draw that relies on them
// has to set them itself rather than assume neutral ones.
void Tint(SDL_Texture* t, Color c) {
    const SDL_Color s = ToSdl(c);
    SDL_SetTextureColorMod(t, s.r, s.g, s.b);
    SDL_SetTextureAlphaMod(t, s.a);
}

// The surface stays the caller's to free. Blending is the resting state of a picture's texture:
// code that switches it off for one draw switches it back on afterwards. Null means SDL failed and
// SDL_GetError holds the reason.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, surface);
    if (t != nullptr) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}

}  // namespace

// Takes ownership of the SDL texture. The flag is shared with the renderer, which sets it to false
// when it goes, so a texture may outlive its renderer.
SdlTexture::SdlTexture(SDL_Texture* texture, int width, int height, std::shared_ptr<bool> rendererAlive)
    : texture_(texture), width_(width), height_(height), rendererAlive_(std::move(rendererAlive)) {}

SdlTexture::~SdlTexture() {
    // A destroyed renderer has already freed every texture it made.
    if (rendererAlive_ && *rendererAlive_) {
        // May destroy an SDL texture, so it belongs in the branch where the renderer still exists.
        DropScaledCopy();
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    } else if (scaled_.pixels != nullptr) {
        SDL_FreeSurface(scaled_.pixels);  // a plain surface of ours, not the renderer's
    }
}

// Gives the copy's pixels back to the shared budget, worked out from the stored size: a 200 x 100
// copy returns 20,000. It must therefore run before a new width and height are written. Calling it
// with no copy held changes no count.
void SdlTexture::DropScaledCopy() {
    if (scaled_.texture != nullptr || scaled_.pixels != nullptr) {
        if (scaled_.texture != nullptr) SDL_DestroyTexture(scaled_.texture);
        if (scaled_.pixels != nullptr) SDL_FreeSurface(scaled_.pixels);
        if (scaled_.budget) *scaled_.budget -= static_cast<std::size_t>(scaled_.width) * static_cast<std::size_t>(scaled_.height);
    }
    scaled_.texture = nullptr;
    scaled_.pixels = nullptr;
    scaled_.width = scaled_.height = 0;
}

// --- creation

std::uint64_t Renderer::NextId() {
    // Counts for the whole process, not per renderer; the first id is 1, so 0 is not handed out.
    static std::uint64_t next = 0;
    return ++next;
}

std::unique_ptr<Renderer> Renderer::CreateOffscreen(std::string& error) {
    // Owned from the start, so each early return below runs the destructor, which frees whichever
    // handles were already made and skips the null ones.
    std::unique_ptr<Renderer> r(new Renderer());
    r->surface_ = SDL_CreateRGBSurfaceWithFormat(0, kCanvasWidth, kCanvasHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (r->surface_ == nullptr) {
        error = std::string("cannot allocate the off-screen canvas: ") + SDL_GetError();
        return nullptr;
    }
    // This renderer draws into surface_ itself, so SDL's drawing and our own loops share one block
    // of memory. The surface has to live longer than the renderer.
    r->renderer_ = SDL_CreateSoftwareRenderer(r->surface_);
    if (r->renderer_ == nullptr) {
        error = std::string("cannot create the off-screen renderer: ") + SDL_GetError();
        return nullptr;
    }
    if (!r->InitCommon(error)) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::CreateWindowed(const std::string& title, int width, int height,
                                                   std::string& error) {
    // As in CreateOffscreen, an early return leaves the clean-up to the destructor.
    std::unique_ptr<Renderer> r(new Renderer());
    const char* forced = std::getenv("SDL_VIDEODRIVER");
#if defined(__linux__)
    // Probing display servers that are not there prints library noise;
    // with neither X nor Wayland named there is no display to find.
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A driver named in SDL_VIDEODRIVER skips this test, since it may need no display server. An
    // empty value counts as not set.
    if ((forced == nullptr || *forced == '\0') && (x11 == nullptr || *x11 == '\0') &&
        (wayland == nullptr || *wayland == '\0')) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot open the display: ") + SDL_GetError();
        return nullptr;
    }
    // Set as soon as the subsystem is up, so that a later failure in this function still shuts it
    // down through the destructor.
    r->ownsVideo_ = true;
    // SDL falls back to drivers that show nothing; a window nobody can see
    // is not what was asked for, unless someone chose that driver.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    // With SDL_VIDEODRIVER=dummy the names match and creation goes on; the same driver reached by
    // SDL's own fallback is refused.
    if ((driver == "offscreen" || driver == "dummy") && (forced == nullptr || driver != forced)) {
        error = "only the invisible '" + driver + "' video driver is available";
        return nullptr;
    }
    r->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (r->window_ == nullptr) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    // Second choice when no accelerated renderer can draw into textures. InitCommon then finds the
    // software flag, and DrawTexture uses scaled copies in the window too.
    if (r->renderer_ == nullptr) r->renderer_ = SDL_CreateRenderer(r->window_, -1, SDL_RENDERER_SOFTWARE);
    if (r->renderer_ == nullptr) {
        error = std::string("cannot create a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    // SDL fits the canvas into the window at one scale for both axes and centres it, and maps
    // mouse events back the same way.
    SDL_RenderSetLogicalSize(r->renderer_, kCanvasWidth, kCanvasHeight);
    r->canvasTarget_ = SDL_CreateTexture(r->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                         kCanvasWidth, kCanvasHeight);
    if (r->canvasTarget_ == nullptr) {
        error = std::string("the renderer cannot draw into a canvas texture: ") + SDL_GetError();
        return nullptr;
    }
    // EndFrame stretches the canvas to the window's size, so it is filtered rather than picked
    // pixel by pixel.
    SDL_SetTextureScaleMode(r->canvasTarget_, SDL_ScaleModeLinear);
    if (!r->InitCommon(error)) return nullptr;
    return r;
}

bool Renderer::InitCommon(std::string& error) {
    // Both ways of creating a renderer end here, with renderer_ already set.
    if (!EnsureImageLoader(error)) return false;
    SDL_RendererInfo info;
    // Asks SDL what it really made, since a window may have ended up with the software renderer.
    // If the query fails the answer is false, and pictures are drawn by SDL directly.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
}

// The order matters. The flag drops first, so textures released later leave their SDL handles
// alone. The renderer goes before the surface or window it draws into, and the video subsystem
// goes last.
Renderer::~Renderer() {
    *alive_ = false;
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);  // frees every texture made with it
    if (surface_ != nullptr) SDL_FreeSurface(surface_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// --- frame

void Renderer::BeginFrame(Color clear) {
    // ScaledCopyFor measures the age of a scaled copy in these frames.
    ++frameCount_;
    if (canvasTarget_ != nullptr) SDL_SetRenderTarget(renderer_, canvasTarget_);
    // Clips left over from the last frame must not cut this one.
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clear_ = clear;
    // Off-screen, a screen's first draw is often an opaque picture over the
    // whole canvas: clearing 8 MB first would be wasted. The clear waits
    // for the first draw, which does it unless it covers everything.
    clearPending_ = surface_ != nullptr;
    if (!clearPending_) ClearNow();
}

// Redraws only part of the canvas: pixels outside the area keep what the last frame left there.
// The area stays at the bottom of the clip stack, so later pushes can only narrow it, and pops
// must match pushes or the area itself is removed.
void Renderer::BeginFrame(Color clear, const Rect& area) {
    ++frameCount_;
    if (canvasTarget_ != nullptr) SDL_SetRenderTarget(renderer_, canvasTarget_);
    clear_ = clear;
    // No clear may stay owed here: ClearNow wipes the whole canvas, including the part this frame
    // is meant to keep.
    clearPending_ = false;
    clips_.assign(1, Intersect(area, {0, 0, kCanvasWidth, kCanvasHeight}));
    ApplyClip();
    // The clear, inside the area only: SDL's own clear ignores the clip.
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Overwrites instead of blending, so even a translucent clear colour replaces the old pixels.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_FRect r = ToSdlF(clips_.back());
    SDL_RenderFillRectF(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Tells how many canvas units one pixel of the window's output covers, and at least 1. If the
// width fits at 0.5 and the height at 0.8, the canvas is shown at 0.5 and the result is 2. At full
// size or larger, off-screen, or when the size is unknown, it is 1.
float Renderer::ShownPixelSize() const {
    if (window_ == nullptr) return 1.0f;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return 1.0f;
    const float scale = std::min(static_cast<float>(w) / kCanvasWidth, static_cast<float>(h) / kCanvasHeight);
    return scale >= 1.0f ? 1.0f : 1.0f / scale;
}

// SDL's clear ignores the clip, so a clear that comes late, after a PushClip, still covers the
// whole canvas. It is only queued by SDL; code that writes to the surface afterwards must flush.
void Renderer::ClearNow() {
    clearPending_ = false;
    const SDL_Color c = ToSdl(clear_);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void Renderer::EndFrame() {
    if (clearPending_) ClearNow();  // nothing was drawn
    // Off-screen there is nothing to present, but queued commands must be carried out before the
    // surface holds the finished picture.
    if (window_ == nullptr) {
        SDL_RenderFlush(renderer_);
        return;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Black first, over the whole window: the canvas keeps its proportions, and the bars beside it
    // would otherwise show old content.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetTextureColorMod(canvasTarget_, 255, 255, 255);
    SDL_SetTextureAlphaMod(canvasTarget_, 255);
    // The canvas is the final picture, so its alpha must not mix it with the black underneath.
    SDL_SetTextureBlendMode(canvasTarget_, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer_, canvasTarget_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
    // The window stays the target until the next frame begins: SDL maps
    // mouse positions into the canvas through the current target's view.
}

// --- primitives

void Renderer::FillSurface(const Rect& rect, Color color) {
    // SDL's own fill streams past the cache and costs tens of microseconds
    // even for a button-sized rect; UI frames are mostly such rects.
    if (clearPending_) ClearNow();
    // Queued SDL draws, a clear among them, must reach the surface before our own writes. Run
    // later, they would paint over this fill although they were asked for earlier.
    SDL_RenderFlush(renderer_);
    const Rect clip = CurrentClip();
    // Cut to the clip first and rounded afterwards. PixelsOf also keeps the box on the surface, so
    // the loops below need no bounds checks.
    const auto [x0, y0, x1, y1] = PixelsOf(Intersect(rect, clip), *surface_);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Color c = ToSdl(color);
    auto* base = static_cast<std::uint8_t*>(surface_->pixels);
    const int pitch = surface_->pitch;
    // The limit is 262,144 pixels, 1 MiB at four bytes each: 640 x 400 (256,000) takes the loop
    // below, 640 x 410 (262,400) goes to SDL. Only opaque colours may go that way, because
    // SDL_FillRect overwrites.
    if (c.a == 255 && (x1 - x0) * (y1 - y0) >= 256 * 1024) {
        // Screen-sized: SDL's streaming fill wins once the rect outgrows the cache.
        // SDL_FillRect obeys the canvas surface's own clip, which is what the
        // software renderer set for its last queued draw (a scroll view's,
        // say), not our clip: the rect is already cut to ours.
        const SDL_Rect big{x0, y0, x1 - x0, y1 - y0};
        SDL_Rect rendererClip;
        // Saved and put back around the fill, so the software renderer finds its surface clip as
        // it left it.
        SDL_GetClipRect(surface_, &rendererClip);
        SDL_SetClipRect(surface_, nullptr);
        SDL_FillRect(surface_, &big, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, 255));
        SDL_SetClipRect(surface_, &rendererClip);
        return;
    }
    if (c.a == 255) {
        // ARGB8888 as one 32-bit value, alpha in the top byte: red 255, green 128, blue 0 gives
        // 0xFFFF8000.
        const std::uint32_t px = 0xFF000000u | (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b;
        for (int y = y0; y < y1; ++y) {
            // The pitch counts bytes and may include padding, so a row is found from the byte
            // pointer before the cast to pixels.
            auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch);
            std::fill(row + x0, row + x1, px);
        }
        return;
    }
    // Translucent colours have to be mixed with what is already on the canvas, row by row.
    const pixels::Tint colour{c.r, c.g, c.b, c.a};
    for (int y = y0; y < y1; ++y)
        pixels::FillRow(reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * pitch) + x0, x1 - x0, colour);
}

void Renderer::FillRect(const Rect& rect, Color color) {
    // Invisible fills leave before a pending clear is settled, so a full-canvas picture that
    // follows can still save that clear.
    if (color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    if (surface_ != nullptr) {
        // FillSurface settles the clear, the flush and the clip by itself; the SDL path below
        // leaves clipping to the renderer.
        FillSurface(rect, color);
        ++drawCalls_;
        return;
    }
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    // Opaque fills overwrite: much cheaper than blending on the software path.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_FRect r = ToSdlF(rect);
    SDL_RenderFillRectF(renderer_, &r);
    ++drawCalls_;
}

// Builds the four corner masks once per radius and keeps them in corners_, which owns what the
// pointer refers to. A failed build returns null and is not stored, so the next call tries again;
// FillRoundedRect then draws square corners.
const Renderer::Corners* Renderer::RoundCorners(int radius) {
    if (auto it = corners_.find(radius); it != corners_.end()) return &it->second;
    // Anti-aliased quarter discs, one per corner and radius, drawn 1:1.
    Corners c;
    const float r = static_cast<float>(radius);
    for (int k = 0; k < 4; ++k) {
        auto& cover = c.coverage[k];
        cover.resize(static_cast<std::size_t>(radius) * static_cast<std::size_t>(radius));
        for (int y = 0; y < radius; ++y) {
            for (int x = 0; x < radius; ++x) {
                // k: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right;
                // the disc's centre is the corner of the quarter facing inwards.
                const float fx = static_cast<float>(x) + 0.5f;
                const float fy = static_cast<float>(y) + 0.5f;
                const float dx = (k == 0 || k == 2) ? r - fx : fx;
                const float dy = (k == 0 || k == 1) ? r - fy : fy;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Coverage falls from full to none over one pixel centred on the arc. With radius
                // 4 and the bottom-right corner, pixel (3, 0) has its centre 3.54 from the disc's
                // centre and gets 0.96, stored as 246; pixel (3, 2) is 4.30 away and gets 51;
                // pixel (3, 3) is 4.95 away and gets 0.
                const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
                cover[static_cast<std::size_t>(y * radius + x)] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
            }
        }
        // Off-screen the coverage is drawn by our own loop: SDL's copy of
        // such a small texture costs far more in set-up than in pixels.
        if (surface_ != nullptr) continue;
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, radius, radius, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s == nullptr) return nullptr;
        // White pixels with the coverage as alpha: the colour and alpha that Tint sets then turn
        // one stored mask into a corner of any colour.
        for (int y = 0; y < radius; ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch);
            for (int x = 0; x < radius; ++x)
                row[x] = (std::uint32_t{cover[static_cast<std::size_t>(y * radius + x)]} << 24) | 0x00FFFFFFu;
        }
        c.tex[k] = SDL_CreateTextureFromSurface(renderer_, s);
        if (c.tex[k] != nullptr) SDL_SetTextureBlendMode(c.tex[k], SDL_BLENDMODE_BLEND);
        // The texture has its own copy of the pixels, so the surface can go whether or not the
        // upload worked.
        SDL_FreeSurface(s);
        if (c.tex[k] == nullptr) return nullptr;
    }
    return &corners_.emplace(radius, std::move(c)).first->second;
}

// Draws a mask of size x size bytes, stored row after row, with its top-left pixel at (x, y) on
// the canvas. It writes to the surface directly and so is for off-screen use only.
void Renderer::CoverPixels(const std::uint8_t* coverage, int x, int y, int size, Color color) {
    if (clearPending_) ClearNow();
    SDL_RenderFlush(renderer_);  // queued SDL draws land first
    // The clip in whole pixels, rounded outwards, as ApplyClip hands it to
    // SDL, which drew the corners before: they keep their pixels at a clip's edge.
    int cx0 = 0, cy0 = 0, cx1 = surface_->w, cy1 = surface_->h;
    if (!clips_.empty()) {
        const Rect& c = clips_.back();
        cx0 = std::max(cx0, static_cast<int>(std::floor(c.x)));
        cy0 = std::max(cy0, static_cast<int>(std::floor(c.y)));
        cx1 = std::min(cx1, static_cast<int>(std::ceil(c.x + c.w)));
        cy1 = std::min(cy1, static_cast<int>(std::ceil(c.y + c.h)));
    }
    // The bounds already lie within the surface, so the part left over can be written without
    // further checks.
    const int x0 = std::max(x, cx0), y0 = std::max(y, cy0);
    const int x1 = std::min(x + size, cx1), y1 = std::min(y + size, cy1);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Color c = ToSdl(color);
    const pixels::Tint colour{c.r, c.g, c.b, c.a};
    auto* base = static_cast<std::uint8_t*>(surface_->pixels);
    for (int yy = y0; yy < y1; ++yy) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(yy) * surface_->pitch);
        // The mask is entered as far in as the corner was cut: an 8-pixel corner at x = -3 starts
        // at canvas column 0 with mask column 3 and draws 5 pixels.
        pixels::CoverRow(row + x0, coverage + static_cast<std::ptrdiff_t>(yy - y) * size + (x0 - x), x1 - x0, colour);
    }
}

void Renderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
    if (color.a <= 0.0f || rect.w <= 0.0f || rect.h <= 0.0f) return;
    // Whole pixels: corners are copied 1:1, and the pieces must meet exactly.
    const int x0 = static_cast<int>(std::lround(rect.x));
    const int y0 = static_cast<int>(std::lround(rect.y));
    const int x1 = static_cast<int>(std::lround(rect.x + rect.w));
    const int y1 = static_cast<int>(std::lround(rect.y + rect.h));
    const int w = x1 - x0;
    const int h = y1 - y0;
    // At most half the shorter side, so corners cannot overlap: a 50 x 21 rect asked for radius 30
    // gets 10. Fractions of a radius are dropped, which also keeps the number of stored masks
    // down.
    const int r = std::clamp(static_cast<int>(std::floor(radius)), 0, std::min(w, h) / 2);
    const Corners* corners = r >= 1 ? RoundCorners(r) : nullptr;
    // Reached for a radius below 1, for a rect too thin to round, and when the corner masks could
    // not be made.
    if (corners == nullptr) {
        FillRect(rect, color);
        return;
    }
    auto fill = [&](int x, int y, int fw, int fh) {
        FillRect({static_cast<float>(x), static_cast<float>(y), static_cast<float>(fw), static_cast<float>(fh)}, color);
    };
    // Non-overlapping pieces, so translucent fills do not double up.
    fill(x0 + r, y0, w - 2 * r, h);
    fill(x0, y0 + r, r, h - 2 * r);
    fill(x1 - r, y0 + r, r, h - 2 * r);
    // In the order RoundCorners numbers its masks: top-left, top-right, bottom-left, bottom-right.
    const SDL_Rect at[4] = {{x0, y0, r, r}, {x1 - r, y0, r, r}, {x0, y1 - r, r, r}, {x1 - r, y1 - r, r, r}};
    for (int k = 0; k < 4; ++k) {
        if (surface_ != nullptr) {
            CoverPixels(corners->coverage[k].data(), at[k].x, at[k].y, r, color);
            continue;
        }
        Tint(corners->tex[k], color);
        SDL_RenderCopy(renderer_, corners->tex[k], nullptr, &at[k]);
    }
    // The corners only; FillRect has counted the straight pieces.
    drawCalls_ += 4;
}

// The frame lies inside the rect. The side bars run between the top and bottom bars, so a
// translucent colour is not laid twice at the corners: 100 x 40 with thickness 2 gets side bars 36
// high. Thickness stops at half the shorter side, where opposite bars meet and the frame becomes a
// filled rect.
void Renderer::StrokeRect(const Rect& rect, float thickness, Color color) {
    const float t = std::min({thickness, rect.w * 0.5f, rect.h * 0.5f});
    if (t <= 0.0f) return;
    FillRect({rect.x, rect.y, rect.w, t}, color);
    FillRect({rect.x, rect.y + rect.h - t, rect.w, t}, color);
    FillRect({rect.x, rect.y + t, t, rect.h - 2 * t}, color);
    FillRect({rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, color);
}

// --- textures

void Renderer::DrawTexture(const Texture& texture, const Rect* src, const Rect& dst, Color tint, bool flipX,
                           bool flipY) {
    // A texture of another kind, or one without an SDL handle, is skipped without an error.
    const auto* t = dynamic_cast<const SdlTexture*>(&texture);
    if (t == nullptr || t->Handle() == nullptr || tint.a <= 0.0f || dst.w <= 0.0f || dst.h <= 0.0f) return;
    // Set before the path is chosen. ScaledCopyFor resets these factors only on the way to
    // returning a copy, so when it returns null the tint is still in place for the plain draw
    // below.
    Tint(t->Handle(), tint);
    SDL_Rect s;
    if (src != nullptr) {
        // SDL takes source rects in whole texture pixels. A part that rounds to nothing is not
        // drawn, rather than stretched from an empty rect.
        s = {static_cast<int>(std::lround(src->x)), static_cast<int>(std::lround(src->y)),
             static_cast<int>(std::lround(src->w)), static_cast<int>(std::lround(src->h))};
        if (s.w <= 0 || s.h <= 0) return;
    }
    const SDL_FRect d = ToSdlF(dst);
    ++drawCalls_;
    if (!flipX && !flipY) {
        // With no translucent pixel and no fading tint, overwriting gives the same picture as
        // blending and costs less. A tint that only changes the colour does not prevent it.
        const bool opaque = t->Opaque() && tint.a >= 1.0f;
        // A scaled copy holds the whole picture, so draws of a part, such as the pieces of
        // DrawSliced, go straight to SDL.
        if (software_ && src == nullptr) {
            const SDL_Rect at{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                              static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h))};
            if (const auto* copy = ScaledCopyFor(*t, at.w, at.h)) {
                if (copy->pixels != nullptr) {
                    // No clear beforehand: BlendPixels decides whether this picture makes it
                    // unnecessary.
                    BlendPixels(*copy->pixels, at.x, at.y, tint, t->Opaque());
                    return;
                }
                if (clearPending_) ClearNow();
                Tint(copy->texture, tint);
                SDL_SetTextureBlendMode(copy->texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_RenderCopy(renderer_, copy->texture, nullptr, &at);
                return;
            }
        }
        // The plain copy: the flipping variant makes temporary surfaces on
        // the software renderer.
        if (clearPending_) ClearNow();
        // Switched off for this draw only. The flipped path and DrawFilled do not set the mode and
        // count on finding blending on.
        if (opaque) SDL_SetTextureBlendMode(t->Handle(), SDL_BLENDMODE_NONE);
        SDL_RenderCopyF(renderer_, t->Handle(), src != nullptr ? &s : nullptr, &d);
        if (opaque) SDL_SetTextureBlendMode(t->Handle(), SDL_BLENDMODE_BLEND);
        return;
    }
    if (clearPending_) ClearNow();
    int flip = SDL_FLIP_NONE;
    if (flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (flipY) flip |= SDL_FLIP_VERTICAL;
    SDL_RenderCopyExF(renderer_, t->Handle(), src != nullptr ? &s : nullptr, &d, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
}

// Shows a share of a picture, or of a plain colour when texture is null. The straight methods cut
// the target and the source by the same share, so the picture is uncovered rather than squeezed;
// the radial one builds triangles.
void Renderer::DrawFilled(const Texture* texture, const Rect& dst, Color tint, FillMethod method, FillOrigin origin,
                          float amount, bool clockwise) {
    const float a = std::clamp(amount, 0.0f, 1.0f);
    if (a <= 0.0f || tint.a <= 0.0f) return;
    const float tw = texture != nullptr ? static_cast<float>(texture->Width()) : 0.0f;
    const float th = texture != nullptr ? static_cast<float>(texture->Height()) : 0.0f;
    auto part = [&](const Rect& d, const Rect& s) {
        if (texture != nullptr) DrawTexture(*texture, &s, d, tint);
        else FillRect(d, tint);
    };
    // A full amount is a plain rectangle for all methods, so the radial code below only sees
    // sweeps of less than a full turn.
    if (a >= 1.0f) {
        part(dst, {0, 0, tw, th});
        return;
    }
    switch (method) {
        case FillMethod::Horizontal: {
            // Any origin other than Right fills from the left. At 0.25 from the right, a 200-wide
            // target is drawn from 150 to 200, and a 100-wide picture supplies its columns 75 to
            // 100.
            const bool fromRight = origin == FillOrigin::Right;
            const Rect d{fromRight ? dst.x + dst.w * (1 - a) : dst.x, dst.y, dst.w * a, dst.h};
            const Rect s{fromRight ? tw * (1 - a) : 0.0f, 0.0f, tw * a, th};
            part(d, s);
            return;
        }
        case FillMethod::Vertical: {
            // Any origin other than Top fills upwards from the bottom edge.
            const bool fromTop = origin == FillOrigin::Top;
            const Rect d{dst.x, fromTop ? dst.y : dst.y + dst.h * (1 - a), dst.w, dst.h * a};
            const Rect s{0.0f, fromTop ? 0.0f : th * (1 - a), tw, th * a};
            part(d, s);
            return;
        }
        case FillMethod::Radial360:
            break;
    }
    // Radial: a fan of triangles from the centre to the rectangle's edge,
    // angles measured clockwise on screen from straight up.
    constexpr float kPi = std::numbers::pi_v<float>;
    float start = 0.0f;
    switch (origin) {
        case FillOrigin::Top: start = 0.0f; break;
        case FillOrigin::Right: start = kPi * 0.5f; break;
        case FillOrigin::Bottom: start = kPi; break;
        case FillOrigin::Left: start = kPi * 1.5f; break;
    }
    const float sweep = a * 2.0f * kPi;
    // Counter-clockwise fans are turned round to run from the smaller angle to the larger, so the
    // code below handles one direction only.
    const float from = clockwise ? start : start - sweep;
    const float to = clockwise ? start + sweep : start;
    const float hw = dst.w * 0.5f;
    const float hh = dst.h * 0.5f;
    // The angle from straight up to the top-right corner; the other three follow by symmetry. A
    // 200 x 100 target gives atan2(100, 50), about 63 degrees, and corners at 63, 117, 243 and
    // 297.
    const float cornerA = std::atan2(hw, hh);
    float angles[16];
    int n = 0;
    angles[n++] = from;
    const float corners[4] = {cornerA, kPi - cornerA, kPi + cornerA, 2 * kPi - cornerA};
    // Corners sorted across the turns the sweep can span ([-2pi, 4pi)).
    for (int turn = -1; turn <= 1; ++turn) {
        for (float c : corners) {
            const float ca = c + static_cast<float>(turn) * 2.0f * kPi;
            // Corners inside the sweep become points of the fan, since a single triangle across
            // one would cut it off. A quarter sweep of a square from the top gives 0, 45 and 90
            // degrees, so two triangles. Less than a full turn meets at most four corners, which
            // keeps both arrays well within their size.
            if (ca > from && ca < to && n < 14) angles[n++] = ca;
        }
    }
    angles[n++] = to;
    const Vec2 centre = dst.Center();
    const SDL_Color col = ToSdl(tint);
    auto vertex = [&](Vec2 p) {
        SDL_Vertex v;
        v.position = {p.x, p.y};
        v.color = col;
        // Texture coordinates follow the position in the target, so the picture stays still while
        // the amount changes.
        v.tex_coord = {(p.x - dst.x) / dst.w, (p.y - dst.y) / dst.h};
        return v;
    };
    auto edge = [&](float ang) {
        const float sx = std::sin(ang);
        const float sy = -std::cos(ang);
        const float tx = std::abs(sx) > 1e-6f ? hw / std::abs(sx) : 1e9f;
        const float ty = std::abs(sy) > 1e-6f ? hh / std::abs(sy) : 1e9f;
        const float t = std::min(tx, ty);
        return Vec2{centre.x + sx * t, centre.y + sy * t};
    };
    SDL_Vertex verts[48];
    int vc = 0;
    for (int i = 0; i + 1 < n; ++i) {
        verts[vc++] = vertex(centre);
        verts[vc++] = vertex(edge(angles[i]));
        verts[vc++] = vertex(edge(angles[i + 1]));
    }
    SDL_Texture* handle = nullptr;
    if (const auto* t = dynamic_cast<const SdlTexture*>(texture)) {
        handle = t->Handle();
        // The tint travels in the vertex colours, so factors an earlier draw left on the texture
        // are set back to neutral.
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
    }
    if (clearPending_) ClearNow();
    SDL_RenderGeometry(renderer_, handle, verts, vc, nullptr, 0);
    ++drawCalls_;
}

// Draws the picture as a 3 x 3 grid: corners keep their size, edges stretch along one axis and the
// middle along both. The four borders are measured in texture pixels.
void Renderer::DrawSliced(const Texture& texture, const Rect& dst, Color tint, float left, float top, float right,
                          float bottom) {
    const float tw = static_cast<float>(texture.Width());
    const float th = static_cast<float>(texture.Height());
    // Borders shrink together when the target is smaller than the corners.
    const float sx = std::min(1.0f, dst.w / std::max(1.0f, left + right));
    const float sy = std::min(1.0f, dst.h / std::max(1.0f, top + bottom));
    const float dl = left * sx, dr = right * sx, dt = top * sy, db = bottom * sy;
    // The four cut lines per axis; neighbouring pieces share a line, so they leave no gap between
    // them.
    const float srcX[4] = {0, left, tw - right, tw};
    const float srcY[4] = {0, top, th - bottom, th};
    const float dstX[4] = {dst.x, dst.x + dl, dst.x + dst.w - dr, dst.x + dst.w};
    const float dstY[4] = {dst.y, dst.y + dt, dst.y + dst.h - db, dst.y + dst.h};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const Rect s{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
            const Rect d{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
            // Drops the pieces that have no size on either side, such as the middle of a shrunken
            // target or the edges of a picture without borders.
            if (s.w > 0 && s.h > 0 && d.w > 0 && d.h > 0) DrawTexture(texture, &s, d, tint);
        }
    }
}

// Null means failure, with the reason in error, whether it came from decoding or from the upload.
std::shared_ptr<Texture> Renderer::LoadTexture(const std::string& path, std::string& error) {
    DecodedImage image;
    if (!DecodeImageFile(path, image, error)) return nullptr;
    return Upload(image, error);
}

std::shared_ptr<Texture> Renderer::Upload(const DecodedImage& image, std::string& error) {
    // SDL will read width x height x 4 bytes with no padding between rows, so a buffer of any
    // other length is refused before it is wrapped.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        error = "picture data of the wrong size";
        return nullptr;
    }
    // SDL only reads through the pointer here.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()), image.width,
                                                        image.height, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        error = std::string("cannot wrap picture data: ") + SDL_GetError();
        return nullptr;
    }
    auto t = UploadSurface(s, error, image.opaque);
    // Off-screen, an opaque picture is mostly drawn at its own size (a
    // backdrop): its copy for our blending loop is made here from the pixels
    // at hand, rather than read back through a render target on the frame
    // it is first drawn. A first draw at another size replaces it at once.
    if (t && software_ && Headless() && image.opaque.value_or(false)) {
        // The cast holds because UploadSurface makes nothing but SdlTexture.
        auto& sdl = static_cast<SdlTexture&>(*t);
        const std::size_t pixels = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
        // Counted against the same budget as the copies ScaledCopyFor makes. Past it, or if the
        // conversion fails, the texture is still returned, only without a ready copy.
        if (*scaledPixels_ + pixels <= kScaledBudgetPixels)
            if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
                sdl.scaled_.pixels = argb;
                sdl.scaled_.width = image.width;
                sdl.scaled_.height = image.height;
                sdl.scaled_.madeOnFrame = 0;  // not a size settled on: any first draw may replace it
                sdl.scaled_.budget = scaledPixels_;
                *scaledPixels_ += pixels;
            }
    }
    // Frees only the wrapper: the pixel bytes belong to the image. It comes after the conversion
    // above, which still reads through it.
    SDL_FreeSurface(s);
    return t;
}

namespace {

// True when every pixel of the surface has full alpha (or it has no alpha).
bool AllOpaque(SDL_Surface* surface) {
    if (surface->format->Amask == 0) return true;
    // Whatever the surface's format, this puts alpha in the fourth byte of each pixel, where the
    // loop looks for it.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // When in doubt the answer is false: the picture is then blended, which is slower but right
    // for opaque pixels too.
    if (rgba == nullptr) return false;
    bool opaque = true;
    SDL_LockSurface(rgba);
    // Stops at the first pixel that is not opaque; the break leaves the row and the loop condition
    // leaves the picture.
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return opaque;
}

}  // namespace

// The caller keeps the surface and frees it. If the caller knows whether the picture is opaque,
// the scan over its pixels is saved; the value must be right, because opaque pictures are copied
// over the canvas without looking at their alpha.
std::shared_ptr<Texture> Renderer::UploadSurface(SDL_Surface* surface, std::string& error, std::optional<bool> opaque) {
    SDL_Texture* t = MakeTexture(renderer_, surface);
    if (t == nullptr) {
        error = std::string("cannot upload a texture: ") + SDL_GetError();
        return nullptr;
    }
    auto texture = std::make_shared<SdlTexture>(t, surface->w, surface->h, alive_);
    texture->SetOpaque(opaque.has_value() ? *opaque : AllOpaque(surface));
    return texture;
}

// Gives the picture already stretched to w x h, making that copy if needed, or null when the
// caller should draw the texture itself. A texture holds one copy at a time, and the pointer
// refers to that slot, so a later call with another size replaces what it shows.
const SdlTexture::ScaledCopy* Renderer::ScaledCopyFor(const SdlTexture& t, int w, int h) {
    if (w <= 0 || h <= 0) return nullptr;
    auto& c = t.scaled_;
    const bool held = c.texture != nullptr || c.pixels != nullptr;
    if (held && c.width == w && c.height == h) return &c;
    // Off-screen, even a picture drawn at its own size is blended faster by
    // our loop than by SDL's; in a window, SDL's own copy is the fast one.
    if (w == t.Width() && h == t.Height() && !Headless()) return nullptr;
    // A size that changed within a second of the last copy is an animation:
    // stretch directly, and make a copy only once the size has settled, so
    // an animation never pays for a copy per frame.
    constexpr std::uint64_t kSettleFrames = 60;
    // A copy made on frame 100 leaves other sizes to direct drawing up to frame 159; on frame 160
    // a new one may be made. The wait runs from the last copy, not from the last change of size.
    // Frame 0 marks a copy from Upload, which may be replaced at once.
    if (c.madeOnFrame != 0 && frameCount_ - c.madeOnFrame < kSettleFrames) return nullptr;
    // Copies are a cache: past the budget, draw directly instead.
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    const std::size_t heldPixels = held ? static_cast<std::size_t>(c.width) * static_cast<std::size_t>(c.height) : 0;
    // The copy to be replaced does not count: going from 100 x 100 to 200 x 100 needs room for
    // 10,000 more pixels, not 20,000. What is held is part of the total, so the subtraction cannot
    // go below zero.
    if (*scaledPixels_ - heldPixels + pixels > kScaledBudgetPixels) return nullptr;

    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (copy == nullptr) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, copy) != 0) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    // The picture is written without blending, so its alpha reaches the copy unchanged.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(t.Handle(), SDL_BLENDMODE_NONE);
    // Stored without a tint, since the tint is applied each time the copy is drawn. One copy thus
    // serves all tints.
    SDL_SetTextureColorMod(t.Handle(), 255, 255, 255);
    SDL_SetTextureAlphaMod(t.Handle(), 255);
    SDL_RenderCopy(renderer_, t.Handle(), nullptr, nullptr);
    SDL_SetTextureBlendMode(t.Handle(), SDL_BLENDMODE_BLEND);
    SDL_Surface* readBack = nullptr;
    // Our blending loop needs pixels in memory. If the read fails, the texture itself is kept as
    // the copy and DrawTexture lets SDL draw it.
    if (Headless()) {
        readBack = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (readBack != nullptr &&
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, readBack->pixels, readBack->pitch) != 0) {
            SDL_FreeSurface(readBack);
            readBack = nullptr;
        }
    }
    // The canvas must be the target again before returning, as the caller may now issue the
    // pending clear.
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ApplyClip();  // a change of target resets the clip

    // The old copy goes only once the new one is complete, so the failures above leave it usable.
    // It has to go before the new size is stored, because its share of the budget is worked out
    // from the old one.
    const_cast<SdlTexture&>(t).DropScaledCopy();
    *scaledPixels_ += pixels;
    c.budget = scaledPixels_;
    if (readBack != nullptr) {
        SDL_DestroyTexture(copy);
        c.pixels = readBack;
    } else {
        c.texture = copy;
        // The copy is drawn at exactly its own size, so filtering would add nothing.
        SDL_SetTextureScaleMode(copy, SDL_ScaleModeNearest);
    }
    c.width = w;
    c.height = h;
    c.madeOnFrame = frameCount_;
    return &c;
}

// Draws src at its own size with its top-left pixel at (x, y). Both src and the canvas must be
// ARGB8888, since pixels are taken over as whole 32-bit values.
void Renderer::BlendPixels(const SDL_Surface& src, int x, int y, Color tint, bool opaque) {
    const Rect drawn{static_cast<float>(x), static_cast<float>(y), static_cast<float>(src.w), static_cast<float>(src.h)};
    const auto [x0, y0, x1, y1] = PixelsOf(Intersect(CurrentClip(), drawn), *surface_);
    // Nothing visible, so a pending clear stays pending for the next draw.
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_Color t = ToSdl(tint);
    const pixels::Tint blend{t.r, t.g, t.b, t.a};
    // An opaque picture with a neutral tint replaces the canvas pixels outright, so rows can be
    // copied without any arithmetic.
    const bool copy = opaque && t.a == 255 && blend.Plain();
    if (clearPending_) {
        // The clear can be dropped only when each canvas pixel is about to be overwritten. A clip,
        // a smaller picture or any blending lets the background show, and then it is needed.
        if (copy && x0 == 0 && y0 == 0 && x1 == surface_->w && y1 == surface_->h) clearPending_ = false;  // covered
        else ClearNow();
    }
    SDL_RenderFlush(renderer_);  // queued SDL draws (and the clear) land first
    auto* dstBase = static_cast<std::uint8_t*>(surface_->pixels);
    const auto* srcBase = static_cast<const std::uint8_t*>(src.pixels);
    for (int yy = y0; yy < y1; ++yy) {
        auto* row = reinterpret_cast<std::uint32_t*>(dstBase + static_cast<std::ptrdiff_t>(yy) * surface_->pitch);
        // Rows and columns cut off at the top and left are skipped in the picture too: drawn at x
        // = -10, it starts with its column 10.
        const auto* in = reinterpret_cast<const std::uint32_t*>(srcBase + static_cast<std::ptrdiff_t>(yy - y) * src.pitch);
        if (copy) std::copy(in + (x0 - x), in + (x1 - x), row + x0);
        else pixels::BlendRow(row + x0, in + (x0 - x), x1 - x0, blend);
    }
}

// --- clipping

void Renderer::PushClip(const Rect& rect) {
    // Each entry is already cut to the one below, so the top of the stack alone is the clip in
    // force.
    clips_.push_back(clips_.empty() ? rect : Intersect(clips_.back(), rect));
    ApplyClip();
}

void Renderer::PopClip() {
    // A pop on an empty stack does nothing but set SDL to no clip again.
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

// Without a clip this is the whole canvas, so callers can intersect with it in either case.
Rect Renderer::CurrentClip() const {
    return clips_.empty() ? Rect{0, 0, kCanvasWidth, kCanvasHeight} : clips_.back();
}

void Renderer::ApplyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    // Rounded outwards, so pixels that are only partly inside stay visible: from 10.3 to 20.2 the
    // clip covers columns 10 to 20.
    const int x0 = static_cast<int>(std::floor(c.x));
    const int y0 = static_cast<int>(std::floor(c.y));
    const int x1 = static_cast<int>(std::ceil(c.x + c.w));
    const int y1 = static_cast<int>(std::ceil(c.y + c.h));
    // An empty clip must hide everything, but SDL reads a 0x0 rect as "none".
    const SDL_Rect r{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    // One pixel outside the canvas: a valid rect for SDL that lets nothing through.
    const SDL_Rect offCanvas{-10, -10, 1, 1};
    SDL_RenderSetClipRect(renderer_, (x1 - x0 <= 0 || y1 - y0 <= 0) ? &offCanvas : &r);
}

// --- capture

bool Renderer::ReadPixels(std::vector<std::uint8_t>& rgba, std::string& error) {
    // A capture taken before the first draw must show the clear colour, not the previous frame.
    if (clearPending_) ClearNow();
    rgba.assign(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight * 4, 0);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    // After EndFrame the window is the target, so the canvas is selected for the read and the old
    // target restored. This captures the canvas at its own size, without bars or scaling.
    if (canvasTarget_ != nullptr) SDL_SetRenderTarget(renderer_, canvasTarget_);
    const int rc = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), kCanvasWidth * 4);
    if (canvasTarget_ != nullptr) {
        SDL_SetRenderTarget(renderer_, previous);
        ApplyClip();
    }
    if (rc != 0) {
        error = std::string("cannot read the canvas: ") + SDL_GetError();
        return false;
    }
    return true;
}

// Stops at the first step that fails, with that step's message in error.
bool Renderer::SavePng(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    if (!ReadPixels(rgba, error)) return false;
    return WriteRgbaPng(rgba.data(), kCanvasWidth, kCanvasHeight, path, error);
}

Vec2 Renderer::WindowToCanvas(float windowX, float windowY) const {
    if (window_ == nullptr) return {windowX, windowY};
    int ww = 0;
    int wh = 0;
    // The size in window units, in which mouse positions are given, not in output pixels as
    // ShownPixelSize uses; the two differ on high-density displays.
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww <= 0 || wh <= 0) return {windowX, windowY};
    // Undoes the fit into the window: one scale for both axes, with the spare room split evenly.
    // For a window as high as the canvas and 200 wider, the scale is 1 and offX is 100, so window
    // x 100 is canvas x 0. A position in the bars falls outside the canvas: x 40 gives -60.
    const float scale = std::min(static_cast<float>(ww) / kCanvasWidth, static_cast<float>(wh) / kCanvasHeight);
    const float offX = (static_cast<float>(ww) - kCanvasWidth * scale) * 0.5f;
    const float offY = (static_cast<float>(wh) - kCanvasHeight * scale) * 0.5f;
    return {(windowX - offX) / scale, (windowY - offY) / scale};
}

}  // namespace engine
