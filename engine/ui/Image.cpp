/*
 * Draw decides whether anything shows and paints the outline first, DrawRect fits the picture into
 * the rect, and DrawShape picks one renderer call for the filled, plain, sliced or simple case.
 * DrawBounds and StampDrawState describe the same drawing without doing it, so a change to what
 * Draw paints, or how far it reaches, has to be matched in them.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

Rect Image::DrawRect(const Rect& rect) const {
    if (!preserveAspect || !sprite || !sprite->texture) return rect;
    const float sw = sprite->source.w > 0 ? sprite->source.w : static_cast<float>(sprite->texture->Width());
    const float sh = sprite->source.h > 0 ? sprite->source.h : static_cast<float>(sprite->texture->Height());
    if (sw <= 0 || sh <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
    // The smaller ratio keeps both sides inside. A 200x100 picture in a 300x300 rect gets min(1.5,
    // 3) = 1.5, so it is drawn 300x150 and centred 75 below the top.
    const float scale = std::min(rect.w / sw, rect.h / sh);
    const float w = sw * scale;
    const float h = sh * scale;
    return {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
}

void Image::DrawShape(Renderer& renderer, const Rect& rect, Color c) const {
    const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
    const bool partial = sprite && sprite->source.w > 0 && sprite->source.h > 0;
    // At 1.0 a Filled image skips this branch and takes the ordinary paths below. `tex` is null
    // for an image without a sprite.
    if (type == Type::Filled && fillAmount < 1.0f) {
        // Fills cut the whole texture; atlas sub-rects are drawn unfilled.
        renderer.DrawFilled(tex, rect, c, fillMethod, fillOrigin, fillAmount, fillClockwise);
        return;
    }
    if (tex == nullptr) {
        if (cornerRadius > 0) renderer.FillRoundedRect(rect, cornerRadius, c);
        else renderer.FillRect(rect, c);
        return;
    }
    // A sliced sprite with no borders, or one using only part of its texture, drops to the plain
    // stretched draw at the end.
    if (type == Type::Sliced && !partial) {
        const float* b = sprite->border;
        if (b[0] > 0 || b[1] > 0 || b[2] > 0 || b[3] > 0) {
            renderer.DrawSliced(*tex, rect, c, b[0], b[1], b[2], b[3]);
            return;
        }
    }
    renderer.DrawTexture(*tex, partial ? &sprite->source : nullptr, rect, c);
}

void Image::StampDrawState(DrawStamp& stamp) const {
    Graphic::StampDrawState(stamp);
    StampSprite(stamp, sprite);
    stamp.Add(type);
    stamp.Add(fillMethod);
    stamp.Add(fillOrigin);
    stamp.Add(fillClockwise);
    stamp.Add(fillAmount);
    stamp.Add(preserveAspect);
    stamp.Add(cornerRadius);
    stamp.Add(coversCanvas);
}

bool Image::DrawBounds(const CanvasFrame& frame, Rect& out) const {
    out = frame.ToRect();
    if (const auto* o = gameObject().GetComponent<Outline>(); o != nullptr && o->enabled()) {
        // The larger offset is used on all four sides: a distance of (2, -5) grows a 100x40 rect
        // to 110x50. The full rect serves as the base because DrawRect never goes outside it.
        const float t = std::max(std::abs(o->effectDistance.x), std::abs(o->effectDistance.y));
        out = {out.x - t, out.y - t, out.w + 2 * t, out.h + 2 * t};
    }
    return true;
}

void Image::Draw(Renderer& renderer, const CanvasFrame& frame, float groupAlpha) {
    const Color c = DrawColor(groupAlpha);
    // Leaves before the outline too, so an image faded to nothing takes its outline with it.
    if (c.a <= 0.0f) return;
    // A sprite that is still loading shows nothing rather than a white box.
    if (sprite && !sprite->texture) return;
    const Rect rect = DrawRect(frame.ToRect());
    if (const auto* o = gameObject().GetComponent<Outline>(); o != nullptr && o->enabled()) {
        Color oc = o->effectColor;
        oc.a *= groupAlpha;
        const Vec2 d = o->effectDistance;
        if (!sprite) {
            // A plain rectangle's outline is a frame around it.
            const float t = std::max(std::abs(d.x), std::abs(d.y));
            renderer.StrokeRect({rect.x - t, rect.y - t, rect.w + 2 * t, rect.h + 2 * t}, t, oc);
        } else {
            // One copy towards each corner, drawn before the picture so that it lands on top of
            // them.
            const Vec2 offsets[4] = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
            for (const Vec2& off : offsets) DrawShape(renderer, {rect.x + off.x, rect.y + off.y, rect.w, rect.h}, oc);
        }
    }
    DrawShape(renderer, rect, c);
}

}  // namespace engine
