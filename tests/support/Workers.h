#pragma once
// Stepping frames while real work happens beside the main loop: pictures
// decoded by the asset system's worker, share pictures encoded by the
// background writer. A headless test steps frames far faster than the game
// would, so counting frames says nothing about how long a worker had; these
// wait for the workers themselves before every frame, bounded in wall time
// generously enough for a loaded two-core machine under the sanitizers.

#include <chrono>

#include "engine/host/Host.h"
#include "platform/assets/AssetSystem.h"
#include "platform/share/ScreenCapture.h"

namespace glimmer_test {

inline constexpr std::chrono::seconds kWorkerLimit{120};

// Blocks until the asset system's worker (the empty one has none) and the
// background writer have nothing queued or in flight, or `deadline` passes.
inline bool SettleWorkers(std::chrono::steady_clock::time_point deadline) {
    const auto left = [&] { return deadline - std::chrono::steady_clock::now(); };
    if (!platform::assets::Shared().WaitForWorker(left())) return false;
    return platform::share::WaitForBackgroundWrites(left());
}

// Frames until `done` holds, letting the workers finish before each frame,
// so whatever they were given is delivered in the next one. False when
// `done` still fails after `limit` of wall time.
template <typename Pred>
bool StepUntilWorkersDone(engine::Host& host, Pred done, std::chrono::steady_clock::duration limit = kWorkerLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done()) return true;
        if (!SettleWorkers(deadline) || std::chrono::steady_clock::now() >= deadline) return done();
        host.Frames(1);
    }
}

}  // namespace glimmer_test
