#pragma once
// A viewport onto larger content: drag or wheel moves the content, which is
// kept inside the viewport's edges (no overscroll), and drawn clipped to it.

#include "engine/core/Event.h"
#include "engine/input/PointerEvents.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace engine {

class ScrollRect final : public Component, public PointerHandler {
public:
    Handle<GameObject> content;
    Handle<GameObject> viewport;  // this object when empty
    bool horizontal = false;
    bool vertical = true;
    float scrollSensitivity = 60.0f;  // canvas pixels per wheel step
    Event<Vec2> onValueChanged;       // normalised position

    // 0..1 on each axis; x 0 = left edge shown, y 1 = top edge shown.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }

    // Moves the content by canvas pixels (then keeps it inside the edges).
    void ScrollBy(Vec2 delta);

    bool TakesDrag() const override { return true; }
    bool TakesScroll() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override { Clamp(); }

private:
    GameObject* View() const;
    void Clamp();

    Vec2 dragStart_;
    Vec2 last_;
};

}  // namespace engine
