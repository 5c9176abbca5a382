/*
 * Keeps the game clock in one static Clock, which Advance moves on once per call and the getters
 * read, so values hold still between calls.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    float delta = 0;
    float unscaledDelta = 0;
    double elapsed = 0;
    double unscaledElapsed = 0;
    std::int64_t frame = 0;
    float scale = 1;
    float maxDelta = 1.0f / 3.0f;
};

Clock& State() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::DeltaTime() { return State().delta; }
float Time::UnscaledDeltaTime() { return State().unscaledDelta; }
double Time::Elapsed() { return State().elapsed; }
double Time::UnscaledElapsed() { return State().unscaledElapsed; }
std::int64_t Time::FrameCount() { return State().frame; }
float Time::TimeScale() { return State().scale; }
void Time::SetTimeScale(float scale) { State().scale = std::max(0.0f, scale); }
float Time::MaxDeltaTime() { return State().maxDelta; }
void Time::SetMaxDeltaTime(float seconds) { State().maxDelta = std::max(0.0f, seconds); }

void Time::Advance(float unscaledDelta) {
    Clock& c = State();
    // Clamped before scaling, so unscaled time is limited too, while a scale above 1 can exceed
    // the maximum: 0.5 s at scale 2 gives 1/3 unscaled and 2/3 scaled.
    c.unscaledDelta = std::clamp(unscaledDelta, 0.0f, c.maxDelta);
    c.delta = c.unscaledDelta * c.scale;
    c.elapsed += c.delta;
    c.unscaledElapsed += c.unscaledDelta;
    ++c.frame;
}

// Also puts the maximum delta back to 1/3.
void Time::Reset() { State() = Clock{}; }

}  // namespace engine
