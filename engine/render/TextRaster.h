#pragma once
// Drawing laid-out text (TextLayout.h) into a picture with SDL2_ttf.

#include "engine/core/Math.h"
#include "engine/render/TextLayout.h"

struct SDL_Surface;

namespace engine {

// The laid-out lines as one RGBA picture of ceil(width) x ceil(height).
// Runs without an explicit colour are drawn in `base`; pass white to tint
// the picture later instead. Null when there is nothing to draw. origin is
// where the picture's top-left corner goes, relative to the box.
SDL_Surface* RasteriseText(const TextLayoutResult& layout, Color base, Vec2& origin);

}  // namespace engine
