#pragma once
// Properties that tweens and animator tracks can drive on widgets the engine
// core does not know. A widget component implements the interfaces it
// supports (an Image: Tintable, Fadable, Fillable, SpriteHolder; a
// CanvasGroup: Fadable); tweens and clips find them with
// GetComponent<Fadable>() and friends, first matching component wins.

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Fadable {  // an alpha in [0, 1]: a group's alpha, a graphic's colour alpha
public:
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;

protected:
    ~Fadable() = default;
};

class Tintable {  // the colour a graphic is multiplied by
public:
    virtual Color Tint() const = 0;
    virtual void SetTint(Color color) = 0;

protected:
    ~Tintable() = default;
};

class Fillable {  // fill amount in [0, 1] of a filled image
public:
    virtual float FillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;

protected:
    ~Fillable() = default;
};

class SpriteHolder {  // shows one sprite; null shows nothing
public:
    virtual SpriteRef CurrentSprite() const = 0;
    virtual void SetSprite(SpriteRef sprite) = 0;

protected:
    ~SpriteHolder() = default;
};

}  // namespace engine
