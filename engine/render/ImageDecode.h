#pragma once
// Picture files in and out (ImageDecode.cpp). Decoding a picture file is slow
// and touches no renderer state, so the asset service does it on a worker
// thread and hands the pixels to the main loop, which uploads them with
// Renderer::Upload; captures are written with WriteRgbaPng.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
    // Every alpha 255. The decoder works it out on its own thread, so the
    // upload on the main loop need not scan the pixels again; unset, the
    // upload scans them itself.
    std::optional<bool> opaque;
};

// Thread-safe. Starts SDL2_image's PNG support once; false with the reason
// when it cannot start (the renderer refuses to start then too).
bool EnsureImageLoader(std::string& error);

// Thread-safe. False with a reason naming the file when it cannot be read or
// is not a picture.
bool DecodeImageFile(const std::string& path, DecodedImage& out, std::string& error);

// Thread-safe. Writes RGBA rows (width * height * 4 bytes) as a PNG file;
// false with a reason naming the file when it cannot be written.
bool WriteRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path, std::string& error);

}  // namespace engine
