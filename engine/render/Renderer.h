#pragma once
// The one drawing surface of the game: a 1920x1080 logical canvas. It lives
// either behind a resizable window (the canvas is letterboxed into it) or in
// memory with no display at all (tests, screenshots, CI). Every draw call goes
// to the canvas the same way in both modes, so a capture taken headless shows
// exactly what a player would see in the window.
//
// Index: creation · frame · primitives · textures · clipping · capture.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct DecodedImage;

// How a partly filled picture is cut, with the usual origins: horizontal
// fills grow from Left or Right, vertical ones from Bottom or Top, a radial
// 360 fill sweeps from Bottom, Right, Top or Left.
enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class FillOrigin { Left, Right, Bottom, Top };

// A texture owned by one Renderer. Safe to release after the renderer is
// gone (the renderer frees its GPU side itself then).
class SdlTexture final : public Texture {
public:
    SdlTexture(SDL_Texture* texture, int width, int height, std::shared_ptr<bool> rendererAlive);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    SDL_Texture* Handle() const { return texture_; }
    // Every pixel fully opaque: drawn without blending when the tint is opaque.
    bool Opaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }

private:
    friend class Renderer;
    // A software renderer stretches a picture on every draw, which costs far
    // more than a plain copy. The renderer keeps one copy made at the size
    // the picture was last drawn at; a picture whose size keeps changing
    // (a scale tween) is drawn directly instead of being re-made each frame.
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // off-screen: the copy's pixels, blended by our own loop
        int width = 0;
        int height = 0;
        std::uint64_t madeOnFrame = 0;
        std::shared_ptr<std::size_t> budget;  // the renderer's count of pixels held in copies
    };
    void DropScaledCopy();

    SDL_Texture* texture_;
    int width_;
    int height_;
    std::shared_ptr<bool> rendererAlive_;
    bool opaque_ = false;
    mutable ScaledCopy scaled_;
};

class Renderer {
public:
    static constexpr int kCanvasWidth = 1920;
    static constexpr int kCanvasHeight = 1080;

    // No display needed: draws into a surface in memory.
    static std::unique_ptr<Renderer> CreateOffscreen(std::string& error);
    // Opens a resizable window of the given size showing the letterboxed canvas.
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height,
                                                    std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Headless() const { return window_ == nullptr; }
    // Unique per renderer ever made: caches of uploaded pictures compare it.
    std::uint64_t Id() const { return id_; }
    SDL_Window* Window() const { return window_; }

    // --- frame
    void BeginFrame(Color clear);
    // A frame that draws only inside `area` (whole pixels): the rest of the
    // canvas keeps what the last frame left there. Every draw is clipped to it.
    void BeginFrame(Color clear, const Rect& area);
    // Shows the canvas in the window; nothing to do headless.
    void EndFrame();
    // Draw calls issued since creation; the benchmark and tests read it.
    std::uint64_t DrawCalls() const { return drawCalls_; }

    // --- primitives (canvas coordinates)
    void FillRect(const Rect& rect, Color color);
    void FillRoundedRect(const Rect& rect, float radius, Color color);
    void StrokeRect(const Rect& rect, float thickness, Color color);

    // --- textures
    // src is in texture pixels; null means the whole texture.
    void DrawTexture(const Texture& texture, const Rect* src, const Rect& dst, Color tint, bool flipX = false,
                     bool flipY = false);
    // A picture shown partly, the way a cooldown or progress image is. A null
    // texture fills a plain rectangle of the tint colour.
    void DrawFilled(const Texture* texture, const Rect& dst, Color tint, FillMethod method, FillOrigin origin,
                    float amount, bool clockwise = true);
    // Nine-slice: border widths in texture pixels, corners keep their size.
    void DrawSliced(const Texture& texture, const Rect& dst, Color tint, float left, float top, float right,
                    float bottom);

    std::shared_ptr<Texture> LoadTexture(const std::string& path, std::string& error);
    // Main thread only: uploads pixels decoded elsewhere (see ImageDecode.h).
    std::shared_ptr<Texture> Upload(const DecodedImage& image, std::string& error);
    // Takes a copy of the surface's pixels; the caller keeps the surface.
    // `opaque` when the caller already knows whether every pixel is opaque.
    std::shared_ptr<Texture> UploadSurface(SDL_Surface* surface, std::string& error,
                                           std::optional<bool> opaque = std::nullopt);

    // --- clipping: nested clips intersect; children of a scroll view use it.
    void PushClip(const Rect& rect);
    void PopClip();
    // The visible area now (the whole canvas when nothing clips).
    Rect CurrentClip() const;

    // --- capture
    bool SavePng(const std::string& path, std::string& error);
    // The canvas as RGBA bytes, row by row, kCanvasWidth x kCanvasHeight.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, std::string& error);

    // How many canvas units one pixel of what is shown spans: 1 off-screen,
    // 1.5 in a 1280x720 window, never below 1 (a larger window shows the
    // canvas's own pixels enlarged).
    float ShownPixelSize() const;

    // Window pixels (e.g. a touch position scaled to the window) to canvas
    // coordinates through the letterbox. Headless: identity.
    Vec2 WindowToCanvas(float windowX, float windowY) const;

private:
    Renderer() = default;
    bool InitCommon(std::string& error);
    void ApplyClip();
    void FillSurface(const Rect& rect, Color color);
    // The frame's clear, done now (off-screen it waits for the first draw).
    void ClearNow();
    // Quarter discs of one radius: top-left, top-right, bottom-left, bottom-right.
    struct Corners {
        std::vector<std::uint8_t> coverage[4];  // radius x radius, row by row: drawn off-screen
        SDL_Texture* tex[4] = {};               // the same as textures: drawn in a window
    };
    const Corners* RoundCorners(int radius);
    // A colour through a corner's coverage (size x size, top-left at x, y), clipped as SDL clips.
    void CoverPixels(const std::uint8_t* coverage, int x, int y, int size, Color color);
    // The copy of `t` at w x h for plain blits, or null to draw `t` itself.
    const SdlTexture::ScaledCopy* ScaledCopyFor(const SdlTexture& t, int w, int h);
    // Source-over of a copy's pixels onto the off-screen canvas, clipped.
    void BlendPixels(const SDL_Surface& src, int x, int y, Color tint, bool opaque);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;       // headless canvas
    SDL_Texture* canvasTarget_ = nullptr;  // windowed canvas
    std::map<int, Corners> corners_;  // by radius; freed with the renderer
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<Rect> clips_;
    std::uint64_t drawCalls_ = 0;
    std::uint64_t id_ = NextId();
    static std::uint64_t NextId();
    bool ownsVideo_ = false;
    bool software_ = false;       // stretching is slow: keep scaled copies
    std::uint64_t frameCount_ = 0;
    Color clear_{0, 0, 0, 1};
    bool clearPending_ = false;
    std::shared_ptr<std::size_t> scaledPixels_ = std::make_shared<std::size_t>(0);  // held by scaled copies
    // Copies are a cache: past this many pixels (256 MB of ARGB), pictures
    // are drawn directly instead.
    static constexpr std::size_t kScaledBudgetPixels = std::size_t{64} << 20;
};

}  // namespace engine
