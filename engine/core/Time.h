#pragma once
// The game clock. The frame loop advances it once per frame, before anything
// else runs; tests drive it with a fixed delta so timing is deterministic.
// Everything time-based in the engine (routine waits, tweens, animators)
// reads this clock, never the wall clock.

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of game time of the current frame: unscaled delta * time scale.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    // Game time since the clock was reset, the sum of all scaled deltas.
    static double Elapsed();
    static double UnscaledElapsed();
    // 0 before the first frame, then 1, 2, ... (incremented at frame start).
    static std::int64_t FrameCount();

    static float TimeScale();
    static void SetTimeScale(float scale);  // negative values are taken as 0

    // A hitch (debugger stop, window drag) would otherwise jump every
    // animation; deltas above this are clamped. Default 1/3 s.
    static float MaxDeltaTime();
    static void SetMaxDeltaTime(float seconds);

    // Called by the frame loop at the start of a frame.
    static void Advance(float unscaledDelta);
    // Back to frame 0, time 0, scale 1 (tests, or a fresh loop).
    static void Reset();
};

}  // namespace engine
