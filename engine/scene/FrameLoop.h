#pragma once
// One frame of the game, always in this order:
//
//   1. clock advance          Time::Advance(dt)
//   2. input                  hook set by the backend (pointer, keys, text)
//   3. updates                Start (pending) then Update of live components
//   4. routines               NextFrame / WaitSeconds / WaitUntil / WaitWhile
//   5. tweens and animators
//   6. late updates           LateUpdate of live components
//   7. render                 hook set by the backend ("draw the scene")
//   8. end-of-frame routines  EndOfFrame waits (screen capture goes here)
//   9. deferred destroys      and a pending scene reload
//  10. end-of-frame hooks     registered by the app, in order (storage commit)
//
// Tick does not allocate; hooks are plain std::function calls.

#include <functional>
#include <vector>

namespace engine {

class Scene;

class FrameLoop {
public:
    using Hook = std::function<void()>;

    explicit FrameLoop(Scene& scene) : scene_(scene) {}

    void SetInputHook(Hook hook) { input_ = std::move(hook); }
    void SetRenderHook(Hook hook) { render_ = std::move(hook); }
    void AddEndOfFrameHook(Hook hook) { endOfFrame_.push_back(std::move(hook)); }

    // Runs one frame of `unscaledDelta` seconds.
    void Tick(float unscaledDelta);
    // Runs `frames` frames of a fixed delta (tests and scripted runs).
    void RunFrames(int frames, float delta);
    // Runs fixed-delta frames until at least `seconds` of scaled game time
    // have passed (at most `maxFrames`, so time scale 0 cannot hang).
    int RunSeconds(double seconds, float delta, int maxFrames = 1000000);

    Scene& scene() const { return scene_; }

private:
    Scene& scene_;
    Hook input_;
    Hook render_;
    std::vector<Hook> endOfFrame_;
};

}  // namespace engine
