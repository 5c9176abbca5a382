#include "engine/host/Host.h"

#include <SDL.h>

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
    while (SDL_PollEvent(&ev) != 0) events_->HandleSdlEvent(ev, renderer_.get());
}

void Host::Render() {
    UiSystem::Render(*scene_, *renderer_, options_.clear);
    renderer_->EndFrame();
}

void Host::RenderNow() { Render(); }

void Host::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    scene_->SendApplicationPause(paused);
}

void Host::Frames(int count) { loop_->RunFrames(count, options_.fixedDelta); }

int Host::Seconds(double seconds) { return loop_->RunSeconds(seconds, options_.fixedDelta); }

bool Host::Screenshot(const std::string& path, std::string& error) {
    if (settle_) settle_();
    UiSystem::Render(*scene_, *renderer_, options_.clear);
    return renderer_->SavePng(path, error);
}

void Host::RunUntilQuit() {
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    constexpr double kFrame = 1.0 / 60.0;
    while (!quit_) {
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
