#pragma once
// How the doll rigs ask for part pictures: "Assets/Art/" + path + file +
// ".png" through the picture cache. The answer may come at once (cached) or
// in a later frame; `done` gets null when no picture exists at the address.
// A load that fails after the picture was found never answers (the cache's
// rule), so a rig must not wait on every answer.

#include <functional>
#include <string>

#include "engine/render/Sprite.h"

namespace game {

using DollPictureDone = std::function<void(engine::SpriteRef)>;
using DollPictureRequest = std::function<void(const std::string& path, const std::string& file, DollPictureDone done)>;

// The game's own: DBLocal's getPath, each picture a sprite of the whole
// texture.
DollPictureRequest CachedDollPictures();

}  // namespace game
