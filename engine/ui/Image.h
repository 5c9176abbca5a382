#pragma once
// A picture, or a plain coloured rectangle when it has no sprite. Filled
// images show a part of themselves (progress bars, radial timers); sliced
// ones stretch a nine-slice sprite; preserveAspect fits the sprite inside the
// rect without distortion.

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic, public Fillable, public SpriteHolder {
public:
    enum class Type { Simple, Sliced, Filled };

    SpriteRef sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;
    float fillAmount = 1.0f;
    bool preserveAspect = false;
    // Rounded corners for plain (sprite-less) panels and buttons.
    float cornerRadius = 0.0f;
    // Set only on an opaque image that fills the whole canvas (a screen's
    // backdrop): while it is shown at full alpha with its picture loaded,
    // nothing drawn before it is drawn at all.
    bool coversCanvas = false;

    void Draw(Renderer& renderer, const CanvasFrame& frame, float groupAlpha) override;
    void StampDrawState(DrawStamp& stamp) const override;
    // Its rect, and its outline's offset around it.
    bool DrawBounds(const CanvasFrame& frame, Rect& out) const override;

    float FillAmount() const override { return fillAmount; }
    void SetFillAmount(float amount) override { fillAmount = amount < 0 ? 0 : (amount > 1 ? 1 : amount); }
    SpriteRef CurrentSprite() const override { return sprite; }
    void SetSprite(SpriteRef s) override { sprite = std::move(s); }

    // Where the picture actually lands inside `rect` (preserveAspect).
    Rect DrawRect(const Rect& rect) const;

private:
    void DrawShape(Renderer& renderer, const Rect& rect, Color c) const;
};

}  // namespace engine
