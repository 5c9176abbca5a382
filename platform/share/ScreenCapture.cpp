#include "platform/share/ScreenCapture.h"

#include <SDL.h>
#include <SDL_image.h>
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
    // SDL only reads the pixels here; the const_cast never leads to a write.
    void* pixels = const_cast<std::uint8_t*>(image.rgba.data());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, image.width, image.height, 32, image.width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) {
        error = std::string("cannot wrap the picture: ") + SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = "cannot write " + path + ": " + IMG_GetError();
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
