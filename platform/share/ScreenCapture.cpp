#include "platform/share/ScreenCapture.h"

#include "engine/render/ImageDecode.h"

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
    return engine::WriteRgbaPng(image.rgba.data(), image.width, image.height, path, error);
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
