/*
 * Turns pointer positions into a value in the range and mirrors that value into the anchors of the
 * fill and handle. A press or drag becomes a fraction along the slider's rect, which
 * SetNormalizedValue maps to the range and passes to SetValue. Every write to value_ goes through
 * Clamp and then UpdateVisuals, and listeners run last, so they see the anchors already moved.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

namespace engine {

float Slider::Clamp(float v) const {
    // Ordering the ends first allows minValue above maxValue; std::clamp is undefined when its low
    // bound exceeds its high one.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Works for a reversed range too: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clamp(v);
    UpdateVisuals();
}

void Slider::SetValue(float v) {
    const float before = value_;
    SetValueWithoutNotify(v);
    // Compared after clamping and rounding, so dragging further past an end stays silent.
    if (value_ != before) onValueChanged.Invoke(value_);
}

void Slider::FromPointer(Vec2 p) {
    if (!IsInteractable()) return;
    const Rect r = gameObject().WorldRect();
    float n = 0;
    switch (direction) {
        case Direction::LeftToRight: n = r.w > 0 ? (p.x - r.x) / r.w : 0; break;
        // With x = 100 and w = 200, a pointer at 150 gives 1 - 0.25 = 0.75. An empty rect gives 0,
        // which selects minValue.
        case Direction::RightToLeft: n = r.w > 0 ? 1 - (p.x - r.x) / r.w : 0; break;
        case Direction::TopToBottom: n = r.h > 0 ? (p.y - r.y) / r.h : 0; break;
        case Direction::BottomToTop: n = r.h > 0 ? 1 - (p.y - r.y) / r.h : 0; break;
    }
    SetNormalizedValue(std::clamp(n, 0.0f, 1.0f));
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    FromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { FromPointer(e.position); }

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    // Picks up direct writes to the public range and direction fields, which do not refresh the
    // anchors themselves.
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::BottomToTop;
    if (GameObject* fill = fillRect.get()) {
        RectTransform& rt = fill->rect();
        // y grows downwards: "bottom to top" fills from anchor y = 1.
        if (horizontal) {
            // At n = 0.25 a reversed fill spans anchors 0.75 to 1.
            rt.anchorMin = {reversed ? 1 - n : 0, 0};
            rt.anchorMax = {reversed ? 1 : n, 1};
        } else {
            rt.anchorMin = {0, reversed ? 1 - n : 0};
            rt.anchorMax = {1, reversed ? 1 : n};
        }
    }
    if (GameObject* handle = handleRect.get()) {
        RectTransform& rt = handle->rect();
        const float at = reversed ? 1 - n : n;
        if (horizontal) {
            // Equal anchors along the sliding axis pin the handle to one point.
            rt.anchorMin = {at, 0};
            rt.anchorMax = {at, 1};
        } else {
            rt.anchorMin = {0, at};
            rt.anchorMax = {1, at};
        }
    }
}

}  // namespace engine
