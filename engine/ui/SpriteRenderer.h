#pragma once
// A sprite placed in the world rather than on the UI: drawn before every
// widget, lower sorting orders first (hierarchy order among equals), filling
// its object's rect, optionally mirrored. Never a pointer target.

#include "engine/anim/Animatable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"

namespace engine {

class SpriteRenderer final : public Component, public Tintable, public Fadable, public SpriteHolder {
public:
    SpriteRef sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    void Draw(Renderer& renderer, const CanvasFrame& frame) const {
        if (!sprite || !sprite->texture) return;
        const bool partial = sprite->source.w > 0 && sprite->source.h > 0;
        renderer.DrawTexture(*sprite->texture, partial ? &sprite->source : nullptr, frame.ToRect(), color, flipX, flipY);
    }

    void StampDrawState(DrawStamp& stamp) const override {
        StampSprite(stamp, sprite);
        stamp.Add(color);
        stamp.Add(flipX);
        stamp.Add(flipY);
        stamp.Add(sortingOrder);
    }

    Color Tint() const override { return color; }
    void SetTint(Color c) override { color = c; }
    float Alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }
    SpriteRef CurrentSprite() const override { return sprite; }
    void SetSprite(SpriteRef s) override { sprite = std::move(s); }
};

}  // namespace engine
