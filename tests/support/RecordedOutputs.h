#pragma once
// What leaves the game towards the player's device, recorded for tests: the
// audio service, the share sheet (its pictures go to a cache folder in the
// test's own folder) and the screen capture, read from a renderer's canvas.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/paths/Paths.h"
#include "platform/share/ScreenCapture.h"
#include "platform/share/ShareSheet.h"

namespace glimmer_test {

struct RecordedOutputs {
    platform::audio::RecordingAudio* audio = nullptr;
    platform::share::RecordingShareSheet* share = nullptr;
};

// Installs the recording audio and share sheet; `dir` is the test's folder.
inline RecordedOutputs InstallRecordedOutputs(const std::filesystem::path& dir) {
    RecordedOutputs out;
    auto rec = std::make_unique<platform::audio::RecordingAudio>();
    out.audio = rec.get();
    platform::audio::SetShared(std::move(rec));
    auto sheet = std::make_unique<platform::share::RecordingShareSheet>();
    out.share = sheet.get();
    platform::share::SetShared(std::move(sheet));
    platform::paths::SetCacheDir((dir / "cache").string());
    return out;
}

// The screen a share captures is the renderer's canvas.
inline void CaptureScreenFrom(engine::Renderer& renderer) {
    engine::Renderer* r = &renderer;
    platform::share::SetScreenCapture([r](platform::share::CapturedImage& out, std::string& err) {
        out.width = engine::Renderer::kCanvasWidth;
        out.height = engine::Renderer::kCanvasHeight;
        return r->ReadPixels(out.rgba, err);
    });
}

inline void RemoveRecordedOutputs() {
    platform::share::SetScreenCapture(nullptr);
    platform::share::SetShared(nullptr);
    platform::audio::SetShared(nullptr);
}

}  // namespace glimmer_test
