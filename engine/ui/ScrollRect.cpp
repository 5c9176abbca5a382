/*
 * Scrolls content by shifting its anchoredPosition, which is the only record of where it stands.
 * Drag, wheel and SetNormalizedPosition all end in ScrollBy, which moves, clamps and then
 * notifies. LateUpdate clamps again without notifying, which catches content or a viewport that
 * changed size in between.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

GameObject* ScrollRect::View() const {
    GameObject* v = viewport.get();
    return v != nullptr ? v : &gameObject();
}

// The viewport has to be set before this runs to be the object that gets the mask.
void ScrollRect::Awake() {
    GameObject* v = View();
    if (v->GetComponent<RectMask>() == nullptr) v->AddComponent<RectMask>();
}

void ScrollRect::ScrollBy(Vec2 delta) {
    GameObject* c = content.get();
    if (c == nullptr) return;
    const Vec2 before = normalizedPosition();
    const CanvasFrame frame = c->WorldFrame();
    // Canvas pixels to the content's own units (parents may be scaled).
    const float sx = frame.scale.x != 0 ? frame.scale.x : 1;
    const float sy = frame.scale.y != 0 ? frame.scale.y : 1;
    // With a content scale of 2, a drag of 30 canvas pixels changes the position by 15.
    if (horizontal) c->rect().anchoredPosition.x += delta.x / sx;
    if (vertical) c->rect().anchoredPosition.y += delta.y / sy;
    Clamp();
    const Vec2 after = normalizedPosition();
    // Compared after clamping, so dragging on against an edge raises no event.
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::Clamp() {
    GameObject* c = content.get();
    if (c == nullptr) return;
    const Rect v = View()->WorldRect();
    const CanvasFrame frame = c->WorldFrame();
    const Rect r = frame.ToRect();
    // Returns the shift that brings one axis back inside. A view of 0 to 100 and content of 300
    // starting at -250 ends at 50, so it moves by 50. The short-content test comes first, as such
    // content cannot cover both edges.
    auto fix = [](float start, float size, float vStart, float vSize) {
        if (size <= vSize) return vStart - start;                 // short content sits at the start
        if (start > vStart) return vStart - start;                // pulled past the start
        if (start + size < vStart + vSize) return vStart + vSize - (start + size);  // past the end
        return 0.0f;
    };
    if (horizontal) {
        const float dx = fix(r.x, r.w, v.x, v.w);
        if (dx != 0 && frame.scale.x != 0) c->rect().anchoredPosition.x += dx / frame.scale.x;
    }
    if (vertical) {
        const float dy = fix(r.y, r.h, v.y, v.h);
        if (dy != 0 && frame.scale.y != 0) c->rect().anchoredPosition.y += dy / frame.scale.y;
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    GameObject* c = content.get();
    if (c == nullptr) return {0, 1};
    const Rect v = View()->WorldRect();
    const Rect r = c->WorldRect();
    // Share of the hidden length already scrolled past: content 300 wide in a view of 100, shifted
    // left by 50, gives 50 / 200 = 0.25. Vertically this is flipped, so the top is 1.
    const float nx = r.w > v.w ? std::clamp((v.x - r.x) / (r.w - v.w), 0.0f, 1.0f) : 0.0f;
    const float ny = r.h > v.h ? std::clamp(1.0f - (v.y - r.y) / (r.h - v.h), 0.0f, 1.0f) : 1.0f;
    return {nx, ny};
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
    GameObject* c = content.get();
    if (c == nullptr) return;
    const Rect v = View()->WorldRect();
    const Rect r = c->WorldRect();
    Vec2 delta{0, 0};
    if (r.w > v.w) delta.x = (v.x - std::clamp(n.x, 0.0f, 1.0f) * (r.w - v.w)) - r.x;
    if (r.h > v.h) delta.y = (v.y - (1.0f - std::clamp(n.y, 0.0f, 1.0f)) * (r.h - v.h)) - r.y;
    // Going through ScrollBy means an axis that is switched off stays put.
    ScrollBy(delta);
}

// Starting from the press point lets the first OnDrag include the movement made before the drag
// began.
void ScrollRect::OnBeginDrag(const PointerEventData& e) { last_ = dragStart_ = e.pressPosition; }

void ScrollRect::OnDrag(const PointerEventData& e) {
    ScrollBy(e.position - last_);
    last_ = e.position;
}

void ScrollRect::OnScroll(const PointerEventData& e) {
    // Wheel up (+y) reveals what is above: the content moves down.
    Vec2 d{-e.scrollDelta.x * scrollSensitivity, e.scrollDelta.y * scrollSensitivity};
    if (!vertical && horizontal && d.x == 0) d.x = d.y;  // a plain wheel scrolls a row sideways
    ScrollBy(d);
}

}  // namespace engine
