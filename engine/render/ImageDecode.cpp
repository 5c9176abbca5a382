/*
 * Turns picture files into tightly packed RGBA bytes and such bytes into PNG files. Decoding
 * starts the PNG loader first, then loads, converts to one pixel format, copies the rows out and
 * checks the alphas. The SDL surfaces are temporary and are freed before the functions return.
 */
#include "engine/render/ImageDecode.h"

// Index: loader start · decoding · encoding. SDL2_image does the file formats;
// nothing here touches a renderer, so every function runs on any thread.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine {

// --- loader start

bool EnsureImageLoader(std::string& error) {
    // A static local is initialised once even when several threads arrive together; a failed start
    // is not tried again.
    static const bool ok = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
    if (!ok) error = std::string("the PNG loader of SDL2_image failed to start: ") + IMG_GetError();
    return ok;
}

// --- decoding

bool DecodeImageFile(const std::string& path, DecodedImage& out, std::string& error) {
    if (!EnsureImageLoader(error)) return false;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        error = "cannot read the picture " + path + ": " + IMG_GetError();
        return false;
    }
    // RGBA32 means the bytes R, G, B, A in memory order on any endianness, which the copy and the
    // alpha scan below rely on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = "cannot convert the picture " + path + ": " + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
    // Copied row by row because SDL may pad its rows: pitch can exceed width * 4, while the output
    // has no gaps.
    for (int y = 0; y < rgba->h; ++y) {
        std::copy_n(src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, rgba->w * 4,
                    out.rgba.data() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    bool opaque = true;
    // Alpha is the fourth byte of each pixel; the scan stops at the first one below 255.
    for (std::size_t i = 3; i < out.rgba.size() && opaque; i += 4) opaque = out.rgba[i] == 255;
    out.opaque = opaque;
    return true;
}

// --- encoding

bool WriteRgbaPng(const std::uint8_t* rgba, int width, int height, const std::string& path, std::string& error) {
    // SDL only reads the pixels here; the const_cast never leads to a write.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), width, height, 32, width * 4,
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

}  // namespace engine
