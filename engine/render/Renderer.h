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
    // more than a plain copy. The renderer keeps copies made at the sizes the
    // picture is drawn at: a few of them, since one picture often shows at
    // several sizes in the same frame (a doll's part on every doll of a
    // screen). A size that keeps changing (a scale tween) is drawn directly
    // instead of being re-made each frame.
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        SDL_Surface* pixels = nullptr;  // off-screen: the copy's pixels, blended by our own loop
        int width = 0;
        int height = 0;
        std::uint64_t madeOnFrame = 0;
        std::uint64_t usedOnFrame = 0;
        bool fromUpload = false;  // made from the picture's own pixels as it arrived
    };
    // A size drawn without a copy, and the last frame it was drawn at.
    struct AskedSize {
        int width = 0;
        int height = 0;
        std::uint64_t frame = 0;
    };
    static constexpr std::size_t kMaxScaledCopies = 8;
    void DropScaledCopy(ScaledCopy& copy);
    void DropScaledCopies();

    SDL_Texture* texture_;
    int width_;
    int height_;
    std::shared_ptr<bool> rendererAlive_;
    bool opaque_ = false;
    mutable std::vector<ScaledCopy> scaled_;
    mutable AskedSize asked_[kMaxScaledCopies];
    mutable std::shared_ptr<std::size_t> budget_;  // the renderer's count of pixels held in copies
};

// Pictures blended together into one (Renderer::Flatten), to be drawn in a
// single go while none of them changes. Holds its own pixels.
class FlatPicture {
public:
    FlatPicture() = default;
    ~FlatPicture();
    FlatPicture(const FlatPicture&) = delete;
    FlatPicture& operator=(const FlatPicture&) = delete;
    bool Empty() const { return pixels_ == nullptr; }

private:
    friend class Renderer;
    SDL_Surface* pixels_ = nullptr;  // straight alpha, as picture copies are
    int x_ = 0;  // its top-left pixel's offset from the first layer's
    int y_ = 0;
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
    // Software renderer only: pictures stretched on the spot, and scaled
    // copies made, since creation (tests and benchmarks read them).
    std::uint64_t DirectStretches() const { return directStretches_; }
    std::uint64_t ScaledCopiesMade() const { return scaledCopiesMade_; }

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

    // One plain DrawTexture (whole picture, no flip) of a stack of pictures.
    struct Layer {
        const Texture* texture;
        Rect dst;
        Color tint;
    };
    // Off-screen only: blends `layers`, back to front, into `out` so that
    // DrawFlat puts the same pixels on the canvas as drawing each of them
    // would (within a step of rounding at translucent edges). False,
    // leaving `out` as it was, when that cannot be done now (in a window,
    // or a picture's copy at its size is not to be had this frame).
    bool Flatten(const std::vector<Layer>& layers, FlatPicture& out);
    // Flatten for a stack about to come into view: its copies made ahead
    // and its blending counted in this frame's share of such work; false
    // when the share is spent.
    bool FlattenAhead(const std::vector<Layer>& layers, FlatPicture& out);
    // Drawn with the stack moved by whole pixels: `firstDst` is where the
    // first layer is now.
    void DrawFlat(const FlatPicture& picture, const Rect& firstDst, float alpha);

    // Software renderer: makes the copy a plain draw of `texture` at `dst`'s
    // size would use, unless it is there already or this frame's share of
    // such work is spent. For pictures about to come into view (the next
    // tiles of a scrolled grid), so that their first frame costs no more
    // than the others.
    void PrepareScaledCopy(const Texture& texture, const Rect& dst);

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
    // Makes that copy now (null when there is no room for it).
    const SdlTexture::ScaledCopy* MakeScaledCopy(const SdlTexture& t, int w, int h);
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
    std::uint64_t directStretches_ = 0;
    std::uint64_t scaledCopiesMade_ = 0;
    std::size_t preparedPixels_ = 0;  // copies made ahead this frame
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
