#pragma once
// Layout of a scene object inside its parent's rectangle, in canvas units
// (logical 1920x1080 canvas, origin top-left, y DOWN — so anchor (0,0) is the
// parent's top-left corner and (1,1) its bottom-right).
//
//   anchorMin/anchorMax  fractions of the parent rect the element is tied to;
//                        equal anchors = fixed size, apart = stretch
//   pivot                fraction of the element's own rect that
//                        anchoredPosition places, and the centre of scaling
//   anchoredPosition     offset of the pivot from the anchor reference point
//                        (the point between the anchors at the pivot fraction)
//   sizeDelta            size added to the anchored span (== size when the
//                        anchors coincide)
//   localScale           scales this element and its children about the pivot

#include "engine/core/Math.h"

namespace engine {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 localScale{1.0f, 1.0f};

    // The element's rect (before its own scale) in the parent's local,
    // unscaled coordinates, where the parent spans (0, 0) .. parentSize.
    Rect LocalRect(Vec2 parentSize) const;
    Vec2 Size(Vec2 parentSize) const { return LocalRect(parentSize).Max() - LocalRect(parentSize).Min(); }

    // A fixed-size rect at (x, y) from the parent's top-left; keeps the pivot,
    // so scaling still happens about the element's own pivot.
    void SetRect(float x, float y, float w, float h);
    // Fill the parent, minus optional insets.
    void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);
    // Sets the size as seen in a parent of `parentSize`, whatever the anchors.
    void SetSize(Vec2 size, Vec2 parentSize);
    // Moves the element so its local rect's top-left lands on `topLeft`.
    void SetTopLeft(Vec2 topLeft, Vec2 parentSize);
};

// Where an element ends up on the canvas: a local point p (0..size, unscaled)
// is drawn at origin + p * scale.
struct CanvasFrame {
    Vec2 origin{0.0f, 0.0f};
    Vec2 scale{1.0f, 1.0f};
    Vec2 size{0.0f, 0.0f};

    Rect ToRect() const { return {origin.x, origin.y, size.x * scale.x, size.y * scale.y}; }
    Vec2 ToCanvas(Vec2 local) const { return origin + local * scale; }
    // The frame of a child laid out by `rt` inside this frame. Renderers walk
    // the tree and call this once per element instead of resolving each
    // element from the root.
    CanvasFrame Child(const RectTransform& rt) const;
};

}  // namespace engine
