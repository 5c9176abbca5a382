#include "engine/host/Host.h"

#include <SDL.h>

#include <csignal>

#include "engine/core/Time.h"
#include "engine/render/Fonts.h"
#include "engine/ui/UiSystem.h"

namespace engine {

std::unique_ptr<Host> Host::Create(const Options& options, std::string& error) {
    std::unique_ptr<Host> h(new Host());
    h->options_ = options;
    if (!FontLibrary::Shared().Init(error)) return nullptr;
    h->renderer_ = options.headless ? Renderer::CreateOffscreen(error)
                                    : Renderer::CreateWindowed(options.title, options.windowWidth, options.windowHeight, error);
    if (!h->renderer_) return nullptr;
    h->scene_ = std::make_unique<Scene>();
    h->loop_ = std::make_unique<FrameLoop>(*h->scene_);
    h->events_ = std::make_unique<EventSystem>(*h->scene_);
    Host* self = h.get();
    h->loop_->SetInputHook([self] { self->PollInput(); });
    h->loop_->SetRenderHook([self] { self->Render(); });
    h->events_->onQuit.AddListener([self] { self->Quit(); });
    h->events_->onApplicationPause.AddListener([self](bool paused) { self->SetApplicationPaused(paused); });
    return h;
}

Host::~Host() {
    // The scene goes first: its widgets still refer to the event system's
    // handles and hold textures of the renderer.
    events_.reset();
    loop_.reset();
    scene_.reset();
    renderer_.reset();
}

void Host::PollInput() {
    if (renderer_->Headless()) return;  // headless input comes from code
    SDL_Event ev;
    while (SDL_PollEvent(&ev) != 0) {
        // The window shown again, uncovered or resized, or the GPU's copy of
        // the canvas lost: what it showed must be shown again.
        if (ev.type == SDL_WINDOWEVENT || ev.type == SDL_RENDER_TARGETS_RESET || ev.type == SDL_RENDER_DEVICE_RESET)
            redrawForced_ = true;
        events_->HandleSdlEvent(ev, renderer_.get());
    }
}

void Host::Render() {
    const UiSystem::Stamps now = UiSystem::Stamp(*scene_);
    const bool layoutDue = !drawn_ || redrawForced_ || now.layout != laidOut_ || !layoutSettled_;
    if (!layoutDue && now.draw == drawnStamp_) {
        ++counts_.unchanged;
        return;
    }
    LayOutAndDraw(now, layoutDue);
}

void Host::LayOutAndDraw(const UiSystem::Stamps& before, bool layout) {
    if (layout) {
        UiSystem::Layout(*scene_);
        ++counts_.layouts;
    }
    const UiSystem::Stamps after = UiSystem::Stamp(*scene_, nextLooks_, renderer_->ShownPixelSize());
    if (layout) {
        // A pass that moved something (a fitter sized by a child sized later
        // in the same pass) is followed by one more, to see whether it rests.
        layoutSettled_ = after.layout == before.layout;
        laidOut_ = after.layout;
    }
    const bool whole = !drawn_ || redrawForced_;
    Rect area;
    if (!whole && after.draw == drawnStamp_) {
        ++counts_.unchanged;
    } else if (whole || !UiSystem::ChangedArea(looks_, nextLooks_, area)) {
        DrawCanvas(nullptr);
    } else if (area.w > 0.0f && area.h > 0.0f) {
        DrawCanvas(&area);
        ++counts_.partial;
    } else {
        ++counts_.unchanged;  // what changed draws nothing (a group with nothing in it)
    }
    looks_.swap(nextLooks_);
    // Both lists grown alike now, so steady frames allocate nothing later.
    if (nextLooks_.capacity() < looks_.size()) nextLooks_.reserve(looks_.capacity());
    drawnStamp_ = after.draw;
    drawn_ = true;
    redrawForced_ = false;
}

void Host::DrawCanvas(const Rect* area) {
    if (area != nullptr) renderer_->BeginFrame(options_.clear, *area);
    else renderer_->BeginFrame(options_.clear);
    UiSystem::Draw(*scene_, *renderer_);
    renderer_->EndFrame();
    ++counts_.redraws;
}

void Host::RenderNow() {
    redrawForced_ = true;
    LayOutAndDraw(UiSystem::Stamp(*scene_), true);
}

void Host::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    scene_->SendApplicationPause(paused);
}

namespace {
volatile std::sig_atomic_t stopAsked = 0;
// However far the time scale has been turned down, a wait ends.
constexpr int kMaxSecondsFrames = 10'000'000;
}  // namespace

void Host::RequestStop() { stopAsked = 1; }

bool Host::quitRequested() const { return quit_ || stopAsked != 0; }

void Host::Frames(int count) {
    for (int i = 0; i < count && !quitRequested(); ++i) loop_->Tick(options_.fixedDelta);
}

int Host::Seconds(double seconds) {
    const double until = Time::Elapsed() + seconds;
    int frames = 0;
    // The same tolerance as FrameLoop::RunSeconds and routine waits, so
    // "seconds 1" and WaitSeconds(1) agree on which frame is the one.
    while (Time::Elapsed() + 1e-5 < until && frames < kMaxSecondsFrames && !quitRequested()) {
        loop_->Tick(options_.fixedDelta);
        ++frames;
    }
    return frames;
}

bool Host::Screenshot(const std::string& path, std::string& error) {
    if (settle_) settle_();
    UiSystem::Render(*scene_, *renderer_, options_.clear);
    return renderer_->SavePng(path, error);
}

void Host::RunUntilQuit() {
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    constexpr double kFrame = 1.0 / 60.0;
    while (!quitRequested()) {
        const std::uint64_t now = SDL_GetPerformanceCounter();
        const double dt = static_cast<double>(now - last) / freq;
        last = now;
        loop_->Tick(static_cast<float>(dt));
        // No vsync under every driver (a virtual display has none): cap at 60.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / freq;
        if (spent < kFrame) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
    }
}

}  // namespace engine
