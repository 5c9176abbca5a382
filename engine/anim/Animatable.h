#pragma once
// Properties that tweens and animator tracks can drive on widgets the engine
// core does not know. A widget component implements the interfaces it
// supports (an Image: Tintable, Fadable, Fillable, SpriteHolder; a
// CanvasGroup: Fadable); tweens and clips find them with
// GetComponent<Tintable>() and friends, first matching component wins
// (FindFadable below for alphas).

#include <cstddef>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class Fadable {  // an alpha in [0, 1]: a group's alpha, a graphic's colour alpha
public:
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    // True for group alphas that fade a whole subtree; fades prefer them over
    // a graphic's own alpha on the same object.
    virtual bool FadesSubtree() const { return false; }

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

// The alpha a fade of `object` drives: a subtree-fading one (a group) if the
// object has one, else its first Fadable; null when it has none.
template <typename Object>
Fadable* FindFadable(const Object& object) {
    Fadable* first = nullptr;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
        auto* f = dynamic_cast<Fadable*>(&object.component(i));
        if (!f) continue;
        if (f->FadesSubtree()) return f;
        if (!first) first = f;
    }
    return first;
}

}  // namespace engine
