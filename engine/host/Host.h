#pragma once
// Everything a running screen needs, wired in the frame order: the scene, the
// frame loop, the event system and the renderer (a window, or off-screen).
// The game's main() runs one; tests make a headless one, build a screen into
// its scene and step frames.
//
//     std::string error;
//     auto host = engine::Host::Create({.headless = true}, error);
//     BuildMyScreen(host->scene());
//     host->Frames(2);
//     host->events().Click(*host->scene().Find("OkButton"));

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/EventSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiSystem.h"

namespace engine {

class Host {
public:
    struct Options {
        bool headless = true;
        std::string title = "Glimmerfold";
        int windowWidth = 1280;
        int windowHeight = 720;
        Color clear{0.05f, 0.05f, 0.08f, 1.0f};
        float fixedDelta = 1.0f / 60.0f;  // scripted and test frames
    };

    // Null with a plain reason when the display or the fonts are missing.
    static std::unique_ptr<Host> Create(const Options& options, std::string& error);
    ~Host();

    Scene& scene() { return *scene_; }
    FrameLoop& loop() { return *loop_; }
    EventSystem& events() { return *events_; }
    Renderer& renderer() { return *renderer_; }
    const Options& options() const { return options_; }

    // Fixed-delta frames; fewer when a stop is asked meanwhile.
    void Frames(int count);
    // Frames until `seconds` of scaled game time passed; returns the count.
    int Seconds(double seconds);
    // Draws the scene as it is now (layout included) without running a frame.
    void RenderNow();

    // What the frames' draws did. A frame whose scene looks as it did at the
    // last draw lays out nothing and draws nothing: the canvas (and the
    // window) keep the last picture. One where only some pictures and boxes
    // changed draws just the area they cover, before and after. Layout runs
    // only when something it reads changed (a text, a size, a group's
    // settings, a child shown or hidden), and on the frame after a layout
    // that moved something, to see whether it has come to rest.
    struct DrawCounts {
        std::uint64_t layouts = 0;    // layout passes over the whole scene
        std::uint64_t redraws = 0;    // canvases drawn (and shown in the window)
        std::uint64_t partial = 0;    // of those, drawn only where something changed
        std::uint64_t unchanged = 0;  // frames that found nothing to draw
    };
    const DrawCounts& drawCounts() const { return counts_; }
    // The next frame draws whatever the scene stamps, e.g. after something
    // outside the scene painted over the window.
    void ForceRedraw() { redrawForced_ = true; }
    // Draws the scene as it is now and writes the canvas to a PNG.
    bool Screenshot(const std::string& path, std::string& error);
    // Runs before every Screenshot: the app lets the pictures on screen,
    // which arrive from worker threads, come first.
    void SetScreenshotSettler(std::function<void()> settle) { settle_ = std::move(settle); }

    // The app went to the background or came back. Only a change reaches the
    // scene's components (a restore after an un-maximise is no resume).
    void SetApplicationPaused(bool paused);
    bool applicationPaused() const { return paused_; }

    // Window mode: real-time frames until the window closes or Quit().
    void RunUntilQuit();
    void Quit() { quit_ = true; }
    // Quit(), the window closed, or a stop asked from outside the process.
    bool quitRequested() const;
    // Asks every host to stop after the frame it is in: Frames, Seconds and
    // RunUntilQuit return, and scripts end. Safe to call from a signal
    // handler (it only sets a flag).
    static void RequestStop();

private:
    Host() = default;
    void PollInput();
    void Render();
    // Lays out when `layout`, then draws what changed since the last draw
    // (everything when a redraw is forced); `before` is the scene's stamp now.
    void LayOutAndDraw(const UiSystem::Stamps& before, bool layout);
    // The whole canvas, or only `area` of it.
    void DrawCanvas(const Rect* area);

    Options options_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<FrameLoop> loop_;
    std::unique_ptr<EventSystem> events_;
    std::function<void()> settle_;
    bool quit_ = false;
    bool paused_ = false;
    DrawCounts counts_;
    std::uint64_t drawnStamp_ = 0;  // the scene's stamp when the canvas was last drawn
    std::uint64_t laidOut_ = 0;     // its layout stamp after the last layout pass
    std::vector<ObjectLook> looks_;  // each object's look then, in draw order
    std::vector<ObjectLook> nextLooks_;
    bool drawn_ = false;
    bool layoutSettled_ = false;    // the last layout pass moved nothing
    bool redrawForced_ = false;
};

}  // namespace engine
