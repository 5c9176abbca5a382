#pragma once
// Screen capture for sharing: the app installs how the screen is read (the
// renderer's canvas); the game asks for a copy at the end of a frame and
// later encodes it. Reading and encoding are separate so the costly encode
// can happen a frame after the capture.

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace platform::share {

struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // rows top to bottom
};

using CaptureFn = std::function<bool(CapturedImage& out, std::string& error)>;

void SetScreenCapture(CaptureFn capture);
// False with a reason when nothing is installed or the read failed.
bool CaptureScreen(CapturedImage& out, std::string& error);

// Writes `image` as a PNG file, replacing any file there in one step.
bool WritePng(const CapturedImage& image, const std::string& path, std::string& error);

// The same on a worker thread of lowered priority, so the frames drawn
// meanwhile keep their pace. The result is empty on success, else why not.
// Writes run one after another, in the order asked. Dropping the future
// never blocks: the write still finishes on the worker.
std::future<std::string> WritePngInBackground(CapturedImage image, std::string path);

// Blocks until every background write asked for so far has finished (its
// future is ready), or until `limit` has passed in wall time. True when
// they all finished.
bool WaitForBackgroundWrites(std::chrono::steady_clock::duration limit);

}  // namespace platform::share
