#pragma once
// A sprite is a picture the game can draw: the asset address it came from and,
// once loaded, the backend texture. Records (catalogue entries, widgets) hold
// SpriteRef handles, so a picture loaded once is shared by everything showing it.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {

// Implemented by the rendering backend; the rest of the engine only sees size.
class Texture {
public:
    Texture() : serial_(NextSerial()) {}
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Never the same for two textures of a process, even when a new one
    // lands at a freed one's address: tells a picture that changed from one
    // that stayed.
    std::uint64_t serial() const { return serial_; }

private:
    static std::uint64_t NextSerial() {
        static std::atomic<std::uint64_t> next{0};
        return ++next;
    }
    std::uint64_t serial_;
};

struct Sprite {
    std::string address;               // e.g. "Assets/Art/Portraits/17.png"; may be empty for generated pictures
    std::shared_ptr<Texture> texture;  // null until loaded
    // Part of the texture this sprite shows, in texture pixels; an empty
    // rect means all of it.
    Rect source;
    // Nine-slice borders in texture pixels (left, top, right, bottom): a
    // sliced image keeps these corners at their size and stretches the rest.
    float border[4] = {0, 0, 0, 0};

    bool Loaded() const { return texture != nullptr; }
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
