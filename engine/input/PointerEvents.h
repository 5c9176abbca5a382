#pragma once
// What the event system tells widgets about the pointer. A component that
// wants pointer input also derives from PointerHandler and says which kinds
// it takes; the event system sends each event to the nearest such component
// at or above the object that was hit, so a label inside a button lets the
// button take the click.

#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    Vec2 position;       // canvas coordinates, now
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the last event
    Vec2 scrollDelta;    // wheel: +y scrolls content up (towards its start)
    int pointerId = 0;   // 0 mouse, touches from 1
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    virtual bool TakesPress() const { return false; }
    virtual bool TakesDrag() const { return false; }
    virtual bool TakesScroll() const { return false; }
    // Keeps keyboard focus after a press (text fields).
    virtual bool TakesFocus() const { return false; }

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    // Released over the pressed component without a drag in between.
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
    // Focus arrived, or moved away (a press landed elsewhere).
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
};

}  // namespace engine
