#include "engine/scene/RectTransform.h"

namespace engine {

Rect RectTransform::LocalRect(Vec2 parentSize) const {
    const Vec2 a0 = anchorMin * parentSize;
    const Vec2 a1 = anchorMax * parentSize;
    const Vec2 size = (a1 - a0) + sizeDelta;
    // The anchor reference point sits between the anchors at the pivot
    // fraction, so a stretched element with zero offsets fills its span.
    const Vec2 pivotAt = a0 + (a1 - a0) * pivot + anchoredPosition;
    const Vec2 topLeft = pivotAt - size * pivot;
    return {topLeft.x, topLeft.y, size.x, size.y};
}

void RectTransform::SetRect(float x, float y, float w, float h) {
    anchorMin = {0, 0};
    anchorMax = {0, 0};
    sizeDelta = {w, h};
    anchoredPosition = {x + w * pivot.x, y + h * pivot.y};
}

void RectTransform::Stretch(float left, float top, float right, float bottom) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {-(left + right), -(top + bottom)};
    // With the pivot at p, the span's reference point moves by the insets
    // weighted the same way.
    anchoredPosition = {left * (1 - pivot.x) - right * pivot.x, top * (1 - pivot.y) - bottom * pivot.y};
}

void RectTransform::SetSize(Vec2 size, Vec2 parentSize) {
    const Vec2 span = (anchorMax - anchorMin) * parentSize;
    sizeDelta = size - span;
}

void RectTransform::SetTopLeft(Vec2 topLeft, Vec2 parentSize) {
    const Rect now = LocalRect(parentSize);
    anchoredPosition = anchoredPosition + (topLeft - now.Min());
}

CanvasFrame CanvasFrame::Child(const RectTransform& rt) const {
    const Rect local = rt.LocalRect(size);
    const Vec2 childSize{local.w, local.h};
    const Vec2 pivotAt = Vec2{local.x, local.y} + childSize * rt.pivot;
    CanvasFrame out;
    out.size = childSize;
    out.scale = scale * rt.localScale;
    out.origin = origin + (pivotAt - childSize * rt.pivot * rt.localScale) * scale;
    return out;
}

}  // namespace engine
