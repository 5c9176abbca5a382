#include "engine/scene/FrameLoop.h"

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace engine {

void FrameLoop::Tick(float unscaledDelta) {
    Time::Advance(unscaledDelta);
    scene_.SetInFrame(true);
    if (input_) input_();
    scene_.RunUpdates();
    scene_.RunRoutines();
    scene_.RunAnimation();
    scene_.RunLateUpdates();
    if (render_) render_();
    scene_.RunEndOfFrameRoutines();
    scene_.RunDeferredDestroys();
    scene_.SetInFrame(false);
    for (auto& hook : endOfFrame_) hook();
}

void FrameLoop::RunFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Tick(delta);
}

int FrameLoop::RunSeconds(double seconds, float delta, int maxFrames) {
    const double until = Time::Elapsed() + seconds;
    int frames = 0;
    // The same tolerance routine waits use, so "seconds 1" and
    // WaitSeconds(1) agree on which frame is the one.
    while (Time::Elapsed() + 1e-5 < until && frames < maxFrames) {
        Tick(delta);
        ++frames;
    }
    return frames;
}

}  // namespace engine
