#include "platform/share/ScreenCapture.h"

#include "engine/render/ImageDecode.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform::share {

namespace {
CaptureFn& Slot() {
    static CaptureFn capture;
    return capture;
}
}  // namespace

void SetScreenCapture(CaptureFn capture) { Slot() = std::move(capture); }

bool CaptureScreen(CapturedImage& out, std::string& error) {
    if (!Slot()) {
        error = "no screen to capture";
        return false;
    }
    return Slot()(out, error);
}

bool WritePng(const CapturedImage& image, const std::string& path, std::string& error) {
    const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
        error = "the captured picture is empty or malformed";
        return false;
    }
    // Written beside the target and renamed over it: a viewer still showing
    // the last picture, or a share target reading it, never sees half a file.
    static std::atomic<unsigned> serial{0};
    const std::string part = path + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".part";
    if (!engine::WriteRgbaPng(image.rgba.data(), image.width, image.height, part, error)) {
        std::remove(part.c_str());
        return false;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0) {
        error = "cannot replace " + path + ": " + std::strerror(errno);
        std::remove(part.c_str());
        return false;
    }
    return true;
}

std::future<std::string> WritePngInBackground(CapturedImage image, std::string path) {
    return std::async(std::launch::async, [image = std::move(image), path = std::move(path)]() {
        // Only this thread is niced; failing to lower it just leaves it as is.
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
        std::string error;
        if (WritePng(image, path, error)) return std::string();
        return error.empty() ? std::string("unknown error") : error;
    });
}

}  // namespace platform::share
