#pragma once
// The drawable widgets' common ground. A Graphic draws itself into its
// object's rect; the UI pass (UiSystem) visits the scene in hierarchy order,
// so children draw over their parents and later siblings over earlier ones.
// CanvasGroup and RectMask change how a whole subtree is drawn and hit.

#include "engine/anim/Animatable.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/DrawStamp.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class Renderer;

// What of a sprite shows: which picture (none while it loads), and the part
// and borders drawn of it.
inline void StampSprite(DrawStamp& stamp, const SpriteRef& sprite) {
    if (!sprite) {
        stamp.Add(std::uint64_t{0});
        return;
    }
    stamp.Add(sprite->texture ? sprite->texture->serial() : std::uint64_t{1});
    stamp.Add(sprite->source);
    for (const float b : sprite->border) stamp.Add(b);
}

class Graphic : public Component, public Tintable, public Fadable {
public:
    Color color = Color::White();
    // Pointer hits land on this object (and bubble to its handlers).
    bool raycastTarget = true;

    // Called by the UI pass with this object's frame and the product of the
    // enclosing groups' alphas.
    virtual void Draw(Renderer& renderer, const CanvasFrame& frame, float groupAlpha) = 0;
    // The canvas area this draw can touch, for redrawing only what changed;
    // false (the default) when it cannot be told beforehand.
    virtual bool DrawBounds(const CanvasFrame& /*frame*/, Rect& /*out*/) const { return false; }
    // The hit shape; the rect by default.
    virtual bool HitTest(const CanvasFrame& frame, Vec2 point) const { return frame.ToRect().Contains(point); }

    // A multiplier set by buttons for their pressed/disabled looks, kept apart
    // from `color` so the game's own colour changes survive a press.
    void SetStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }

    Color Tint() const override { return color; }
    void SetTint(Color c) override { color = c; }
    float Alpha() const override { return color.a; }
    void SetAlpha(float a) override { color.a = a; }

    // Subclasses add their own fields after these.
    void StampDrawState(DrawStamp& stamp) const override {
        stamp.Add(color);
        stamp.Add(stateTint_);
    }

protected:
    Color DrawColor(float groupAlpha) const {
        Color c = color * stateTint_;
        c.a *= groupAlpha;
        return c;
    }

private:
    Color stateTint_ = Color::White();
};

// Draws the graphic of the same object again, offset in four directions in
// `effectColor`, behind it: a readable edge for text and icons.
class Outline final : public Component {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vec2 effectDistance{2, 2};

    void StampDrawState(DrawStamp& stamp) const override {
        stamp.Add(effectColor);
        stamp.Add(effectDistance);
    }
};

// Multiplies the alpha of everything below; can make the subtree ignore the
// pointer (blocksRaycasts) or its controls inert (interactable).
class CanvasGroup final : public Component, public Fadable {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    float Alpha() const override { return alpha; }
    void SetAlpha(float a) override { alpha = a; }
    // Only the alpha shows; the other two change what the pointer does.
    void StampDrawState(DrawStamp& stamp) const override { stamp.Add(alpha); }
};

// Children are drawn, and can be hit, only inside this object's rect.
class RectMask final : public Component {};

// Whether controls below `object` may react: every enclosing enabled
// CanvasGroup must be interactable.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace engine
