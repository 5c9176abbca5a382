#pragma once
// A sprite is a picture the game can draw: the asset address it came from and,
// once loaded, the backend texture. Records (catalogue entries, widgets) hold
// SpriteRef handles, so a picture loaded once is shared by everything showing it.

#include <memory>
#include <string>

namespace engine {

// Implemented by the rendering backend; the rest of the engine only sees size.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

struct Sprite {
    std::string address;               // e.g. "Assets/Art/Portraits/17.png"; may be empty for generated pictures
    std::shared_ptr<Texture> texture;  // null until loaded

    bool Loaded() const { return texture != nullptr; }
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
